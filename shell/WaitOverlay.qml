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
        width: Tema.larguraAguarde
        height: Tema.alturaAguarde
        radius: Tema.raioAguarde
        color: Tema.branco
        anchors.centerIn: parent
        Loader {
            active: rect.visible
            width: Tema.ladoIndicadorAguarde
            height: Tema.ladoIndicadorAguarde
            anchors.left: parent.left
            anchors.leftMargin: Tema.margem
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: BusyIndicator {
                objectName: "AniIndicatorAguarde"
                running: true
            }
        }
        Column {
            anchors.left: parent.left
            anchors.leftMargin: 2 * Tema.margem + Tema.ladoIndicadorAguarde
            anchors.right: parent.right
            anchors.rightMargin: Tema.margemCartao
            anchors.verticalCenter: parent.verticalCenter
            spacing: Tema.espacoCompacto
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
