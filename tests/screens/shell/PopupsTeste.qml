import QtQuick
import Varizo

// Harness of the pop-up inputs for the view self-test.
Item {
    id: raiz
    required property QtObject entradaEdicao
    required property QtObject entradaSimples
    anchors.fill: parent
    Column {
        x: 24
        y: 24
        spacing: 16
        RIVadizaCustomInput { modelo: raiz.entradaSimples; width: 360 }
        RIVadizaEditInput { modelo: raiz.entradaEdicao; width: 360 }
    }
}
