import QtQuick
import Varizo

// A clock face drawn with two hands (the cycle screen's header).
Rectangle {
    id: relogio
    property color cor: Tema.branco
    implicitWidth: 80
    implicitHeight: 80
    radius: width / 2
    color: Tema.transparente
    border.color: relogio.cor
    border.width: 5
    Rectangle {
        x: 37.5
        y: 14
        width: 5
        height: 28
        radius: 2
        color: relogio.cor
    }
    Rectangle {
        x: 40
        y: 37.5
        width: 22
        height: 5
        radius: 2
        color: relogio.cor
    }
}
