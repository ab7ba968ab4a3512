import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varizo
import Varizo.Screens

// The items the cycle produced: list, details and the two-page form, with the add menu and the
// bar-code panel floating above the pages.
ScreenLayout {
    id: tela
    required property TFCicloProdutivo_Producao screen
    objectName: "TFCicloProdutivo_Producao"

    component Linha: RowLayout {
        id: linha
        property string legenda
        property TLabelModel rotulo
        Layout.fillWidth: true
        Text {
            text: linha.legenda
            font.pixelSize: Tema.fonteSubtitulo
            color: Tema.cinzaEscuro
            Layout.preferredWidth: Tema.larguraLegendaLonga
        }
        Text {
            objectName: linha.rotulo.objectName
            text: linha.rotulo.text
            Accessible.name: text
            font.pixelSize: Tema.fonteSubtitulo
            color: Tema.texto
            Layout.fillWidth: true
            elide: Text.ElideRight
        }
    }
    component Legenda: Text {
        font.pixelSize: Tema.fonteSubtitulo
        color: Tema.cinzaEscuro
        Layout.leftMargin: Tema.margem
    }
    // A box that opens something when tapped (the item picker, the non-conformities).
    component Caixa: ItemDelegate {
        id: caixa
        default property alias conteudo: colunaCaixa.data
        Layout.fillWidth: true
        Layout.leftMargin: Tema.margem
        Layout.rightMargin: Tema.margem
        implicitHeight: Math.max(Tema.alturaCampo, colunaCaixa.implicitHeight + 2 * Tema.espaco)
        background: Rectangle {
            radius: Tema.raio
            color: caixa.down ? Tema.fundoVerde : Tema.branco
            border.color: Tema.cinzaBorda
        }
        // The box's children go into its column by id; building it at once is intended.
        // qmllint disable deferred-property-id
        contentItem: ColumnLayout {
            // qmllint enable deferred-property-id
            id: colunaCaixa
            spacing: Tema.espacoPequeno
        }
    }

    StackLayout {
        objectName: "TabControl"
        width: tela.width
        height: tela.height
        currentIndex: tela.screen.TabControl.tabIndex

        ColumnLayout {
            objectName: "TabListaItensInformados"
            spacing: 0
            BarraSuperior {
                Layout.fillWidth: true
                titulo: "Itens Produzidos"
                color: Tema.verde
                comVoltar: false
                botoes: [{
                        "nome": "ImgBtnAddItem",
                        "acao": "Adicionar",
                        "icone": "+"
                    }]
                onBotaoClicado: tela.screen.ImgBtnAddItemClick()
            }
            EditField {
                modelo: tela.screen.EdtPesquisaItensProduzidos
                Layout.fillWidth: true
                Layout.margins: Tema.espaco
                onTextEdited: tela.screen.EdtPesquisaItensProduzidosTyping()
            }
            ListView {
                objectName: "LbxItensInformados"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: tela.screen.LbxItensInformados
                spacing: Tema.espaco
                delegate: ItemDelegate {
                    id: item
                    required property int index
                    required property var dados
                    objectName: "ListboxItemStyle_ItemProducao"
                    width: ListView.view.width - 2 * Tema.espaco
                    x: Tema.espaco
                    height: Tema.alturaItemProducao
                    Accessible.name: dados.item
                    onClicked: tela.screen.LbxItensInformadosItemClick(index) // qmllint disable unqualified
                    background: Rectangle {
                        radius: Tema.raio
                        color: item.down ? Tema.fundoVerde : Tema.branco
                        border.color: Tema.cinzaClaro
                    }
                    contentItem: RowLayout {
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Tema.espacoMinimo
                            Text {
                                text: item.dados.item
                                font.pixelSize: Tema.fonteNormal
                                font.bold: true
                                color: Tema.texto
                                elide: Text.ElideRight
                                Layout.fillWidth: true
                            }
                            Text {
                                text: "Variação: " + item.dados.variacao
                                font.pixelSize: Tema.fonteMenor
                                color: Tema.cinzaEscuro
                            }
                            Text {
                                text: "Cor: " + item.dados.cor
                                font.pixelSize: Tema.fonteMenor
                                color: Tema.cinzaEscuro
                            }
                            Text {
                                text: "Acabamento: " + item.dados.acabamento
                                font.pixelSize: Tema.fonteMenor
                                color: Tema.cinzaEscuro
                            }
                        }
                        Text {
                            text: item.dados.quantidade
                            font.pixelSize: Tema.fonteGrande
                            font.bold: true
                            color: Tema.verde
                        }
                    }
                }
                Column {
                    objectName: "LayoutSemExibicao"
                    anchors.centerIn: parent
                    visible: tela.screen.LbxItensInformados.vazio
                    spacing: Tema.margemCartao
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "\u2139"
                        font.pixelSize: Tema.fonteSimbolo
                        color: Tema.cinza
                    }
                    Text {
                        text: tela.screen.LbxItensInformados.textoVazio
                        Accessible.name: text
                        font.pixelSize: Tema.fonteNormal
                        color: Tema.cinzaEscuro
                    }
                }
            }
            BarraNav {
                objectName: "BarraNav_ItensInformados"
                Layout.fillWidth: true
                onEsquerda: tela.screen.BarraNav_ItensInformadossbtnVoltarClick()
            }
        }

        ColumnLayout {
            objectName: "TabInformacoes"
            spacing: Tema.espaco
            BarraSuperior {
                Layout.fillWidth: true
                titulo: "Item produzido"
                color: Tema.verde
                comVoltar: false
                botoes: [{
                        "nome": "ImgBtnApagar",
                        "acao": "Apagar",
                        "icone": "\u2716"
                    }, {
                        "nome": "ImgBtnEditar",
                        "acao": "Editar",
                        "icone": "\u270E"
                    }]
                onBotaoClicado: nome => nome === "ImgBtnApagar" ? tela.screen.ImgBtnApagarClick() : tela.screen.ImgBtnEditarClick()
            }
            Text {
                text: "Informações do item"
                font.pixelSize: Tema.fonteNormal
                font.bold: true
                Layout.leftMargin: Tema.margem
            }
            ColumnLayout {
                Layout.leftMargin: Tema.margem
                Layout.rightMargin: Tema.margem
                Linha {
                    legenda: "Item"
                    rotulo: tela.screen.LblInfoItem
                }
                Linha {
                    legenda: "Variação"
                    rotulo: tela.screen.LblInfoVariacao
                }
                Linha {
                    legenda: "Cor"
                    rotulo: tela.screen.LblInfoCor
                }
                Linha {
                    legenda: "Acabamento"
                    rotulo: tela.screen.LblInfoAcabamento
                }
                Linha {
                    legenda: "Setor de fluxo normal"
                    rotulo: tela.screen.LblInfoSetorNormal
                    visible: tela.screen.LblInfoSetorNormal.visible
                }
            }
            Text {
                text: "Apontamento"
                font.pixelSize: Tema.fonteNormal
                font.bold: true
                Layout.leftMargin: Tema.margem
            }
            ColumnLayout {
                Layout.leftMargin: Tema.margem
                Layout.rightMargin: Tema.margem
                Linha {
                    legenda: "Quantidade"
                    rotulo: tela.screen.LblInfoQuantidade
                }
                Linha {
                    legenda: "Processo"
                    rotulo: tela.screen.LblInfoProcesso
                }
                RowLayout {
                    Layout.fillWidth: true
                    Linha {
                        legenda: "Qtde não conformidades"
                        rotulo: tela.screen.LblInfoQtdeNCs
                    }
                    TouchButton {
                        objectName: "BtnInfoVisualizarNCs"
                        visible: tela.screen.BtnInfoVisualizarNCs.visible
                        text: tela.screen.BtnInfoVisualizarNCs.text
                        Accessible.name: text
                        corFundo: Tema.verde
                        onClicked: tela.screen.BtnInfoVisualizarNCsClick()
                    }
                }
                Linha {
                    legenda: "Tempo total"
                    rotulo: tela.screen.LblInfoTempoTotal
                }
                Linha {
                    legenda: "Produção prevista"
                    rotulo: tela.screen.LblInfoProducaoPrevista
                }
                Linha {
                    legenda: "Produção realizada"
                    rotulo: tela.screen.LblInfoProducaoRealizada
                }
                Linha {
                    legenda: "Obs"
                    rotulo: tela.screen.LblInfoObs
                }
            }
            Item {
                Layout.fillHeight: true
            }
            BarraNav {
                objectName: "BarraNavegacaoInferior1"
                Layout.fillWidth: true
                textoDireita: "Histórico"
                estiloDireita: "azul"
                onEsquerda: tela.screen.BarraNavegacaoInferior1sbtnVoltarClick()
                onDireita: tela.screen.BtnHistoricoClick()
            }
        }

        ColumnLayout {
            objectName: "TabCadastroP1"
            spacing: Tema.espaco
            BarraSuperior {
                Layout.fillWidth: true
                titulo: "Cadastro de item produzido"
                subtitulo: "Parte 1 de 2"
                color: Tema.verde
                comVoltar: false
            }
            Legenda {
                text: "Item"
            }
            Caixa {
                objectName: "InputItem"
                Accessible.name: "Item"
                onClicked: tela.screen.InputItemEditClick()
                Text {
                    text: tela.screen.InputItem.text
                    Accessible.name: text
                    font.pixelSize: Tema.fonteNormal
                    font.bold: true
                    color: Tema.texto
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
                Linha {
                    legenda: "Variação"
                    rotulo: tela.screen.LblCadVariacao
                }
                Linha {
                    legenda: "Cor"
                    rotulo: tela.screen.LblCadCor
                }
                Linha {
                    legenda: "Acabamento"
                    rotulo: tela.screen.LblCadAcabamento
                }
                Linha {
                    legenda: "Setor de fluxo normal"
                    rotulo: tela.screen.LblCadSetorFluxoNormal
                    visible: tela.screen.LblCadSetorFluxoNormal.visible
                }
            }
            Legenda {
                text: "Quantidade produzida"
            }
            EditField {
                modelo: tela.screen.InputQtdeProduzida
                Accessible.name: "Quantidade produzida"
                // A quantity may have decimals: the keyboard offers the decimal mark.
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                Layout.fillWidth: true
                Layout.leftMargin: Tema.margem
                Layout.rightMargin: Tema.margem
            }
            Item {
                Layout.fillHeight: true
            }
            BarraNav {
                objectName: "BarraNav_CadItem1"
                Layout.fillWidth: true
                textoEsquerda: "Cancelar"
                textoDireita: "Avançar"
                onEsquerda: tela.screen.BarraNav_CadItem1sbtnVoltarClick()
                onDireita: tela.screen.BarraNav_CadItem1sbtnAvancarClick()
            }
        }

        ColumnLayout {
            objectName: "TabCadastroP2"
            spacing: Tema.espaco
            BarraSuperior {
                Layout.fillWidth: true
                titulo: "Cadastro de item produzido"
                subtitulo: "Parte 2 de 2"
                color: Tema.verde
                comVoltar: false
            }
            Legenda {
                text: "Não conformidades"
            }
            Caixa {
                objectName: "InputNaoConformidades"
                Accessible.name: "Não conformidades"
                onClicked: tela.screen.InputNaoConformidadesEditClick()
                Text {
                    text: tela.screen.InputNaoConformidades.text
                    Accessible.name: text
                    font.pixelSize: Tema.fonteSubtitulo
                    color: tela.screen.InputNaoConformidades.color
                    Layout.fillWidth: true
                }
            }
            Legenda {
                text: "Tipo de processo"
            }
            RowLayout {
                Layout.leftMargin: Tema.margem
                spacing: Tema.espacoGrande
                RadioButton {
                    objectName: "rdProducao"
                    text: "Produção"
                    font.pixelSize: Tema.fonteNormal
                    implicitHeight: Tema.alturaCampo
                    checked: tela.screen.rdProducao.checked
                    onClicked: tela.screen.RbProcessoClick(tela.screen.rdProducao)
                }
                RadioButton {
                    objectName: "rdRetrabalho"
                    text: "Retrabalho"
                    font.pixelSize: Tema.fonteNormal
                    implicitHeight: Tema.alturaCampo
                    checked: tela.screen.rdRetrabalho.checked
                    onClicked: tela.screen.RbProcessoClick(tela.screen.rdRetrabalho)
                }
            }
            Legenda {
                text: "Observações"
            }
            EditField {
                modelo: tela.screen.memoObs
                Accessible.name: "Observações"
                Layout.fillWidth: true
                Layout.leftMargin: Tema.margem
                Layout.rightMargin: Tema.margem
            }
            Item {
                Layout.fillHeight: true
            }
            BarraNav {
                objectName: "BarraNav_CadItem2"
                Layout.fillWidth: true
                textoDireita: "Gravar"
                onEsquerda: tela.screen.BarraNav_CadItem2sbtnVoltarClick()
                onDireita: tela.screen.BarraNav_CadItem2sbtnAvancarClick()
            }
        }
    }

    // The bar-code panel slides down over the list; the edit takes scanner readings ended with Enter.
    PainelSobreposto {
        objectName: "RectLeituraCodBarras"
        deslizante: true
        aberto: tela.screen.LeituraCodBarrasAberta
        titulo: "Leitura de código de barras"
        recuoTitulo: Tema.folgaBotaoIcone
        corJanela: Tema.verdeMedio
        corTitulo: Tema.branco
        comCancelar: false
        comConfirmar: false
        CampoLeitura {
            modelo: tela.screen.EdtLeituraCodBarras
            Accessible.name: "Leitura de código de barras"
            segurarFoco: tela.screen.LeituraCodBarrasAberta
            width: parent.width
        }
    }

    PainelSobreposto {
        objectName: "LayJanelaMenuAddItem"
        visible: tela.screen.MenuAddItemVisivel
        titulo: "Como você deseja adiconar novos itens na lista?"
        comCancelar: false
        comConfirmar: false
        Column {
            width: parent.width
            spacing: Tema.margemCartao
            TouchButton {
                objectName: "BtnAddItem"
                text: "Apenas um item manualmete"
                width: parent.width
                corFundo: Tema.verde
                onClicked: tela.screen.BtnAddItemClick()
            }
            TouchButton {
                objectName: "BtnAddVariosItens"
                text: "Vários itens manualmente"
                width: parent.width
                corFundo: Tema.verde
                onClicked: tela.screen.BtnAddVariosItensClick()
            }
            TouchButton {
                objectName: "BtnAddPorCodigoDeBarras"
                text: "Por leitura de código de barras"
                width: parent.width
                corFundo: Tema.verde
                onClicked: tela.screen.BtnAddPorCodigoDeBarrasClick()
            }
            TouchButton {
                objectName: "BtnVoltarJanelaAddItem"
                text: "Voltar"
                width: parent.width
                corFundo: Tema.vermelho
                onClicked: tela.screen.BtnVoltarJanelaAddItemClick()
            }
        }
    }
}
