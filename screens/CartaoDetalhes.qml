import QtQuick
import QtQuick.Layouts

// A white card on the record screens' details pages; its children stack in a column.
Rectangle {
    default property alias conteudo: colunaCartao.data
    Layout.fillWidth: true
    Layout.leftMargin: 12
    Layout.rightMargin: 12
    Layout.preferredHeight: colunaCartao.implicitHeight + 24
    radius: 6
    color: "white"
    border.color: "#D6D6D6"
    clip: true
    ColumnLayout {
        id: colunaCartao
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 4
    }
}
