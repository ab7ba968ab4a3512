import QtQuick
import Varizo
import Varizo.Lookups

// The plain lookup screen: a top bar that gives way to a search bar, the subtitle and the rows.
ScreenLayout {
    id: tela
    required property TFConsulta screen
    objectName: "TFConsulta"

    Rectangle {
        id: barra
        objectName: "Toolbar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: Tema.alturaCabecalho
        z: 1
        color: tela.screen.Toolbar.color
        visible: tela.screen.Toolbar.visible || !tela.screen.ToolbarPesquisa.visible
        TouchButton {
            objectName: "BtnVoltar"
            text: "Voltar"
            visible: tela.screen.Toolbar.visible
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: Tema.larguraIcone
            height: Tema.alturaCampo
            corFundo: Tema.transparente
            contentItem: Text {
                text: "\u2190"
                color: Tema.branco
                font.pixelSize: Tema.fonteIcone
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: tela.screen.BtnVoltarClick()
        }
        Text {
            objectName: "LblTitulo"
            visible: tela.screen.Toolbar.visible
            anchors.centerIn: parent
            text: tela.screen.LblTitulo.text
            Accessible.name: text
            color: Tema.branco
            font.pixelSize: Tema.fonteMedia
        }
        TouchButton {
            objectName: "BtnMostrarPesquisa"
            text: "Pesquisar"
            visible: tela.screen.Toolbar.visible
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: Tema.larguraIcone
            height: Tema.alturaCampo
            corFundo: Tema.transparente
            contentItem: Text {
                text: "\u2315"
                color: Tema.branco
                font.pixelSize: Tema.fonteIcone
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: tela.screen.BtnMostrarPesquisaClick()
        }
        Row {
            objectName: "ToolbarPesquisa"
            visible: tela.screen.ToolbarPesquisa.visible
            anchors.fill: parent
            anchors.margins: Tema.espacoPequeno
            spacing: Tema.espacoPequeno
            TouchButton {
                objectName: "BtnVoltarPesquisa"
                text: "Voltar"
                width: Tema.ladoBotaoIcone
                height: Tema.ladoBotaoIcone
                corFundo: Tema.transparente
                contentItem: Text {
                    text: "\u2190"
                    color: Tema.branco
                    font.pixelSize: Tema.fonteIcone
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: tela.screen.BtnVoltarPesquisaClick()
            }
            EditField {
                modelo: tela.screen.EditPesquisarConsulta
                width: parent.width - 2 * Tema.ladoBotaoIcone - 4 * Tema.espacoPequeno
                height: Tema.alturaCampo
                EnterKey.type: Qt.EnterKeySearch
                Keys.onReturnPressed: tela.screen.EditPesquisarConsultaKeyDown(13)
                Keys.onEnterPressed: tela.screen.EditPesquisarConsultaKeyDown(13)
            }
            TouchButton {
                objectName: "BtnLimparPesquisa"
                text: "Limpar"
                width: Tema.ladoBotaoIcone
                height: Tema.ladoBotaoIcone
                corFundo: Tema.transparente
                contentItem: Text {
                    text: "\u2715"
                    color: Tema.branco
                    font.pixelSize: Tema.fonteGrande
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: tela.screen.BtnLimparPesquisaClick()
            }
        }
    }

    Rectangle {
        id: subTitulo
        objectName: "RectBarraSubTitulo"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: barra.bottom
        height: tela.screen.RectBarraSubTitulo.visible ? Tema.alturaSubtitulo : 0
        visible: tela.screen.RectBarraSubTitulo.visible
        color: Tema.fundoAzul
        Text {
            objectName: "LblSubTitulo"
            anchors.centerIn: parent
            text: tela.screen.LblSubTitulo.text
            Accessible.name: text
            font.pixelSize: Tema.fonteSubtitulo
            color: Tema.textoForte
        }
    }

    ListaDataSet {
        modelo: tela.screen.LbxConsulta
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: subTitulo.bottom
        anchors.bottom: parent.bottom
        onItemClicado: indice => tela.screen.LbxConsultaItemClick(indice)
    }

    Rectangle {
        objectName: "RectCarregandoLista"
        anchors.fill: parent
        z: 10
        visible: tela.screen.RectCarregandoLista.visible
        color: Tema.veuBranco
        MouseArea {
            anchors.fill: parent
        }
        Text {
            anchors.centerIn: parent
            text: tela.screen.RectCarregandoLista.text
            Accessible.name: text
            font.pixelSize: Tema.fonteTitulo
            color: Tema.textoForte
        }
    }
}
