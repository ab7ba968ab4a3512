import QtQuick
import Varizo
import QtQuick.Controls.Basic
import QtQuick.Templates as T

// The bar-code field bound to a TCampoLeitura: every key goes to the model, which closes a reading
// on Enter and queues it, so scanner bursts typed back to back are neither split nor merged.
TextField {
    id: campo
    required property TCampoLeitura modelo
    // While its panel is open the field keeps the focus, so a tap elsewhere does not send the next
    // scan into another control.
    property bool segurarFoco: false
    objectName: modelo.objectName
    text: modelo.text
    placeholderText: modelo.prompt
    visible: modelo.visible
    enabled: modelo.enabled
    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhPreferUppercase
    implicitHeight: Tema.alturaCampo
    font.pixelSize: Tema.fonteNormal
    Accessible.name: modelo.prompt
    onTextChanged: cursorPosition = text.length
    onActiveFocusChanged: if (!activeFocus && segurarFoco && visible)
        retomarFoco.restart()
    // Takes the focus back once the tap that took it has been handled: a button that took it keeps
    // it until released, since a button losing the focus mid-tap drops the tap.
    Timer {
        id: retomarFoco
        interval: 0
        onTriggered: {
            if (!campo.segurarFoco || !campo.visible)
                return;
            const botao = campo.Window.activeFocusItem as T.AbstractButton;
            if (botao && botao.pressed) {
                interval = 50;
                restart();
                return;
            }
            interval = 0;
            campo.forceActiveFocus();
        }
    }
    onSegurarFocoChanged: if (segurarFoco && visible)
        forceActiveFocus()
    // Composed text from an on-screen keyboard arrives as a whole, not as keys.
    onTextEdited: if (text !== modelo.text)
        modelo.Substituir(text)
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            modelo.Enter();
            event.accepted = true;
        } else if (event.key === Qt.Key_Backspace) {
            modelo.Apagar();
            event.accepted = true;
        } else if (event.text.length > 0 && !(event.modifiers & (Qt.ControlModifier | Qt.AltModifier))) {
            modelo.Tecla(event.text);
            event.accepted = true;
        }
    }
    Connections {
        target: campo.modelo
        function onFocusRequested() {
            campo.forceActiveFocus();
        }
    }
    background: Rectangle {
        radius: Tema.raioCampo
        color: campo.modelo.retido ? Tema.cinzaClaro : Tema.branco
        border.width: campo.activeFocus ? Tema.borda : 1
        border.color: campo.modelo.retido ? Tema.vermelhoErro : campo.activeFocus ? Tema.verdeAplicativo : Tema.cinza
    }
}
