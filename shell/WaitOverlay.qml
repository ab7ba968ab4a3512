import QtQuick
import Varizo
import QtQuick.Controls.Basic

// RectAguarde: covers the window and takes every tap while an operation runs.
Rectangle {
    id: rect
    required property TFPaiPrincipal principal
    objectName: "RectAguarde"
    anchors.fill: parent
    color: Tema.sombra
    visible: principal.RectAguardeVisivel
    z: 900

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
        onWheel: wheel => {
            wheel.accepted = true;
        }
    }
    Rectangle {
        objectName: "RectJanelaAguarde"
        width: 300
        height: 110
        radius: 5
        color: Tema.branco
        anchors.centerIn: parent
        Loader {
            active: rect.visible
            width: 56
            height: 56
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: BusyIndicator {
                objectName: "AniIndicatorAguarde"
                running: true
            }
        }
        Column {
            anchors.left: parent.left
            anchors.leftMargin: 88
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            Text {
                objectName: "LblTituloaguarde"
                visible: rect.principal.LblTituloaguardeVisivel
                text: rect.principal.LblTituloaguarde
                Accessible.name: text
                width: parent.width
                wrapMode: Text.Wrap
                font.pixelSize: Tema.fonteSubtitulo
                font.bold: true
            }
            Text {
                objectName: "LblTextoAguarde"
                text: rect.principal.LblTextoAguarde
                Accessible.name: text
                width: parent.width
                wrapMode: Text.Wrap
                font.pixelSize: Tema.fonteMenor
                color: Tema.cinzaMedio
            }
        }
    }
}
