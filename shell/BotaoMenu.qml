import QtQuick
import Varizo

// BtnMenu: opens the drawer; shown while the drawer is enabled and closed.
TouchButton {
    required property TFPaiPrincipal principal
    objectName: "BtnMenu"
    text: "Menu"
    corFundo: Tema.sombraLeve
    contentItem: Text {
        text: "\u2630"
        color: Tema.branco
        font.pixelSize: Tema.fonteGrande
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    onClicked: principal.AbrirNavigationDrawer()
}
