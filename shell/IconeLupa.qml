import QtQuick
import Varizo

// A large magnifying glass drawn in a light grey: the picture of a search with no criterion.
// The glass is drawn on a grid 220 units high, scaled to the height the picture is given: every
// coordinate is a count of `unidade`, the height over 220 (1 px at the theme's size); the glass
// sits a little left of the centre of whatever width it spans.
Item {
    id: icone
    property color cor: Tema.cinzaClaro
    readonly property real unidade: height / 220
    implicitHeight: Tema.alturaIconeLupa
    Rectangle {
        id: lente
        x: (icone.width - width) / 2 - 20 * icone.unidade
        y: 30 * icone.unidade
        width: 120 * icone.unidade
        height: 120 * icone.unidade
        radius: 60 * icone.unidade
        color: Tema.transparente
        border.color: icone.cor
        border.width: 14 * icone.unidade
    }
    Rectangle {
        x: lente.x + 100 * icone.unidade
        y: lente.y + 136 * icone.unidade
        width: 80 * icone.unidade
        height: 20 * icone.unidade
        radius: 10 * icone.unidade
        rotation: 45
        transformOrigin: Item.Left
        color: icone.cor
    }
}
