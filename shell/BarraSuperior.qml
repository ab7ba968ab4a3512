import QtQuick
import Varizo

// The one top bar: back button, title and subtitle, up to three icon buttons at the right and an
// optional counter. Each icon button is {nome, acao, icone}; botaoClicado(nome) tells which.
Rectangle {
    id: barra
    property string titulo
    property string subtitulo
    property bool tituloCentralizado: false
    property color corTexto: Tema.branco
    property bool comVoltar: true
    property string nomeVoltar: "sbtnVoltar"
    property var botoes: []
    // Shown in a badge when >= 0.
    property int contador: -1
    signal voltar
    signal botaoClicado(string nome)
    objectName: "ToolBar"
    color: Tema.verdeAplicativo
    implicitHeight: Tema.alturaBarra
    height: Tema.alturaBarra

    BotaoIcone {
        id: voltarBotao
        objectName: barra.nomeVoltar
        acao: "Voltar"
        corIcone: barra.corTexto
        visible: barra.comVoltar
        anchors.left: parent.left
        anchors.leftMargin: Tema.espacoPequeno
        anchors.verticalCenter: parent.verticalCenter
        onClicked: barra.voltar()
    }
    Column {
        anchors.verticalCenter: parent.verticalCenter
        x: barra.tituloCentralizado ? (barra.width - width) / 2 : Tema.larguraIcone + Tema.espaco
        width: barra.tituloCentralizado ? barra.width - 2 * Tema.larguraIcone * Math.max(1, icones.count) : barra.width - x - icones.width - Tema.espaco
        Text {
            objectName: "lblTitulo"
            text: barra.titulo
            Accessible.name: text
            color: barra.corTexto
            font.pixelSize: Tema.fonteTitulo
            width: parent.width
            elide: Text.ElideRight
            horizontalAlignment: barra.tituloCentralizado ? Text.AlignHCenter : Text.AlignLeft
        }
        Text {
            objectName: "lblSubTitulo"
            text: barra.subtitulo
            visible: text.length > 0
            Accessible.name: text
            color: barra.corTexto
            font.pixelSize: Tema.fonteSubtitulo
            width: parent.width
            elide: Text.ElideRight
            horizontalAlignment: barra.tituloCentralizado ? Text.AlignHCenter : Text.AlignLeft
        }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: Tema.espacoPequeno
        anchors.verticalCenter: parent.verticalCenter
        Repeater {
            id: icones
            model: barra.botoes.slice(0, 3)
            delegate: BotaoIcone {
                required property var modelData
                objectName: modelData.nome
                acao: modelData.acao
                icone: modelData.icone
                corIcone: barra.corTexto // qmllint disable unqualified
                onClicked: barra.botaoClicado(modelData.nome) // qmllint disable unqualified
            }
        }
    }
    Rectangle {
        objectName: "Contador"
        visible: barra.contador >= 0
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Tema.espacoPequeno
        width: Math.max(height, rotulo.implicitWidth + Tema.espaco)
        height: rotulo.implicitHeight + Tema.espacoPequeno
        radius: height / 2
        color: Tema.vermelhoClaro
        Text {
            id: rotulo
            anchors.centerIn: parent
            text: barra.contador
            Accessible.name: text
            color: Tema.branco
            font.pixelSize: Tema.fontePequena
        }
    }
}
