import QtQuick
import Varizo
import Varizo.Lookups

// The lookup screen the system shows: title bar, search box, the rows and the back button.
ScreenLayout {
    id: tela
    required property TFCons_GenericaApontamento screen
    objectName: "TFCons_GenericaApontamento"

    Rectangle {
        id: barraTitulo
        objectName: "Toolbar_Apont"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: Tema.alturaCabecalhoConsulta
        z: 1
        color: tela.screen.Toolbar_Apont.color
        Column {
            anchors.centerIn: parent
            spacing: Tema.espacoPequeno
            Text {
                objectName: "LblTitulo_Apont"
                anchors.horizontalCenter: parent.horizontalCenter
                text: tela.screen.LblTitulo_Apont.text
                Accessible.name: text
                color: Tema.branco
                font.pixelSize: Tema.fonteIcone
            }
            Text {
                objectName: "LblSubTitulo_Apont"
                anchors.horizontalCenter: parent.horizontalCenter
                text: tela.screen.LblSubTitulo_Apont.text
                Accessible.name: text
                color: Tema.branco
                font.pixelSize: Tema.fonteTitulo
            }
        }
        Rectangle {
            anchors.top: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            height: Tema.alturaSombra
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: Tema.sombraLeve
                }
                GradientStop {
                    position: 1
                    color: Tema.transparente
                }
            }
        }
    }

    Rectangle {
        id: barraConsulta
        objectName: "RectBarraConsulta"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: barraTitulo.bottom
        height: Tema.alturaBarraPesquisa
        color: Tema.fundoAzul
        EditField {
            id: pesquisa
            modelo: tela.screen.EditPesquisar_Apont
            anchors.fill: parent
            anchors.margins: Tema.margemCartao
            rightPadding: Tema.folgaBotaoIcone
            inputMethodHints: Qt.ImhNoPredictiveText
            EnterKey.type: Qt.EnterKeySearch
            Keys.onReturnPressed: tela.screen.EditPesquisar_ApontKeyDown(13)
            Keys.onEnterPressed: tela.screen.EditPesquisar_ApontKeyDown(13)
            TouchButton {
                objectName: "BtnPesquisarConsulta"
                text: "Pesquisar"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: Tema.ladoBotaoIcone
                height: Tema.alturaToque
                corFundo: Tema.transparente
                contentItem: Text {
                    text: "\u2315"
                    color: Tema.textoForte
                    font.pixelSize: Tema.fonteIcone
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: tela.screen.BtnPesquisarConsultaClick()
            }
        }
    }

    ListaDataSet {
        modelo: tela.screen.LbxConsulta
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: barraConsulta.bottom
        anchors.bottom: barraNav.top
        onItemClicado: indice => tela.screen.LbxConsultaItemClick(indice)
    }

    Rectangle {
        id: barraNav
        objectName: "BarraNav_Consulta"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Tema.alturaBarraRodape
        color: Tema.fundo
        TouchButton {
            objectName: "sbtnVoltar"
            text: tela.screen.BarraNav_Consulta.text
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: Tema.margemCartao
            height: Tema.alturaCampo
            width: Tema.larguraBotaoVoltar
            corFundo: Tema.vermelhoAlerta
            onClicked: tela.screen.BarraNav_ConsultasbtnVoltarClick()
        }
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
