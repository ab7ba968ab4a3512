import QtQuick
import Varizo
import QtQuick.Controls.Basic

// LayoutPrincipal of a screen with its VertScrollBoxPrincipal; children go into the scroll box.
// The host sets `form` (the presenter as the base screen) and `screen`, which each view declares
// with its presenter's own type (`required property TFLogin screen`).
Item {
    id: layoutPrincipal
    required property TFPai form
    default property alias conteudo: coluna.data
    property alias barraSuperior: barra.data
    property int alturaBarra: 0
    property color corFundo: Tema.fundo
    objectName: "LayoutPrincipal"
    anchors.fill: parent
    visible: form.LayoutPrincipalVisivel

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
        contentHeight: Math.max(coluna.childrenRect.height, height, layoutPrincipal.form.AlturaMinimaConteudo)
        contentY: layoutPrincipal.form.PosicaoViewport
        boundsBehavior: Flickable.StopAtBounds
        Item {
            id: coluna
            width: scroll.width
            height: scroll.height
        }
    }
}
