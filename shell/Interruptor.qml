import QtQuick
import QtQuick.Controls.Basic
import Varizo

// A switch: finger-sized, named for screen readers by its visible text.
Switch {
    id: chave
    implicitHeight: Tema.alturaToque
    font.pixelSize: Tema.fonteNormal
    Accessible.name: text
    Accessible.onPressAction: toggle()
}
