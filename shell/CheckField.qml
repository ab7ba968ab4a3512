import QtQuick
import Varizo
import QtQuick.Controls.Basic

// A check box bound to a TCheckBoxModel; toggledByUser follows the model's update.
CheckBox {
    id: caixa
    required property TCheckBoxModel modelo
    signal toggledByUser
    objectName: modelo.objectName
    text: modelo.text
    checked: modelo.checked
    visible: modelo.visible
    enabled: modelo.enabled
    implicitHeight: Tema.alturaLinhaMarca
    font.pixelSize: Tema.fonteNormal
    Accessible.name: text
    Accessible.onPressAction: toggle()
    onToggled: {
        modelo.checked = checked;
        toggledByUser();
    }
    indicator: Rectangle {
        implicitWidth: Tema.ladoMarca
        implicitHeight: Tema.ladoMarca
        x: caixa.leftPadding
        y: (caixa.height - height) / 2
        radius: Tema.raioCampo
        border.width: Tema.borda
        border.color: caixa.checked ? Tema.verdeAplicativo : Tema.cinzaEscuro
        color: caixa.checked ? Tema.verdeAplicativo : Tema.branco
        Text {
            anchors.centerIn: parent
            text: "\u2713"
            color: Tema.branco
            font.pixelSize: Tema.fonteBotao
            visible: caixa.checked
        }
    }
}
