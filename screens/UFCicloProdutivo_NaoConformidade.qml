import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varizo
import Varizo.Screens

// The non-conformities of one produced item: list, details and the two-page form.
ScreenLayout {
    id: tela
    required property TFCicloProdutivo_NaoConformidade screen
    objectName: "TFCicloProdutivo_NaoConformidade"

    component Linha: RowLayout {
        id: linha
        property string legenda
        property TLabelModel rotulo
        Layout.fillWidth: true
        visible: rotulo.visible
        Text {
            text: linha.legenda
            font.pixelSize: Tema.fontePequena
            color: Tema.textoSecundario
            Layout.preferredWidth: Tema.larguraLegendaCurta
        }
        Text {
            objectName: linha.rotulo.objectName
            text: linha.rotulo.text
            Accessible.name: text
            font.pixelSize: Tema.fontePequena
            color: Tema.texto
            Layout.fillWidth: true
            elide: Text.ElideRight
        }
    }
    component Painel: Rectangle {
        id: painel
        property string titulo
        default property alias conteudo: colunaPainel.data
        Layout.fillWidth: true
        Layout.leftMargin: Tema.margem
        Layout.rightMargin: Tema.margem
        implicitHeight: colunaPainel.implicitHeight + 2 * Tema.margemCartao
        radius: Tema.raio
        color: Tema.branco
        border.color: Tema.cinzaClaro
        ColumnLayout {
            id: colunaPainel
            x: Tema.margemCartao
            y: Tema.margemCartao
            width: parent.width - 2 * Tema.margemCartao
            Text {
                text: painel.titulo
                Accessible.name: text
                font.pixelSize: Tema.fonteNormal
                font.bold: true
                color: Tema.texto
            }
        }
    }
    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        BarraSuperior {
            Layout.fillWidth: true
            color: Tema.amareloEscuro
            comVoltar: false
            titulo: tela.screen.LblTitulo.text
            subtitulo: tela.screen.LblInformacao.text
        }
        StackLayout {
            objectName: "TabControl"
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tela.screen.TabControl.tabIndex

            ColumnLayout {
                objectName: "TabListNCInformadas"
                spacing: Tema.espaco
                TouchButton {
                    objectName: "btnInformarNaoConformidade"
                    text: "Informar não conformidade"
                    Accessible.name: text
                    Layout.fillWidth: true
                    Layout.margins: Tema.margem
                    onClicked: tela.screen.btnInformarNaoConformidadeClick()
                }
                Text {
                    text: "NÃO CONFORMIDADES INFORMADAS"
                    Accessible.name: text
                    font.pixelSize: Tema.fontePequena
                    font.bold: true
                    color: Tema.textoSecundario
                    Layout.leftMargin: Tema.margem
                }
                ListView {
                    objectName: "lbxNaoConformidades"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    spacing: Tema.espaco
                    model: tela.screen.lbxNaoConformidades
                    delegate: ItemDelegate {
                        id: nc
                        required property int index
                        required property var dados
                        objectName: "ListboxItemStyle_NC"
                        width: ListView.view.width - 2 * Tema.margem
                        x: Tema.margem
                        height: Tema.alturaItemNaoConformidade
                        Accessible.name: dados.motivo
                        onClicked: tela.screen.lbxNaoConformidadesItemClick(index) // qmllint disable unqualified
                        background: Rectangle {
                            radius: Tema.raio
                            color: nc.down ? Tema.cinzaClaro : Tema.branco
                            border.color: Tema.cinzaClaro
                        }
                        contentItem: RowLayout {
                            ColumnLayout {
                                Layout.fillWidth: true
                                Text {
                                    text: nc.dados.motivo
                                    font.pixelSize: Tema.fonteNormal
                                    font.bold: true
                                    color: Tema.texto
                                    elide: Text.ElideRight
                                    Layout.fillWidth: true
                                }
                                Text {
                                    text: nc.dados.acao
                                    font.pixelSize: Tema.fontePequena
                                    color: Tema.textoSecundario
                                }
                            }
                            Text {
                                text: nc.dados.quantidade
                                font.pixelSize: Tema.fonteGrande
                                font.bold: true
                                color: Tema.amareloEscuro
                            }
                        }
                    }
                    Column {
                        objectName: "LayoutSemExibicao"
                        anchors.centerIn: parent
                        visible: tela.screen.lbxNaoConformidades.vazio
                        spacing: Tema.margemCartao
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: "\u2139"
                            font.pixelSize: Tema.fonteSimbolo
                            color: Tema.cinza
                        }
                        Text {
                            text: "Nenhum item para ser exibido"
                            Accessible.name: text
                            font.pixelSize: Tema.fonteNormal
                            color: Tema.textoSecundario
                        }
                    }
                }
                BarraNav {
                    objectName: "BarraNav_ListaNCs"
                    Layout.fillWidth: true
                    onEsquerda: tela.screen.BarraNav_ListaNCsbtnVoltarClick()
                }
            }

            ColumnLayout {
                objectName: "TabInformacoes"
                spacing: Tema.margemCartao
                Item {
                    Layout.preferredHeight: Tema.espacoPequeno
                }
                Painel {
                    titulo: "Informações do item"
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
                    }
                }
                Painel {
                    titulo: "Informações da não conformidade"
                    Linha {
                        legenda: "Ação"
                        rotulo: tela.screen.LblInfoAcao
                    }
                    Linha {
                        legenda: "Qtde"
                        rotulo: tela.screen.LblInfoQtde
                    }
                    Linha {
                        legenda: "Custo unitário"
                        rotulo: tela.screen.LblInfoCusto
                    }
                    Linha {
                        legenda: "Motivo"
                        rotulo: tela.screen.LblInfoMotivo
                    }
                    Linha {
                        legenda: "Setor"
                        rotulo: tela.screen.LblInfoSetor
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
                    objectName: "BarraNav_InfoNaoConf"
                    Layout.fillWidth: true
                    textoDireita: "Editar"
                    onEsquerda: tela.screen.BarraNav_InfoNaoConfsbtnVoltarClick()
                    onDireita: tela.screen.BarraNav_InfoNaoConfsbtnAvancarClick()
                }
            }

            ColumnLayout {
                objectName: "TabcadParte1"
                spacing: Tema.espaco
                Item {
                    Layout.preferredHeight: Tema.espacoPequeno
                }
                CampoCodigo {
                    modelo: tela.screen.CampoMotivo
                    Layout.fillWidth: true
                    Layout.leftMargin: Tema.margem
                    Layout.rightMargin: Tema.margem
                }
                CampoCodigo {
                    modelo: tela.screen.CampoSetor
                    Layout.fillWidth: true
                    Layout.leftMargin: Tema.margem
                    Layout.rightMargin: Tema.margem
                }
                Text {
                    objectName: "LblMsgSetor"
                    visible: tela.screen.LblMsgSetor.visible
                    text: tela.screen.LblMsgSetor.text
                    Accessible.name: text
                    color: Tema.laranja
                    font.pixelSize: Tema.fontePequena
                    Layout.leftMargin: Tema.margem
                }
                Text {
                    text: "Ação"
                    Accessible.name: text
                    font.pixelSize: Tema.fontePequena
                    color: Tema.textoSecundario
                    Layout.leftMargin: Tema.margem
                    Layout.topMargin: Tema.espaco
                }
                Repeater {
                    model: [tela.screen.rdRetrabalhar, tela.screen.rdReaproveitar, tela.screen.rdRefugar]
                    delegate: RadioButton {
                        required property TCheckBoxModel modelData
                        objectName: modelData.objectName
                        text: modelData.text
                        Accessible.name: text
                        checked: modelData.checked
                        implicitHeight: Tema.alturaToque
                        font.pixelSize: Tema.fonteNormal
                        Layout.leftMargin: Tema.margem
                        onClicked: tela.screen.RbAcaoClick(modelData) // qmllint disable unqualified
                    }
                }
                Item {
                    Layout.fillHeight: true
                }
                BarraNav {
                    objectName: "BarraNavegacaoInferior1"
                    Layout.fillWidth: true
                    textoDireita: "Avançar"
                    onEsquerda: tela.screen.BarraNavegacaoInferior1sbtnVoltarClick()
                    onDireita: tela.screen.BarraNavegacaoInferior1sbtnAvancarClick()
                }
            }

            ColumnLayout {
                objectName: "TabCadParte2"
                spacing: Tema.espaco
                Item {
                    Layout.preferredHeight: Tema.espacoPequeno
                }
                Text {
                    text: "Quantidade"
                    Accessible.name: text
                    font.pixelSize: Tema.fontePequena
                    color: Tema.textoSecundario
                    Layout.leftMargin: Tema.margem
                }
                EditField {
                    modelo: tela.screen.EdtQuantidade
                    Accessible.name: "Quantidade"
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    Layout.fillWidth: true
                    Layout.leftMargin: Tema.margem
                    Layout.rightMargin: Tema.margem
                    Keys.onReturnPressed: tela.screen.EventoGenericoEditKeyDown(tela.screen.EdtQuantidade)
                }
                Text {
                    text: "Observações"
                    Accessible.name: text
                    font.pixelSize: Tema.fontePequena
                    color: Tema.textoSecundario
                    Layout.leftMargin: Tema.margem
                }
                EditField {
                    modelo: tela.screen.MemoObs
                    Accessible.name: "Observações"
                    Layout.fillWidth: true
                    Layout.leftMargin: Tema.margem
                    Layout.rightMargin: Tema.margem
                }
                Item {
                    Layout.fillHeight: true
                }
                BarraNav {
                    objectName: "BarraNavegacaoInferior2"
                    Layout.fillWidth: true
                    textoDireita: "Gravar"
                    onEsquerda: tela.screen.BarraNavegacaoInferior2sbtnVoltarClick()
                    onDireita: tela.screen.BarraNavegacaoInferior2sbtnAvancarClick()
                }
            }
        }
    }
}
