import QtQuick
import QtQuick.Controls.Basic

// LayoutPrincipal of a screen with its VertScrollBoxPrincipal; children go into the scroll box.
Item {
    id: layoutPrincipal
    required property QtObject screen
    default property alias conteudo: coluna.data
    property alias barraSuperior: barra.data
    property int alturaBarra: 0
    property color corFundo: "#F2F2F2"
    objectName: "LayoutPrincipal"
    anchors.fill: parent
    visible: screen.LayoutPrincipalVisivel

    Rectangle {
        anchors.fill: parent
        color: layoutPrincipal.corFundo
    }
    Item {
        id: barra
        z: 1
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: layoutPrincipal.alturaBarra
    }
    Flickable {
        id: scroll
        objectName: "VertScrollBoxPrincipal"
        anchors.fill: parent
        anchors.topMargin: layoutPrincipal.alturaBarra
        clip: true
        contentWidth: width
        contentHeight: Math.max(coluna.childrenRect.height, height, layoutPrincipal.screen.AlturaMinimaConteudo)
        contentY: layoutPrincipal.screen.PosicaoViewport
        boundsBehavior: Flickable.StopAtBounds
        Item {
            id: coluna
            width: scroll.width
            height: scroll.height
        }
    }
}
