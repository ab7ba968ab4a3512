import QtQuick
import Varizo
import QtQuick.Controls.Basic

// Pop-up window with one edit field ("EditValor") bound to a TRIVadizaEditDialog.
RIVadizaEmptyDialog {
    id: dialogo
    alturaConteudo: 88
    TextField {
        id: editValor
        objectName: "EditValor"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: 56
        font.pixelSize: 20
        text: dialogo.modelo.Value
        inputMethodHints: dialogo.modelo.Numerico ? Qt.ImhDigitsOnly : Qt.ImhNone
        Accessible.name: dialogo.modelo.BarSettings.Text
        onTextEdited: dialogo.modelo.Value = text
        onAccepted: dialogo.modelo.ButtonOKClick()
        // Editar asks for the focus by counting up.
        property int pedidosDeFoco: dialogo.modelo.FocoEditValor
        onPedidosDeFocoChanged: forceActiveFocus()
    }
}
