pragma Singleton
import QtQuick

// The program's colours, font sizes and touch heights: views take every such value from here.
QtObject {
    // Greens: home title bar, the application's colour, confirm buttons.
    readonly property color verde: "#FF2D9E6F"
    readonly property color verdeClaro: "#FF44BB65"
    readonly property color verdeAplicativo: "#FF2D8426"
    // Reds: cancel and back buttons, errors.
    readonly property color vermelho: "#FFAA4433"
    readonly property color vermelhoClaro: "#FFCE4B46"
    readonly property color vermelhoErro: "#FFFF0000"
    readonly property color azul: "#FF427CC3"
    readonly property color laranja: "#FFDC9640"
    readonly property color aviso: "#FFF5B818"
    readonly property color cinzaVerde: "#FF8BA095"
    readonly property color cinzaEscuro: "#FF616060"
    readonly property color cinza: "#FF999999"
    readonly property color cinzaClaro: "#FFDDDDDD"
    // The login's and the profile list's dark blue, the page background, plain white text.
    readonly property color azulEscuro: "#FF303274"
    readonly property color azulPalido: "#FFC5CAE9"
    readonly property color fundo: "#FFF2F2F2"
    readonly property color branco: "#FFFFFFFF"
    readonly property color texto: "#FF202020"
    readonly property color textoSecundario: "#FF505050"
    readonly property color transparente: "transparent"
    // The dimmed background behind the wait box and the overlay panels.
    readonly property color sombra: "#92000000"

    // Shades the lists, cards and panels need beside the palette above.
    readonly property color textoForte: "#FF424242"
    readonly property color cinzaMedio: "#FF757575"
    readonly property color cinzaBorda: "#FFBDBDBD"
    readonly property color vermelhoAlerta: "#FFD32F2F"
    readonly property color vermelhoEscuro: "#FFC62828"
    readonly property color laranjaEscuro: "#FFD8831B"
    readonly property color amareloEscuro: "#FFBABA36"
    readonly property color verdeMedio: "#FF5BA165"
    readonly property color azulDetalhe: "#FF356BAE"
    // Pressed and highlighted backgrounds of the record cards, by the screen's colour.
    readonly property color fundoAzul: "#FFE3EAF4"
    readonly property color fundoVerde: "#FFE0F2EA"
    readonly property color fundoLaranja: "#FFF6EAD9"
    readonly property color fundoVermelho: "#FFF3E3E0"
    // A light veil over a busy list, and a light shadow.
    readonly property color veuBranco: "#C0FFFFFF"
    readonly property color sombraLeve: "#40000000"

    readonly property int fonteTitulo: 22
    readonly property int fonteSubtitulo: 18
    readonly property int fonteGrande: 26
    readonly property int fonteBotao: 22
    readonly property int fonteNormal: 20
    readonly property int fontePequena: 17
    readonly property int fonteIcone: 30
    readonly property int fonteDestaque: 34
    // Sizes a few controls need between and beyond the ones above.
    readonly property int fonteLegenda: 15
    readonly property int fonteMenor: 16
    readonly property int fonteItem: 19
    readonly property int fonteMedia: 24
    readonly property int fonteMarca: 28
    readonly property int fonteContador: 32
    readonly property int fonteNumero: 40
    readonly property int fonteSimbolo: 56

    // Touch heights: no target below alturaToque.
    readonly property int alturaToque: 48
    readonly property int alturaBarra: 56
    readonly property int alturaCampo: 56
    readonly property int alturaBotaoPrincipal: 100
    readonly property int larguraIcone: 64
    readonly property int raio: 6
    readonly property int margem: 16

    // Gaps and margins, tightest first.
    readonly property int espacoMinimo: 2       // the lines of one block of text
    readonly property int espacoLinhas: 3       // the lines of a cycle card
    readonly property int espacoPequeno: 4      // a caption and its value; a tight row
    readonly property int espacoCompacto: 6     // the lines of a card
    readonly property int espaco: 8             // list items, buttons side by side, a list's edges
    readonly property int espacoMedio: 10
    readonly property int margemCartao: 12      // inside a card; a card from the screen's edge
    readonly property int espacoFormulario: 14  // the fields of a form
    readonly property int margemLarga: 20
    readonly property int espacoGrande: 24      // groups of a form; radio buttons side by side
    readonly property int raioPequeno: 3        // a colour swatch

    // Fields and check boxes.
    readonly property int raioCampo: 4
    readonly property int borda: 2                  // a focused field's border, a check box's border
    readonly property int ladoMarca: 32             // a check box
    readonly property int alturaLinhaMarca: 52      // a check box with its text
    readonly property int alturaItem: 64            // a list item of one or two lines
    readonly property int larguraCampo: 200
    readonly property int larguraCampoHora: 160
    readonly property int larguraBotaoMinima: 120
    readonly property int folgaIconeCampo: 44       // a pop-up input's text keeps clear of its arrow
    // Widths of forms and panels centred on a wide screen.
    readonly property int larguraFormulario: 560
    readonly property int larguraFormularioLargo: 640
    readonly property int larguraJanelaOpcoes: 420
    // Buttons beside the touch heights above.
    readonly property int alturaBotaoGrande: 64     // the sign-in button, round floating buttons
    readonly property int ladoBotaoIcone: 56        // a square icon-only button
    readonly property int folgaBotaoIcone: 60       // the text of a field keeps clear of its icon button
    readonly property int larguraBotaoLinha: 110    // a button inside a list item
    readonly property int larguraBotaoVoltar: 160
    readonly property int larguraBotaoLado: 180     // a button beside a title
    // The check box's text starts after its box.
    readonly property int recuoTextoMarca: 44
    // List items (the lists' own heights where a screen shows more than a line).
    readonly property int alturaItemLista: 96
    readonly property int alturaItemNaoConformidade: 88
    readonly property int alturaItemInterrupcao: 112
    readonly property int alturaItemProducao: 120
    readonly property int alturaItemAjuste: 125
    readonly property int alturaItemAjusteAberto: 200
    readonly property int alturaCarregarMais: 70
    // The caption column of a details panel, by the length of its captions.
    readonly property int larguraLegendaCurta: 150
    readonly property int larguraLegenda: 200
    readonly property int larguraLegendaLonga: 240
    readonly property int alturaLinhaDetalhe: 44
    // A registration row: its caption line, then its field (the presenter lays rows out at this pitch).
    readonly property int alturaLinhaCadastro: 105
    readonly property int alturaLegenda: 24
    // Headers and bars of the lookup screens.
    readonly property int alturaCabecalho: 64
    readonly property int alturaCabecalhoConsulta: 88
    readonly property int alturaBarraPesquisa: 80
    readonly property int alturaBarraPesquisaCompacta: 76  // over a tab's list
    readonly property int alturaBarraRodape: 72
    readonly property int alturaSubtitulo: 40
    readonly property int recuoTituloMenu: 72       // a title keeps clear of the menu button
    readonly property int alturaSombra: 4           // the shadow under a bar
    // The performance page's charts.
    readonly property int alturaBarraTempos: 36
    readonly property int alturaBarraGrafico: 22
    readonly property int ladoAmostraCor: 18
    readonly property int larguraColunaNumero: 90
    readonly property int larguraRotuloBarra: 64
    readonly property int larguraValorBarra: 110
    // The cycle screen's header: folded, and the page it covers until its own page tells.
    readonly property int alturaBarraApontamento: 150
    readonly property int alturaBarraApontamentoAberta: 570
    readonly property int margemRelogio: 30         // the clock face from the header's edge
    readonly property int recuoInfoApontamento: 150 // the header's texts start after the clock
    // Drawn pictures: their size (each draws on its own grid, scaled to the size it is given).
    readonly property int ladoIconeRelogio: 80
    readonly property int alturaIconeLupa: 220

    // The main window: its first size and the smallest it may be made.
    readonly property int larguraJanela: 1024
    readonly property int alturaJanela: 720
    readonly property int larguraJanelaMinima: 360
    readonly property int alturaJanelaMinima: 480
    // The window that shows a start-up failure alone.
    readonly property int larguraJanelaFalha: 800
    readonly property int alturaJanelaFalha: 480
    readonly property int larguraBotaoMenu: 56      // the menu button over a screen's top left corner
    // The drawer: its coloured header, a group's caption, an entry.
    readonly property int alturaCabecalhoMenu: 180
    readonly property int alturaGrupoMenu: 40
    readonly property int alturaItemMenu: 52
    // A message box: at most this wide, its edge to its texts, its corners, its buttons.
    readonly property int larguraCaixaDialogo: 640
    readonly property int margemCaixaDialogo: 24
    readonly property int raioCaixaDialogo: 8
    readonly property int larguraBotaoDialogo: 140
    // The wait box and its busy indicator.
    readonly property int larguraAguarde: 300
    readonly property int alturaAguarde: 110
    readonly property int raioAguarde: 5
    readonly property int ladoIndicadorAguarde: 56
    // A pop-up input's window: at most this wide, its content's height (an edit field's), its buttons.
    readonly property int larguraJanelaPopup: 480
    readonly property int alturaConteudoPopup: 120
    readonly property int alturaConteudoPopupEdicao: 88
    readonly property int larguraBotaoPopup: 150

    // The shade of a touch button's background while it is held: the colour a quarter darker.
    function corPressionada(cor) {
        return Qt.darker(cor, 1.25);
    }
}
