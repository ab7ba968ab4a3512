import QtQuick

// A page control with hidden tabs: one page shows at a time, and the page picked by `indice` slides
// in from the side it lies on. The pages are the children, in order; each takes the control's size.
// Pages out of view are hidden, so neither a finger nor a screen reader reaches them.
Item {
    id: paginas
    property int indice: 0
    // Slide time in ms (0: no slide).
    property int duracao: 200
    default property alias conteudo: trilho.data
    readonly property Item paginaAtual: indice >= 0 && indice < trilho.children.length ? trilho.children[indice] : null
    clip: true
    implicitWidth: paginaAtual ? paginaAtual.implicitWidth : 0
    implicitHeight: paginaAtual ? paginaAtual.implicitHeight : 0

    function posicionar(durante) {
        for (let i = 0; i < trilho.children.length; ++i) {
            const pagina = trilho.children[i];
            pagina.x = i * paginas.width;
            pagina.width = paginas.width;
            pagina.height = paginas.height;
            pagina.visible = i === paginas.indice || (durante && i === paginas.anterior);
        }
    }
    property int anterior: 0
    onIndiceChanged: {
        posicionar(deslize.enabled);
        anterior = indice;
    }
    onWidthChanged: posicionar(false)
    onHeightChanged: posicionar(false)
    Component.onCompleted: {
        anterior = indice;
        posicionar(false);
    }

    Item {
        id: trilho
        height: paginas.height
        width: paginas.width * Math.max(1, children.length)
        x: -paginas.indice * paginas.width
        onChildrenChanged: paginas.posicionar(false)
        Behavior on x  {
            id: deslize
            enabled: paginas.duracao > 0 && paginas.width > 0
            NumberAnimation {
                duration: paginas.duracao
                easing.type: Easing.OutCubic
                onRunningChanged: if (!running)
                    paginas.posicionar(false)
            }
        }
    }
}
