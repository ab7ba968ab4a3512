import QtQuick
import Varizo
import QtQuick.Controls.Basic

// Pop-up window with one edit field ("EditValor") bound to a TRIVadizaEditDialog.
RIVadizaEmptyDialog {
    id: dialogo
    alturaConteudo: Tema.alturaConteudoPopupEdicao
    readonly property TRIVadizaEditDialog edicao: modelo as TRIVadizaEditDialog
    TextField {
        id: editValor
        objectName: "EditValor"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: Tema.alturaCampo
        font.pixelSize: Tema.fonteNormal
        text: dialogo.edicao.Value
        inputMethodHints: dialogo.edicao.Numerico ? Qt.ImhDigitsOnly : Qt.ImhNone
        Accessible.name: dialogo.modelo.BarSettings.Text
        onTextEdited: dialogo.edicao.Value = text
        onAccepted: dialogo.edicao.ButtonOKClick()
        // Editar asks for the focus by counting up.
        property int pedidosDeFoco: dialogo.edicao.FocoEditValor
        onPedidosDeFocoChanged: forceActiveFocus()
    }
}
