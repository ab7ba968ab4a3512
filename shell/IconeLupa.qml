import QtQuick
import Varizo

// A large magnifying glass drawn in a light grey: the picture of a search with no criterion.
Item {
    id: icone
    property color cor: Tema.cinzaClaro
    implicitHeight: 220
    Rectangle {
        id: lente
        x: (icone.width - width) / 2 - 20
        y: 30
        width: 120
        height: 120
        radius: 60
        color: Tema.transparente
        border.color: icone.cor
        border.width: 14
    }
    Rectangle {
        x: lente.x + 100
        y: lente.y + 136
        width: 80
        height: 20
        radius: 10
        rotation: 45
        transformOrigin: Item.Left
        color: icone.cor
    }
}
