import QtQuick
import Varizo

// An icon-only button: its accessible name is the word for its action ("Voltar", "Adicionar"...).
TouchButton {
    id: botao
    required property string acao
    property string icone: "\u2190"
    property color corIcone: Tema.branco
    text: acao
    width: Tema.larguraIcone
    height: Tema.alturaToque
    corFundo: Tema.transparente
    contentItem: Text {
        text: botao.icone
        color: botao.corIcone
        font.pixelSize: Tema.fonteIcone
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
