import QtQuick
import QtQuick.Layouts
import Varizo

// The reason field of the interruption and adjustment forms: caption, code edit, search button.
ColumnLayout {
    id: campoMotivo
    required property TLabelModel rotulo
    required property TEditModel edit
    signal pesquisar()
    signal entrar()
    Layout.fillWidth: true
    spacing: 4
    Text {
        objectName: campoMotivo.rotulo.objectName
        text: "Motivo"
        font.pixelSize: 18
        color: campoMotivo.rotulo.color !== "" ? campoMotivo.rotulo.color : "#999999"
    }
    RowLayout {
        Layout.fillWidth: true
        EditField {
            Layout.fillWidth: true
            modelo: campoMotivo.edit
            Accessible.name: "Motivo"
            onActiveFocusChanged: if (activeFocus) campoMotivo.entrar()
        }
        BotaoIcone {
            objectName: "BtnEdit" + campoMotivo.edit.objectName.substring(3)
            acao: "Pesquisar"
            icone: "\u2315"
            Layout.preferredWidth: 56
            Layout.preferredHeight: Tema.alturaCampo
            corFundo: Tema.azul
            onClicked: campoMotivo.pesquisar()
        }
    }
}
