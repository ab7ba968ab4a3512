import QtQuick
import Varizo

// The kit's bars, controls, editors, page control and overlay panel, for the view test's pictures.
Rectangle {
    id: kit
    required property TTimeEditModel modeloHora
    required property TDateEditModel modeloData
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
        Row {
            spacing: 24
            x: 8
            EditorHora { modelo: kit.modeloHora; legenda: "Início" }
            EditorData { modelo: kit.modeloData; legenda: "Data" }
            Paginas {
                objectName: "PaginasTeste"
                width: 300
                height: 120
                Rectangle { objectName: "Pagina0"; color: Tema.verde; Text { text: "Página 1"; color: Tema.branco; font.pixelSize: Tema.fonteNormal; anchors.centerIn: parent } }
                Rectangle { objectName: "Pagina1"; color: Tema.azul; Text { text: "Página 2"; color: Tema.branco; font.pixelSize: Tema.fonteNormal; anchors.centerIn: parent } }
                Rectangle { objectName: "Pagina2"; color: Tema.laranja; Text { text: "Página 3"; color: Tema.branco; font.pixelSize: Tema.fonteNormal; anchors.centerIn: parent } }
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
