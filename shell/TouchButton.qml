import QtQuick
import Varizo
import QtQuick.Controls.Basic

// The one touch button of the program: large target, readable text, pressable by screen readers.
Button {
    id: control
    property color corFundo: Tema.verdeAplicativo
    property color corTexto: Tema.branco
    property int raio: Tema.raio
    implicitHeight: Tema.alturaCampo
    implicitWidth: Math.max(Tema.larguraBotaoMinima, contentItem.implicitWidth + 2 * Tema.margem)
    font.pixelSize: Tema.fonteNormal
    Accessible.name: text
    Accessible.onPressAction: clicked()
    background: Rectangle {
        radius: control.raio
        color: control.down ? Tema.corPressionada(control.corFundo) : control.corFundo
        opacity: control.enabled ? 1 : 0.4
    }
    contentItem: Text {
        text: control.text
        font: control.font
        color: control.corTexto
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        elide: Text.ElideRight
    }
}
