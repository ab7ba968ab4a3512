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
}
