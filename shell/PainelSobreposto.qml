import QtQuick
import Varizo

// An overlay panel: dimmed background over the whole screen, a centred window with a title, its
// content and its own buttons, raised so the on-screen keyboard never covers it. A tap on the dim
// background does nothing (the panel closes through its buttons).
Rectangle {
    id: painel
    property string titulo
    property string textoCancelar: "Cancelar"
    property string textoConfirmar: "OK"
    property bool comCancelar: true
    property bool comConfirmar: true
    // The buttons' control names, for screens whose panels name their own.
    property string nomeCancelar: "BtnCancelarPainel"
    property string nomeConfirmar: "BtnConfirmarPainel"
    default property alias conteudo: corpo.data
    property real larguraJanela: Math.min(parent ? parent.width - 32 : 480, 560)
    signal cancelar()
    signal confirmar()
    anchors.fill: parent
    color: Tema.sombra
    z: 100
    visible: false

    MouseArea {
        anchors.fill: parent
        // Swallows taps on the dim background so nothing behind the panel reacts.
    }
    Rectangle {
        id: janela
        objectName: "JanelaPainel"
        width: painel.larguraJanela
        height: coluna.implicitHeight + 2 * Tema.margem
        radius: Tema.raio
        color: Tema.branco
        x: (painel.width - width) / 2
        // Centred in what the keyboard leaves free.
        y: Math.max(8, (painel.height - teclado.altura - height) / 2)
        QtObject {
            id: teclado
            // Qt.inputMethod is typed QObject for the linter; the property exists at run time.
            readonly property real altura: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0 // qmllint disable type
        }
        Column {
            id: coluna
            x: Tema.margem
            y: Tema.margem
            width: parent.width - 2 * Tema.margem
            spacing: 12
            Text {
                objectName: "TituloPainel"
                text: painel.titulo
                visible: text.length > 0
                Accessible.name: text
                font.pixelSize: Tema.fonteTitulo
                font.bold: true
                color: Tema.texto
                width: parent.width
                wrapMode: Text.WordWrap
            }
            Item {
                id: corpo
                width: parent.width
                implicitHeight: childrenRect.height
                height: implicitHeight
            }
            Row {
                anchors.right: parent.right
                spacing: 8
                TouchButton {
                    objectName: painel.nomeCancelar
                    text: painel.textoCancelar
                    visible: painel.comCancelar
                    corFundo: Tema.vermelho
                    onClicked: painel.cancelar()
                }
                TouchButton {
                    objectName: painel.nomeConfirmar
                    text: painel.textoConfirmar
                    visible: painel.comConfirmar
                    corFundo: Tema.verdeClaro
                    onClicked: painel.confirmar()
                }
            }
        }
    }
}
