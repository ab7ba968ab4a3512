import QtQuick
import Varizo

// A card whose details open and close under "MOSTRAR DETALHES" / "ESCONDER DETALHES" (0.1 s, linear).
Rectangle {
    id: cartao
    property bool expandido: false
    default property alias detalhes: corpo.data
    property alias resumo: topo.data
    color: Tema.branco
    radius: Tema.raio
    border.color: Tema.cinzaClaro
    height: topo.height + botao.height + corpoMoldura.height
    clip: true
    Item {
        id: topo
        width: parent.width
        height: childrenRect.height
    }
    Item {
        id: corpoMoldura
        anchors.top: topo.bottom
        width: parent.width
        height: cartao.expandido ? corpo.childrenRect.height : 0
        clip: true
        Behavior on height  {
            NumberAnimation {
                duration: 100
                easing.type: Easing.Linear
            }
        }
        Item {
            id: corpo
            width: parent.width
        }
    }
    TouchButton {
        id: botao
        objectName: "BtnDetalhes"
        anchors.top: corpoMoldura.bottom
        width: parent.width
        height: Tema.alturaToque
        text: cartao.expandido ? "ESCONDER DETALHES" : "MOSTRAR DETALHES"
        corFundo: Tema.transparente
        corTexto: Tema.azul
        onClicked: cartao.expandido = !cartao.expandido
    }
}
