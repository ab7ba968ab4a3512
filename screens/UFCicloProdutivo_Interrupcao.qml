import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varizo
import Varizo.Screens

// The cycle's interruptions: list, details, start and edit pages. The pieces both record screens
// share (cards) are files of this module; the reason field, the bars and the time editor are the kit's.
ScreenLayout {
    id: tela
    required property TFCicloProdutivo_Interrupcao screen
    objectName: "TFCicloProdutivo_Interrupcao"

    StackLayout {
        objectName: "TabControl"
        width: tela.width
        height: tela.height
        currentIndex: tela.screen.TabControl.tabIndex

        ColumnLayout {
            objectName: "TbiListaInterrupcoes"
            spacing: 0
            BarraSuperior {
                Layout.fillWidth: true
                titulo: "Interrupções"
                color: Tema.vermelho
                comVoltar: false
                botoes: [{
                        "nome": "ImgBtnAddItem",
                        "acao": "Adicionar",
                        "icone": "+"
                    }]
                onBotaoClicado: tela.screen.ImgBtnAddItemClick()
            }
            ListView {
                id: lista
                objectName: "LbxInterrupcoes"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: tela.screen.LbxInterrupcoes
                spacing: Tema.espaco
                topMargin: Tema.espaco
                delegate: ItemDelegate {
                    id: item
                    required property int index
                    required property var dados
                    objectName: "ListboxItemStyle_Interrupcao"
                    width: ListView.view.width - 2 * Tema.espaco
                    x: Tema.espaco
                    height: Tema.alturaItemInterrupcao
                    Accessible.name: dados.motivo
                    onClicked: tela.screen.LbxInterrupcoesItemClick(index) // qmllint disable unqualified
                    background: Rectangle {
                        radius: Tema.raio
                        color: item.down ? Tema.fundoVermelho : Tema.branco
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
                            text: item.dados.prevista
                            font.pixelSize: Tema.fontePequena
                            color: item.dados["prevista.Color"]
                        }
                        Text {
                            text: "Início: " + item.dados.inicio + "    Fim: " + item.dados.fim + "    Total: " + item.dados.total
                            font.pixelSize: Tema.fontePequena
                            color: Tema.cinzaEscuro
                        }
                    }
                }
                Column {
                    objectName: "LayoutSemExibicao"
                    anchors.centerIn: parent
                    visible: tela.screen.LbxInterrupcoes.vazio
                    spacing: Tema.margemCartao
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "\u2139"
                        font.pixelSize: Tema.fonteSimbolo
                        color: Tema.cinza
                    }
                    Text {
                        text: tela.screen.LbxInterrupcoes.textoVazio
                        Accessible.name: text
                        font.pixelSize: Tema.fonteNormal
                        color: Tema.cinzaEscuro
                    }
                }
            }
            BarraNav {
                objectName: "BarraNavListaInterrupcoes"
                Layout.fillWidth: true
                onEsquerda: tela.screen.BarraNavListaInterrupcoessbtnVoltarClick()
            }
        }

        ColumnLayout {
            objectName: "TbiInformacoesInterrupcao"
            spacing: Tema.margemCartao
            BarraSuperior {
                Layout.fillWidth: true
                titulo: tela.screen.LblTituloInformacoes.text
                color: Tema.vermelho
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
                objectName: "CardInterrupcao"
                Valor {
                    rotulo: tela.screen.LblCardTitulo
                    font.bold: true
                    font.pixelSize: Tema.fonteNormal
                }
                Valor {
                    rotulo: tela.screen.LblCardMotivo
                }
                Valor {
                    rotulo: tela.screen.LblCardTipo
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
                RowLayout {
                    Text {
                        text: "Prevista:"
                        font.pixelSize: Tema.fonteSubtitulo
                        color: Tema.cinzaEscuro
                    }
                    Valor {
                        rotulo: tela.screen.LblCardPrevista
                        font.bold: true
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
            objectName: "TbiIniciarInterrupcao"
            spacing: Tema.margem
            BarraSuperior {
                Layout.fillWidth: true
                titulo: "Iniciar uma interrupção"
                color: Tema.vermelho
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
                Text {
                    text: "Interrupção prevista ?"
                    font.pixelSize: Tema.fonteSubtitulo
                    color: Tema.cinzaEscuro
                }
                RowLayout {
                    RadioButton {
                        objectName: "RbSimIniciarInterrupcao"
                        text: "Sim"
                        font.pixelSize: Tema.fonteNormal
                        implicitHeight: Tema.alturaCampo
                        checked: tela.screen.RbSimIniciarInterrupcao.checked
                        onClicked: tela.screen.RbPrevistaClick(tela.screen.RbSimIniciarInterrupcao)
                    }
                    RadioButton {
                        objectName: "RbNaoIniciarInterrupcao"
                        text: "Não"
                        font.pixelSize: Tema.fonteNormal
                        implicitHeight: Tema.alturaCampo
                        checked: tela.screen.RbNaoIniciarInterrupcao.checked
                        onClicked: tela.screen.RbPrevistaClick(tela.screen.RbNaoIniciarInterrupcao)
                    }
                }
            }
            Item {
                Layout.fillHeight: true
            }
            BarraNav {
                objectName: "BarraNavIniciarInterrupcao"
                Layout.fillWidth: true
                textoEsquerda: "Cancelar"
                textoDireita: "Iniciar Interrupção"
                onEsquerda: tela.screen.BarraNavIniciarInterrupcaosbtnVoltarClick()
                onDireita: tela.screen.BarraNavIniciarInterrupcaosbtnAvancarClick()
            }
        }

        ColumnLayout {
            objectName: "TbiCadastroInterrupcao"
            spacing: Tema.margem
            BarraSuperior {
                Layout.fillWidth: true
                titulo: "Cadastro de interrupção"
                color: Tema.cinzaEscuro
                comVoltar: false
            }
            ColumnLayout {
                Layout.margins: Tema.margem
                spacing: Tema.margem
                CampoCodigo {
                    modelo: tela.screen.CampoMotivoCadastro
                    legenda: "Motivo"
                    Layout.fillWidth: true
                }
                Text {
                    text: "Interrupção prevista ?"
                    font.pixelSize: Tema.fonteSubtitulo
                    color: Tema.cinzaEscuro
                }
                RowLayout {
                    RadioButton {
                        objectName: "RbSimCadastroInterrupcao"
                        text: "Sim"
                        font.pixelSize: Tema.fonteNormal
                        implicitHeight: Tema.alturaCampo
                        checked: tela.screen.RbSimCadastroInterrupcao.checked
                        onClicked: tela.screen.RbPrevistaClick(tela.screen.RbSimCadastroInterrupcao)
                    }
                    RadioButton {
                        objectName: "RbNaoCadastroInterrupcao"
                        text: "Não"
                        font.pixelSize: Tema.fonteNormal
                        implicitHeight: Tema.alturaCampo
                        checked: tela.screen.RbNaoCadastroInterrupcao.checked
                        onClicked: tela.screen.RbPrevistaClick(tela.screen.RbNaoCadastroInterrupcao)
                    }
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
                        modelo: tela.screen.TmeInicioCadastro
                        legenda: "Início"
                    }
                    EditorHora {
                        modelo: tela.screen.TmeFimCadastro
                        legenda: "Fim"
                    }
                }
            }
            Item {
                Layout.fillHeight: true
            }
            BarraNav {
                objectName: "BarraNavCadastro"
                Layout.fillWidth: true
                textoEsquerda: "Cancelar"
                textoDireita: "Gravar"
                onEsquerda: tela.screen.BarraNavCadastrosbtnVoltarClick()
                onDireita: tela.screen.BarraNavCadastrosbtnAvancarClick()
            }
        }
    }
}
