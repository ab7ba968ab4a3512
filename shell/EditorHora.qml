import QtQuick
import QtQuick.Controls.Basic
import Varizo

// A time-of-day editor (hh:nn:ss) with its caption, bound to a TTimeEditModel. A text that is not a
// time puts the model's time back.
Column {
    id: editor
    required property TTimeEditModel modelo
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
        objectName: editor.modelo.objectName
        width: Math.max(implicitWidth, editor.width)
        implicitWidth: Tema.larguraCampoHora
        implicitHeight: Tema.alturaCampo
        font.pixelSize: Tema.fonteNormal
        text: editor.modelo.hora
        enabled: editor.modelo.enabled
        inputMask: "99:99:99"
        inputMethodHints: Qt.ImhDigitsOnly
        Accessible.name: editor.legenda
        onEditingFinished: editor.modelo.hora = text
    }
}
