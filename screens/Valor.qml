import QtQuick
import QtQuick.Layouts
import Varizo

// One value of a details card, shown as its label model says (text, colour, visibility).
Text {
    property TLabelModel rotulo
    objectName: rotulo ? rotulo.objectName : ""
    text: rotulo ? rotulo.text : ""
    visible: !rotulo || rotulo.visible
    color: rotulo && rotulo.color !== "" ? rotulo.color : Tema.texto
    font.pixelSize: Tema.fonteSubtitulo
    Accessible.name: text
    Layout.fillWidth: true
    elide: Text.ElideRight
}
