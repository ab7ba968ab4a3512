import QtQuick
import QtQuick.Controls.Basic
import Varizo
import Varizo.Login

ScreenLayout {
    id: tela
    required property TFListaPerfis screen
    objectName: "TFListaPerfis"
    alturaBarra: Tema.alturaBarra
    barraSuperior: BarraSuperior {
        objectName: "RectToolbar"
        anchors.fill: parent
        color: Tema.azulEscuro
        nomeVoltar: "BtnVoltar"
        titulo: tela.screen.LblTituloToolbar.text
        onVoltar: tela.screen.BtnVoltarClick()
    }

    ListView {
        id: lista
        objectName: "LbxPerfis"
        width: parent.width
        height: tela.height - tela.alturaBarra
        model: tela.screen.LbxPerfis
        spacing: Tema.espaco
        topMargin: Tema.espaco
        clip: true
        footer: Item {
            objectName: "ListBoxGroupFooterStyle_Lastro"
            width: 1
            height: Tema.alturaItemLista
        }
        Connections {
            target: tela.screen.LbxPerfis
            function onScrollRequestChanged() {
                lista.positionViewAtBeginning();
            }
        }
        delegate: Rectangle {
            id: itemPerfil
            required property int index
            required property string text
            required property int tag
            required property var dados
            required property bool itemVisible
            objectName: "ListboxItemStyle_Perfil"
            visible: itemVisible
            width: lista.width - 2 * Tema.espaco // qmllint disable unqualified
            x: Tema.espaco
            height: itemVisible ? Tema.alturaItemLista : 0
            radius: Tema.raio
            color: Tema.branco
            border.color: Tema.cinzaClaro
            Accessible.role: Accessible.ListItem
            Accessible.name: text
            MouseArea {
                anchors.fill: parent
                onClicked: tela.screen.LbxPerfisItemClick(itemPerfil.tag) // qmllint disable unqualified
            }
            Column {
                anchors.left: parent.left
                anchors.leftMargin: Tema.margem
                anchors.right: excluir.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: Tema.espacoMinimo
                Text {
                    objectName: "Descricao"
                    text: itemPerfil.dados.Descricao
                    Accessible.name: text
                    font.pixelSize: Tema.fonteBotao
                    font.bold: true
                    elide: Text.ElideRight
                    width: parent.width
                }
                Text {
                    objectName: "Host"
                    text: itemPerfil.dados.Host
                    Accessible.name: text
                    font.pixelSize: Tema.fonteSubtitulo
                    color: Tema.textoSecundario
                    elide: Text.ElideRight
                    width: parent.width
                }
                Text {
                    objectName: "Porta"
                    text: itemPerfil.dados.Porta
                    Accessible.name: text
                    font.pixelSize: Tema.fonteSubtitulo
                    color: Tema.textoSecundario
                }
            }
            TouchButton {
                id: excluir
                objectName: "BtnExcluir"
                text: "Excluir"
                anchors.right: parent.right
                anchors.rightMargin: Tema.margemCartao
                anchors.verticalCenter: parent.verticalCenter
                width: Tema.larguraBotaoLinha
                height: Tema.alturaCampo
                corFundo: Tema.vermelhoClaro
                onClicked: tela.screen.EventoApagarItemPerfil(itemPerfil.tag) // qmllint disable unqualified
            }
        }
    }
    Column {
        objectName: "LayListBoxPerfisVazio"
        visible: tela.screen.LayListBoxPerfisVazio.visible
        anchors.centerIn: parent
        Text {
            text: tela.screen.LayListBoxPerfisVazio.text
            Accessible.name: text
            font.pixelSize: Tema.fonteBotao
            color: Tema.cinzaEscuro
        }
    }
    Item {
        objectName: "LayContainerFlutuante"
        anchors.fill: parent
        z: 5
        TouchButton {
            objectName: "BtnFlutuante"
            text: tela.screen.BtnFlutuante.text
            width: Tema.alturaBotaoGrande
            height: Tema.alturaBotaoGrande
            raio: Tema.alturaBotaoGrande / 2
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: Tema.margem
            anchors.bottomMargin: Tema.margem
            corFundo: Tema.vermelhoClaro
            contentItem: Text {
                text: "+"
                color: Tema.branco
                font.pixelSize: Tema.fonteDestaque
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: tela.screen.BtnFlutuanteClick()
        }
    }
}
