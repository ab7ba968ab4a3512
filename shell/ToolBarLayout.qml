import QtQuick
import QtQuick.Controls.Basic

// A screen with the base tool bar: back button at the left and the title.
ScreenLayout {
    id: tela
    alturaBarra: 56
    barraSuperior: Rectangle {
        objectName: "ToolBar"
        anchors.fill: parent
        color: tela.screen.ToolBarCor
        TouchButton {
            objectName: "sbtnVoltar"
            text: "Voltar"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 4
            height: 48
            width: 64
            corFundo: "transparent"
            font.pixelSize: 28
            contentItem: Text {
                text: "\u2190"
                color: "white"
                font.pixelSize: 30
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: tela.screen.sbtnVoltarClick()
        }
        Text {
            objectName: "lblTitulo"
            text: tela.screen.lblTitulo
            Accessible.name: text
            color: "white"
            font.pixelSize: 20
            anchors.fill: parent
            anchors.leftMargin: tela.screen.lblTituloMargemEsquerda
            horizontalAlignment: tela.screen.lblTituloCentralizado ? Text.AlignHCenter : Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
        }
    }
}
