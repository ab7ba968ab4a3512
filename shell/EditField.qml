import QtQuick
import Varizo
import QtQuick.Controls.Basic

// An edit bound to a TEditModel: typing writes the model, leaving the field calls its exit.
TextField {
    id: campo
    required property TEditModel modelo
    objectName: modelo.objectName
    text: modelo.text
    placeholderText: modelo.prompt
    visible: modelo.visible
    enabled: modelo.enabled && !modelo.readOnly
    echoMode: modelo.password ? TextInput.Password : TextInput.Normal
    inputMethodHints: modelo.numeric ? Qt.ImhDigitsOnly : modelo.email ? Qt.ImhEmailCharactersOnly : Qt.ImhNone
    maximumLength: modelo.maxLength > 0 ? modelo.maxLength : 32767
    implicitHeight: Tema.alturaCampo
    font.pixelSize: Tema.fonteNormal
    Accessible.name: modelo.prompt
    // False where the owner takes the edit's exit itself (the code field runs it after the event).
    property bool saidaPropria: true
    onTextEdited: modelo.text = text
    onEditingFinished: {
        if (saidaPropria)
            modelo.Exit();
    }
    Connections {
        target: campo.modelo
        function onFocusRequested() {
            campo.forceActiveFocus();
        }
    }
    background: Rectangle {
        radius: Tema.raioCampo
        color: campo.enabled ? Tema.branco : Tema.cinzaClaro
        border.width: campo.activeFocus ? Tema.borda : 1
        border.color: campo.activeFocus ? Tema.verdeAplicativo : Tema.cinza
    }
}
