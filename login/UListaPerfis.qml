import QtQuick
import QtQuick.Controls.Basic
import Varizo
import Varizo.Login

ScreenLayout {
    id: tela
    required property TFListaPerfis screen
    objectName: "TFListaPerfis"
    alturaBarra: 56
    barraSuperior: Rectangle {
        objectName: "RectToolbar"
        anchors.fill: parent
        color: "#303274"
        TouchButton {
            objectName: "BtnVoltar"
            text: tela.screen.BtnVoltar.text
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 64
            height: 48
            corFundo: "transparent"
            contentItem: Text {
                text: "\u2190"
                color: "white"
                font.pixelSize: 30
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: tela.screen.BtnVoltarClick()
        }
        Text {
            objectName: "LblTituloToolbar"
            text: tela.screen.LblTituloToolbar.text
            Accessible.name: text
            anchors.fill: parent
            anchors.leftMargin: tela.screen.lblTituloMargemEsquerda
            verticalAlignment: Text.AlignVCenter
            color: "white"
            font.pixelSize: 22
        }
    }

    ListView {
        id: lista
        objectName: "LbxPerfis"
        width: parent.width
        height: tela.height - tela.alturaBarra
        model: tela.screen.LbxPerfis
        spacing: 8
        topMargin: 8
        clip: true
        footer: Item { objectName: "ListBoxGroupFooterStyle_Lastro"; width: 1; height: 96 }
        Connections {
            target: tela.screen.LbxPerfis
            function onScrollRequestChanged() { lista.positionViewAtBeginning() }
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
            width: lista.width - 16
            x: 8
            height: itemVisible ? 96 : 0
            radius: 6
            color: "white"
            border.color: "#D0D0D0"
            Accessible.role: Accessible.ListItem
            Accessible.name: text
            MouseArea {
                anchors.fill: parent
                onClicked: tela.screen.LbxPerfisItemClick(itemPerfil.tag)
            }
            Column {
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.right: excluir.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text { objectName: "Descricao"; text: itemPerfil.dados.Descricao; Accessible.name: text; font.pixelSize: 22; font.bold: true; elide: Text.ElideRight; width: parent.width }
                Text { objectName: "Host"; text: itemPerfil.dados.Host; Accessible.name: text; font.pixelSize: 18; color: "#505050"; elide: Text.ElideRight; width: parent.width }
                Text { objectName: "Porta"; text: itemPerfil.dados.Porta; Accessible.name: text; font.pixelSize: 18; color: "#505050" }
            }
            TouchButton {
                id: excluir
                objectName: "BtnExcluir"
                text: "Excluir"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 110
                height: 56
                corFundo: "#C62828"
                onClicked: tela.screen.EventoApagarItemPerfil(itemPerfil.tag)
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
            font.pixelSize: 22
            color: "#707070"
        }
    }
    Item {
        objectName: "LayContainerFlutuante"
        anchors.fill: parent
        z: 5
        TouchButton {
            objectName: "BtnFlutuante"
            text: tela.screen.BtnFlutuante.text
            width: 64
            height: 64
            raio: 32
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: 16
            anchors.bottomMargin: 16
            corFundo: "#D22A2A"
            contentItem: Text {
                text: "+"
                color: "white"
                font.pixelSize: 36
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: tela.screen.BtnFlutuanteClick()
        }
    }
}
