import QtQuick
import QtQuick.Layouts
import Varizo

// A white card on the record screens' details pages; its children stack in a column.
Rectangle {
    default property alias conteudo: colunaCartao.data
    Layout.fillWidth: true
    Layout.leftMargin: Tema.margemCartao
    Layout.rightMargin: Tema.margemCartao
    Layout.preferredHeight: colunaCartao.implicitHeight + 2 * Tema.margemCartao
    radius: Tema.raio
    color: Tema.branco
    border.color: Tema.cinzaClaro
    clip: true
    ColumnLayout {
        id: colunaCartao
        x: Tema.margemCartao
        y: Tema.margemCartao
        width: parent.width - 2 * Tema.margemCartao
        spacing: Tema.espacoPequeno
    }
}
