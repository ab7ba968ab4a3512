import QtQuick
import Varizo

// The one bottom navigation bar (BarraNav_*): back/cancel at the left, forward/apply at the right.
// estiloEsquerda/estiloDireita: "vermelho" (ButtonStyle_ColorVermelho), "azul", "verde".
Rectangle {
    id: barra
    property string textoEsquerda: "Voltar"
    property string textoDireita
    property string estiloEsquerda: "vermelho"
    property string estiloDireita: "verde"
    property bool esquerdaVisivel: true
    property bool direitaVisivel: textoDireita.length > 0
    property string nomeEsquerda: "sbtnVoltar"
    property string nomeDireita: "sbtnAvancar"
    signal esquerda
    signal direita
    color: Tema.branco
    height: Tema.alturaToque + 2 * Tema.espaco
    implicitHeight: height

    function cor(estilo) {
        return estilo === "vermelho" ? Tema.vermelho : estilo === "azul" ? Tema.azul : Tema.verdeClaro;
    }

    TouchButton {
        objectName: barra.nomeEsquerda
        text: barra.textoEsquerda
        visible: barra.esquerdaVisivel
        corFundo: barra.cor(barra.estiloEsquerda)
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: Tema.espaco
        width: (barra.width - 3 * Tema.espaco) / 2
        height: Tema.alturaToque
        onClicked: barra.esquerda()
    }
    TouchButton {
        objectName: barra.nomeDireita
        text: barra.textoDireita
        visible: barra.direitaVisivel
        corFundo: barra.cor(barra.estiloDireita)
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.rightMargin: Tema.espaco
        width: (barra.width - 3 * Tema.espaco) / 2
        height: Tema.alturaToque
        onClicked: barra.direita()
    }
}
