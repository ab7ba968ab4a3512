import QtQuick
import Varizo

// A clock face drawn with two hands (the cycle screen's header).
// The face is drawn on a grid of 80 × 80 units, scaled to the size the clock is given: every
// coordinate is a count of `unidade`, the clock's side over 80 (1 px at the theme's size).
Rectangle {
    id: relogio
    property color cor: Tema.branco
    readonly property real unidade: width / 80
    implicitWidth: Tema.ladoIconeRelogio
    implicitHeight: Tema.ladoIconeRelogio
    radius: width / 2
    color: Tema.transparente
    border.color: relogio.cor
    border.width: 5 * relogio.unidade
    Rectangle {
        x: 37.5 * relogio.unidade
        y: 14 * relogio.unidade
        width: 5 * relogio.unidade
        height: 28 * relogio.unidade
        radius: 2 * relogio.unidade
        color: relogio.cor
    }
    Rectangle {
        x: 40 * relogio.unidade
        y: 37.5 * relogio.unidade
        width: 22 * relogio.unidade
        height: 5 * relogio.unidade
        radius: 2 * relogio.unidade
        color: relogio.cor
    }
}
