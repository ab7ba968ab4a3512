import QtQuick
import QtQuick.Controls.Basic
import Varizo

// A date editor (dd/mm/yyyy) with its caption, bound to a TDateEditModel. A text that is not a date
// puts the model's date back.
Column {
    id: editor
    required property TDateEditModel modelo
    property string legenda
    spacing: Tema.espacoMinimo
    visible: editor.modelo.visible
    Text {
        text: editor.legenda
        visible: text.length > 0
        color: Tema.cinzaEscuro
        font.pixelSize: Tema.fontePequena
    }
    TextField {
        id: campo
        objectName: editor.modelo.objectName
        width: Math.max(implicitWidth, editor.width)
        implicitWidth: Tema.larguraCampo
        implicitHeight: Tema.alturaCampo
        font.pixelSize: Tema.fonteNormal
        text: Qt.formatDate(editor.modelo.date, "dd/MM/yyyy") // qmllint disable type
        enabled: editor.modelo.enabled
        inputMask: "99/99/9999"
        inputMethodHints: Qt.ImhDigitsOnly
        Accessible.name: editor.legenda
        onEditingFinished: {
            const data = Date.fromLocaleString(Qt.locale(), text, "dd/MM/yyyy");
            if (isNaN(data.getTime())) {
                text = Qt.formatDate(editor.modelo.date, "dd/MM/yyyy"); // qmllint disable type
            } else {
                editor.modelo.date = data; // qmllint disable type
            }
        }
    }
}
