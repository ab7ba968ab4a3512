import QtQuick
import Varizo

// An overlay panel: dimmed background over the whole screen, a centred window with a title, its
// content and its own buttons, raised so the on-screen keyboard never covers it. A tap on the dim
// background does nothing (the panel closes through its buttons).
// With `deslizante` it is a slide panel instead: the window spans the top edge and slides down while
// `aberto` (and back up after), with no dim background, so the screen under it stays usable.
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
    property real larguraJanela: Math.min(parent ? parent.width - 2 * Tema.margem : Tema.larguraFormulario, Tema.larguraFormulario)
    property bool deslizante: false
    property bool aberto: false
    property color corJanela: Tema.branco
    property color corTitulo: Tema.texto
    // Room the title leaves at its left (a slide panel's title keeps clear of the menu button).
    property real recuoTitulo: 0
    signal cancelar
    signal confirmar
    anchors.fill: parent
    color: deslizante ? Tema.transparente : Tema.sombra
    z: 100
    visible: deslizante

    MouseArea {
        anchors.fill: parent
        // Swallows taps on the dim background so nothing behind the panel reacts.
        enabled: !painel.deslizante
    }
    Rectangle {
        id: janela
        objectName: "JanelaPainel"
        width: painel.deslizante ? painel.width : painel.larguraJanela
        height: coluna.implicitHeight + 2 * Tema.margem
        radius: painel.deslizante ? 0 : Tema.raio
        color: painel.corJanela
        x: painel.deslizante ? 0 : (painel.width - width) / 2
        // Centred in what the keyboard leaves free; a slide panel hangs from the top edge.
        y: painel.deslizante ? (painel.aberto ? 0 : -height) : Math.max(Tema.espaco, (painel.height - teclado.altura - height) / 2)
        Behavior on y  {
            enabled: painel.deslizante
            NumberAnimation {
                duration: 200
                easing.type: Easing.Linear
            }
        }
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
            spacing: Tema.margemCartao
            Text {
                objectName: "TituloPainel"
                text: painel.titulo
                visible: text.length > 0
                Accessible.name: text
                font.pixelSize: Tema.fonteTitulo
                font.bold: true
                color: painel.corTitulo
                leftPadding: painel.recuoTitulo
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
                spacing: Tema.espaco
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
