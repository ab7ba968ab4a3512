import QtQuick
import QtQuick.Layouts
import Varizo

// A white card on the record screens' details pages; its children stack in a column.
Rectangle {
    default property alias conteudo: colunaCartao.data
    Layout.fillWidth: true
    Layout.leftMargin: 12
    Layout.rightMargin: 12
    Layout.preferredHeight: colunaCartao.implicitHeight + 24
    radius: 6
    color: Tema.branco
    border.color: Tema.cinzaClaro
    clip: true
    ColumnLayout {
        id: colunaCartao
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 4
    }
}
