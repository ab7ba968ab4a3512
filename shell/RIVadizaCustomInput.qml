import QtQuick
import Varizo
import QtQuick.Controls.Basic

// Value box of a TRIVadizaCustomInput: the value and a tappable edit area ("ButtonEditar").
Item {
    id: entrada
    required property TRIVadizaCustomInput modelo
    // The caption shown above the box: what a screen reader calls it (the value is its description).
    property string legenda
    implicitWidth: Tema.larguraCampo
    implicitHeight: Tema.alturaCampo
    visible: modelo.visible
    enabled: modelo.enabled

    Rectangle {
        id: botaoEditar
        objectName: "ButtonEditar"
        anchors.fill: parent
        radius: Tema.raioCampo
        color: entrada.modelo.BackgroudColor
        border.color: entrada.modelo.BorderColor
        border.width: 1
        opacity: entrada.enabled ? 1 : 0.5
        Accessible.role: Accessible.Button
        Accessible.name: entrada.legenda !== "" ? entrada.legenda : labelValor.text
        Accessible.description: labelValor.text
        Accessible.onPressAction: entrada.modelo.ButtonEditarClick()
        Text {
            id: labelValor
            objectName: "LabelValor"
            anchors.fill: parent
            anchors.leftMargin: Tema.margemCartao
            anchors.rightMargin: Tema.folgaIconeCampo
            text: entrada.modelo.Value
            color: entrada.modelo.TextColor
            font.pixelSize: Tema.fonteItem
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        Text {
            anchors.right: parent.right
            anchors.rightMargin: Tema.margemCartao
            anchors.verticalCenter: parent.verticalCenter
            text: "\u270E"
            font.pixelSize: Tema.fonteTitulo
            color: Tema.cinzaMedio
        }
        MouseArea {
            anchors.fill: parent
            onClicked: entrada.modelo.ButtonEditarClick()
        }
    }
}
