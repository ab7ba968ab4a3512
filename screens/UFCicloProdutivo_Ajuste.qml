import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varizo
import Varizo.Screens

// The cycle's machine adjustments: list, details, start and edit pages, on the interruption
// screen's pieces.
ScreenLayout {
    id: tela
    required property TFCicloProdutivo_Ajuste screen
    objectName: "TFCicloProdutivo_Ajuste"

    component Linha: RowLayout {
        id: linha
        property string legenda
        property TLabelModel rotulo
        visible: rotulo.visible
        Layout.preferredHeight: Tema.alturaLinhaDetalhe
        Text {
            text: linha.legenda
            font.pixelSize: Tema.fonteSubtitulo
            color: Tema.cinzaEscuro
            Layout.preferredWidth: Tema.larguraLegenda
        }
        Valor {
            rotulo: linha.rotulo
        }
    }
    component CaixaItem: Rectangle {
        id: caixa
        required property TCaixaItemAjuste modelo
        signal editar
        Layout.fillWidth: true
        Layout.preferredHeight: modelo.Altura
        radius: Tema.raio
        color: Tema.branco
        border.color: Tema.cinzaClaro
        ColumnLayout {
            x: Tema.margemCartao
            y: Tema.espaco
            width: parent.width - 2 * Tema.margemCartao
            spacing: Tema.espacoCompacto
            Text {
                text: "Item"
                font.pixelSize: Tema.fonteSubtitulo
                color: Tema.cinzaEscuro
            }
            RIVadizaCustomInput {
                Layout.fillWidth: true
                modelo: caixa.modelo.InputItem
                legenda: "Item"
            }
            Linha {
                legenda: "Variação"
                rotulo: caixa.modelo.LblVariacao
            }
            Linha {
                legenda: "Cor"
                rotulo: caixa.modelo.LblCor
            }
            Linha {
                legenda: "Acabamento"
                rotulo: caixa.modelo.LblAcabamento
            }
            Linha {
                legenda: "Setor de fluxo normal"
                rotulo: caixa.modelo.LblSetorNormal
            }
        }
    }

    StackLayout {
        objectName: "TabControl"
        width: tela.width
        height: tela.height
        currentIndex: tela.screen.TabControl.tabIndex

        ColumnLayout {
            objectName: "TbiListaAjuste"
            spacing: 0
            BarraSuperior {
                Layout.fillWidth: true
                titulo: "Ajustes de máquina"
                color: Tema.laranjaEscuro
                comVoltar: false
                botoes: [{
                        "nome": "ImgBtnAddItemListaAjuste",
                        "acao": "Adicionar",
                        "icone": "+"
                    }]
                onBotaoClicado: tela.screen.ImgBtnAddItemListaAjusteClick()
            }
            ListView {
                objectName: "LbxListaAjuste"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: tela.screen.LbxListaAjuste
                spacing: Tema.espaco
                topMargin: Tema.espaco
                delegate: ItemDelegate {
                    id: item
                    required property int index
                    required property var dados
                    readonly property bool expandido: dados.expandido === "S"
                    objectName: "ListboxItemStyle_Ajuste"
                    width: ListView.view.width - 2 * Tema.espaco
                    x: Tema.espaco
                    height: expandido ? Tema.alturaItemAjusteAberto : Tema.alturaItemAjuste
                    clip: true
                    Behavior on height  {
                        NumberAnimation {
                            duration: 200
                            easing.type: Easing.Linear
                        }
                    }
                    Accessible.name: dados.motivo
                    onClicked: tela.screen.LbxListaAjusteItemClick(index) // qmllint disable unqualified
                    background: Rectangle {
                        radius: Tema.raio
                        color: item.down ? Tema.fundoLaranja : Tema.branco
                        border.color: Tema.cinzaClaro
                    }
                    contentItem: ColumnLayout {
                        spacing: Tema.espacoPequeno
                        Text {
                            text: item.dados.motivo
                            font.pixelSize: Tema.fonteNormal
                            font.bold: true
                            color: Tema.texto
                        }
                        Text {
                            text: item.dados.fluxo
                            font.pixelSize: Tema.fontePequena
                            color: item.dados["fluxo.Color"]
                        }
                        Text {
                            text: "Início: " + item.dados.inicio + "    Fim: " + item.dados.fim + "    Total: " + item.dados.total
                            font.pixelSize: Tema.fontePequena
                            color: Tema.cinzaEscuro
                        }
                        Text {
                            text: item.dados.codigo_item + " " + item.dados.descricao_item
                            font.pixelSize: Tema.fontePequena
                            color: Tema.textoForte
                        }
                        Text {
                            text: "Variação: " + item.dados.variacao + "   Cor: " + item.dados.cor
                            font.pixelSize: Tema.fonteMenor
                            color: Tema.cinzaEscuro
                        }
                        Text {
                            text: "Acabamento: " + item.dados.acabamento
                            font.pixelSize: Tema.fonteMenor
                            color: Tema.cinzaEscuro
                        }
                    }
                    TouchButton {
                        objectName: "botao_expandir"
                        text: item.expandido ? "Recolher" : "Expandir"
                        width: Tema.ladoBotaoIcone
                        height: Tema.ladoBotaoIcone
                        anchors.right: parent.right
                        anchors.top: parent.top
                        corFundo: Tema.transparente
                        contentItem: Text {
                            text: "\u25BC"
                            color: Tema.laranjaEscuro
                            font.pixelSize: Tema.fonteMedia
                            rotation: item.expandido ? 180 : 0
                            Behavior on rotation  {
                                NumberAnimation {
                                    duration: 200
                                }
                            }
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                        onClicked: tela.screen.ButtonListBoxItemClick(item.index) // qmllint disable unqualified
                    }
                }
                Column {
                    objectName: "LayoutSemExibicao"
                    anchors.centerIn: parent
                    visible: tela.screen.LbxListaAjuste.vazio
                    spacing: Tema.margemCartao
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "\u2139"
                        font.pixelSize: Tema.fonteSimbolo
                        color: Tema.cinza
                    }
                    Text {
                        text: tela.screen.LbxListaAjuste.textoVazio
                        Accessible.name: text
                        font.pixelSize: Tema.fonteNormal
                        color: Tema.cinzaEscuro
                    }
                }
            }
            BarraNav {
                objectName: "BarraNavListaAjustes"
                Layout.fillWidth: true
                onEsquerda: tela.screen.BarraNavListaAjustessbtnVoltarClick()
            }
        }

        ColumnLayout {
            objectName: "TbiInformacoesAjuste"
            spacing: Tema.margemCartao
            BarraSuperior {
                Layout.fillWidth: true
                titulo: tela.screen.LblTituloInformacoes.text
                color: Tema.laranjaEscuro
                comVoltar: false
                botoes: [{
                        "nome": "ImgBtnEditar",
                        "acao": "Editar",
                        "icone": "\u270E"
                    }, {
                        "nome": "ImgBtnApagar",
                        "acao": "Apagar",
                        "icone": "\u2716"
                    }]
                onBotaoClicado: nome => nome === "ImgBtnEditar" ? tela.screen.ImgBtnEditarClick() : tela.screen.ImgBtnApagarClick()
            }
            CartaoDetalhes {
                objectName: "CardAjuste"
                Valor {
                    rotulo: tela.screen.LblCardTitulo
                    font.bold: true
                    font.pixelSize: Tema.fonteNormal
                }
                Valor {
                    rotulo: tela.screen.LblCardMotivo
                }
                RowLayout {
                    Text {
                        text: "Iniciada às:"
                        font.pixelSize: Tema.fonteSubtitulo
                        color: Tema.cinzaEscuro
                    }
                    Valor {
                        rotulo: tela.screen.LblCardInicio
                    }
                }
                RowLayout {
                    Text {
                        text: "Finalizada às:"
                        font.pixelSize: Tema.fonteSubtitulo
                        color: Tema.cinzaEscuro
                    }
                    Valor {
                        rotulo: tela.screen.LblCardFim
                    }
                }
                RowLayout {
                    Text {
                        text: "Total:"
                        font.pixelSize: Tema.fonteSubtitulo
                        color: Tema.cinzaEscuro
                    }
                    Valor {
                        rotulo: tela.screen.LblCardTotal
                    }
                }
                Valor {
                    rotulo: tela.screen.LblCardItem
                    font.bold: true
                }
                RowLayout {
                    Text {
                        text: "Variação: "
                        font.pixelSize: Tema.fonteSubtitulo
                        color: Tema.cinzaEscuro
                    }
                    Valor {
                        rotulo: tela.screen.LblCardVariacao
                    }
                }
                RowLayout {
                    Text {
                        text: "Cor:"
                        font.pixelSize: Tema.fonteSubtitulo
                        color: Tema.cinzaEscuro
                    }
                    Valor {
                        rotulo: tela.screen.LblCardCor
                    }
                }
                RowLayout {
                    Text {
                        text: "Acabamento:"
                        font.pixelSize: Tema.fonteSubtitulo
                        color: Tema.cinzaEscuro
                    }
                    Valor {
                        rotulo: tela.screen.LblCarAcabamento
                    }
                }
                RowLayout {
                    Text {
                        text: "Fluxo normal"
                        font.pixelSize: Tema.fonteSubtitulo
                        color: Tema.cinzaEscuro
                    }
                    Valor {
                        rotulo: tela.screen.LblCardFluxoNormal
                        font.bold: true
                    }
                }
                RowLayout {
                    visible: tela.screen.LblCardSetorNormal.visible
                    Text {
                        text: "Setor normal: "
                        font.pixelSize: Tema.fonteSubtitulo
                        color: Tema.cinzaEscuro
                    }
                    Valor {
                        rotulo: tela.screen.LblCardSetorNormal
                    }
                }
            }
            CartaoCiclo {
                modelo: tela.screen.CardCiclo
                onAlternar: tela.screen.LblBtnMaisDetalhesCicloClick()
            }
            Item {
                Layout.fillHeight: true
            }
            BarraNav {
                objectName: "BarraNavInformacoes"
                Layout.fillWidth: true
                textoDireita: "Histórico"
                nomeDireita: "BtnHistorico"
                estiloDireita: "azul"
                onEsquerda: tela.screen.BarraNavInformacoessbtnVoltarClick()
                onDireita: tela.screen.BtnHistoricoClick()
            }
        }

        ColumnLayout {
            objectName: "TbiIniciarAjuste"
            spacing: Tema.margem
            BarraSuperior {
                Layout.fillWidth: true
                titulo: "Iniciar um ajuste de máquina"
                color: Tema.laranja
                comVoltar: false
            }
            ColumnLayout {
                Layout.margins: Tema.margem
                spacing: Tema.margem
                CampoCodigo {
                    modelo: tela.screen.CampoMotivoIniciar
                    legenda: "Motivo"
                    Layout.fillWidth: true
                }
                CaixaItem {
                    modelo: tela.screen.ItemIniciarAjuste
                }
            }
            Item {
                Layout.fillHeight: true
            }
            BarraNav {
                objectName: "BarraNavIniciarAjuste"
                Layout.fillWidth: true
                textoEsquerda: "Cancelar"
                textoDireita: "Iniciar Ajuste"
                onEsquerda: tela.screen.BarraNavIniciarAjustesbtnVoltarClick()
                onDireita: tela.screen.BarraNavIniciarAjustesbtnAvancarClick()
            }
        }

        ColumnLayout {
            objectName: "TbiCadastroAjuste"
            spacing: Tema.margemCartao
            BarraSuperior {
                Layout.fillWidth: true
                titulo: "Cadastro de ajuste de máquina"
                color: Tema.cinzaEscuro
                comVoltar: false
            }
            ColumnLayout {
                Layout.margins: Tema.margem
                spacing: Tema.margemCartao
                CampoCodigo {
                    modelo: tela.screen.CampoMotivoCadastro
                    legenda: "Motivo"
                    Layout.fillWidth: true
                }
                CaixaItem {
                    modelo: tela.screen.ItemCadastroAjuste
                }
                Text {
                    text: "Tempo"
                    font.pixelSize: Tema.fonteNormal
                    font.bold: true
                    color: Tema.textoForte
                }
                RowLayout {
                    spacing: Tema.espacoGrande
                    EditorHora {
                        modelo: tela.screen.TmeInicioCadastroAjuste
                        legenda: "Início"
                    }
                    EditorHora {
                        modelo: tela.screen.TmeFimCadastroAjuste
                        legenda: "Fim"
                    }
                }
            }
            Item {
                Layout.fillHeight: true
            }
            BarraNav {
                objectName: "BarraNavegacaoCadastro"
                Layout.fillWidth: true
                textoEsquerda: "Cancelar"
                textoDireita: "Gravar"
                onEsquerda: tela.screen.BarraNavegacaoCadastrosbtnVoltarClick()
                onDireita: tela.screen.BarraNavCadastroAjustesbtnAvancarClick()
            }
        }
    }
}
