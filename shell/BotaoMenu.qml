import QtQuick
import Varizo

// BtnMenu: opens the drawer; shown while the drawer is enabled and closed.
TouchButton {
    required property TFPaiPrincipal principal
    objectName: "BtnMenu"
    text: "Menu"
    corFundo: "#40000000"
    contentItem: Text {
        text: "\u2630"
        color: "white"
        font.pixelSize: 26
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    onClicked: principal.AbrirNavigationDrawer()
}
