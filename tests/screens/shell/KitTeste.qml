import QtQuick
import Varizo

// The kit's bars and overlay panel, for the view test's pictures.
Rectangle {
    anchors.fill: parent
    color: Tema.fundo
    Column {
        width: parent.width
        spacing: 12
        BarraSuperior {
            width: parent.width
            titulo: "Titulo"
            subtitulo: "Subtitulo"
            color: Tema.azul
            contador: 3
            botoes: [{ nome: "BtnAdicionar", acao: "Adicionar", icone: "+" },
                     { nome: "BtnPesquisar", acao: "Pesquisar", icone: "\u2315" },
                     { nome: "BtnOpcoes", acao: "Opções", icone: "\u22EE" }]
        }
        BarraNav { width: parent.width; textoDireita: "Avançar"; estiloDireita: "azul" }
        BarraNav { width: parent.width; textoEsquerda: "Cancelar"; textoDireita: "Aplicar" }
        Row {
            spacing: 24
            x: 8
            Interruptor { objectName: "SwtTeste"; text: "Ligado"; checked: true }
            GrupoRadio { objectName: "RdgTeste"; opcoes: ["Por ciclo", "Por peça"]; indice: 0 }
            CartaoExpansivel {
                width: 360
                expandido: true
                resumo: Text { text: "Resumo"; padding: 8; font.pixelSize: Tema.fonteNormal; color: Tema.texto }
                Text { text: "Detalhes"; padding: 8; font.pixelSize: Tema.fonteNormal; color: Tema.textoSecundario }
            }
        }
    }
    PainelSobreposto {
        objectName: "PainelTeste"
        visible: false
        titulo: "Configurações"
        Text { text: "Conteúdo do painel"; font.pixelSize: Tema.fonteNormal; color: Tema.texto }
    }
}
