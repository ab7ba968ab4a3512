import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varizo
import Varizo.Screens

// "Ciclos Produtivos": the cycle list (TbiLista) and one cycle's summary (TbiItem).
ScreenLayout {
    id: tela
    required property TFConsultaCiclosProdutivos screen
    objectName: "TFConsultaCiclosProdutivos"

    // One line of a cycle item: its caption and value.
    component Detalhe: Row {
        property string rotulo
        property string valor
        spacing: Tema.espacoCompacto
        Text {
            text: parent.rotulo + ":"
            color: Tema.cinzaEscuro
            font.pixelSize: Tema.fonteLegenda
        }
        Text {
            text: parent.valor
            color: Tema.texto
            font.pixelSize: Tema.fonteLegenda
            font.bold: true
        }
    }

    // One label of the summary: caption above, value below.
    component Informacao: Column {
        required property string rotulo
        required property TLabelModel modelo
        objectName: modelo.objectName
        // Both columns of the summary equally wide.
        Layout.preferredWidth: 1
        spacing: Tema.espacoMinimo
        Text {
            text: parent.rotulo
            color: Tema.cinza
            font.pixelSize: Tema.fonteLegenda
        }
        Text {
            width: parent.width
            text: parent.modelo.text
            Accessible.name: text
            color: Tema.texto
            font.pixelSize: Tema.fonteNormal
            elide: Text.ElideRight
        }
    }

    Item {
        width: tela.width
        height: tela.height

        BarraSuperior {
            id: barra
            objectName: "ToolBar"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            color: Tema.azul
            // Back is in the bottom bars: the menu button holds this corner.
            comVoltar: false
            titulo: tela.screen.LblTitulo.text
        }

        StackLayout {
            objectName: "TabControl"
            anchors.top: barra.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            currentIndex: tela.screen.TabControl.tabIndex

            Item {
                objectName: "TbiLista"

                ListView {
                    id: vista
                    objectName: "LbxCiclos_Itens"
                    anchors.top: parent.top
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: barraNavLista.top
                    visible: !tela.screen.LblMensagem.visible && !tela.screen.LblCarregando.visible
                    clip: true
                    model: tela.screen.LbxCiclos
                    spacing: Tema.espaco
                    topMargin: Tema.espaco
                    bottomMargin: Tema.espaco
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {
                    }
                    Connections {
                        target: tela.screen.LbxCiclos
                        function onScrollRequestChanged() {
                            vista.positionViewAtBeginning();
                        }
                    }
                    delegate: ItemDelegate {
                        id: item
                        required property string textoPrincipal
                        required property var dados
                        required property int tag
                        required property bool carregarMais
                        objectName: carregarMais ? "ItemCarregarMais" : "Item_" + tag
                        x: Tema.espaco
                        width: ListView.view.width - 2 * Tema.espaco
                        height: carregarMais ? Tema.alturaCarregarMais : conteudo.implicitHeight + 2 * Tema.espacoMedio
                        Accessible.name: textoPrincipal
                        Accessible.role: Accessible.ListItem
                        Accessible.onPressAction: clicked()
                        onClicked: tela.screen.LbxCiclosItemClick(tag) // qmllint disable unqualified
                        background: Rectangle {
                            radius: Tema.raio
                            color: item.down ? Tema.azulPalido : Tema.branco
                            border.color: Tema.cinzaClaro
                        }
                        // The item's parts refer to each other by id; building them at once is intended.
                        // qmllint disable deferred-property-id
                        contentItem: Item {
                            // qmllint enable deferred-property-id
                            Text {
                                anchors.centerIn: parent
                                visible: item.carregarMais
                                text: item.textoPrincipal
                                font.pixelSize: Tema.fontePequena
                                color: Tema.azul
                            }
                            Column {
                                id: conteudo
                                visible: !item.carregarMais
                                width: parent.width
                                spacing: Tema.espacoLinhas
                                RowLayout {
                                    width: parent.width
                                    Text {
                                        text: "Ciclo " + (item.dados["ciclo"] || "")
                                        font.pixelSize: Tema.fonteSubtitulo
                                        font.bold: true
                                        color: Tema.texto
                                    }
                                    Item {
                                        Layout.fillWidth: true
                                    }
                                    Text {
                                        text: item.dados["status"] || ""
                                        color: item.dados["status.Color"] || Tema.texto
                                        font.pixelSize: Tema.fontePequena
                                        font.bold: true
                                    }
                                }
                                Detalhe {
                                    rotulo: item.dados["txtSetor"] || "Setor"
                                    valor: item.dados["setor"] || ""
                                }
                                Detalhe {
                                    visible: item.dados["detail_postodetrabalho.visible"] !== "false"
                                    rotulo: "Posto de trabalho"
                                    valor: item.dados["postodetrabalho"] || ""
                                }
                                Detalhe {
                                    rotulo: "Responsável"
                                    valor: item.dados["responsavel"] || ""
                                }
                                Row {
                                    spacing: Tema.margem
                                    Detalhe {
                                        rotulo: "OP"
                                        valor: item.dados["op"] || ""
                                    }
                                    Detalhe {
                                        rotulo: "Turno"
                                        valor: item.dados["turno"] || ""
                                    }
                                    Detalhe {
                                        rotulo: "Sequencial"
                                        valor: item.dados["sequencial"] || ""
                                    }
                                }
                                Row {
                                    spacing: Tema.margem
                                    Detalhe {
                                        rotulo: "Lote"
                                        valor: item.dados["lote"] || ""
                                    }
                                    Detalhe {
                                        rotulo: "Referência"
                                        valor: item.dados["referencia"] || ""
                                    }
                                }
                                Text {
                                    text: (item.dados["data"] || "") + "  " + (item.dados["dia"] || "")
                                    color: Tema.azul
                                    font.pixelSize: Tema.fonteLegenda
                                    font.bold: true
                                }
                            }
                        }
                    }
                }

                Text {
                    objectName: tela.screen.LblCarregando.visible ? "LblCarregando" : "LblMensagem"
                    anchors.centerIn: parent
                    width: parent.width - 2 * Tema.margem
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    visible: tela.screen.LblMensagem.visible || tela.screen.LblCarregando.visible
                    text: tela.screen.LblCarregando.visible ? tela.screen.LblCarregando.text : tela.screen.LblMensagem.text
                    Accessible.name: text
                    color: Tema.textoSecundario
                    font.pixelSize: Tema.fonteNormal
                }

                BarraNav {
                    id: barraNavLista
                    objectName: "BarraNavLista"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    nomeEsquerda: "BtnVoltar"
                    onEsquerda: tela.screen.BtnVoltarClick()
                }
            }

            Item {
                objectName: "TbiItem"

                Flickable {
                    anchors.top: parent.top
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: barraNav.top
                    contentHeight: cartaoResumo.height + btnDesempenho.height + 3 * Tema.margem
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    Rectangle {
                        id: cartaoResumo
                        x: Tema.margem
                        y: Tema.margem
                        width: parent.width - 2 * Tema.margem
                        height: resumo.implicitHeight + 2 * Tema.margem
                        radius: Tema.raio
                        color: Tema.branco
                        border.color: Tema.cinzaClaro
                        GridLayout {
                            id: resumo
                            x: Tema.margem
                            y: Tema.margem
                            width: parent.width - 2 * Tema.margem
                            columns: 2
                            columnSpacing: Tema.margem
                            rowSpacing: Tema.espacoFormulario
                            Informacao {
                                rotulo: "Data de execução"
                                modelo: tela.screen.lblInfoDataExecucao
                                Layout.fillWidth: true
                            }
                            Informacao {
                                rotulo: "Data prevista"
                                modelo: tela.screen.lblInfoDataPrevista
                                Layout.fillWidth: true
                            }
                            Informacao {
                                rotulo: "Sequência"
                                modelo: tela.screen.lblInfoSequencia
                                Layout.fillWidth: true
                            }
                            Informacao {
                                rotulo: "Equipe"
                                modelo: tela.screen.lblInfoEquipe
                                Layout.fillWidth: true
                            }
                            Informacao {
                                rotulo: "Setor"
                                modelo: tela.screen.lblInfoCodSetor
                                Layout.fillWidth: true
                            }
                            Informacao {
                                rotulo: "Descrição"
                                modelo: tela.screen.lblInfoDescsetor
                                Layout.fillWidth: true
                            }
                            Informacao {
                                rotulo: "Ordem de produção"
                                modelo: tela.screen.lblInfoCodOP
                                Layout.fillWidth: true
                            }
                            Informacao {
                                rotulo: "Descrição"
                                modelo: tela.screen.lblInfoDescOP
                                Layout.fillWidth: true
                            }
                            Informacao {
                                rotulo: "Lote"
                                modelo: tela.screen.lblInfoLote
                                Layout.fillWidth: true
                            }
                            Informacao {
                                rotulo: "Referência"
                                modelo: tela.screen.lblInfoReferencia
                                Layout.fillWidth: true
                            }
                            Informacao {
                                rotulo: "Fórmula de rateio"
                                modelo: tela.screen.lblInfoCodFormula
                                Layout.fillWidth: true
                            }
                            Informacao {
                                rotulo: "Descrição"
                                modelo: tela.screen.lblInfoDescFormula
                                Layout.fillWidth: true
                            }
                        }
                    }
                    TouchButton {
                        id: btnDesempenho
                        objectName: "BtnDesempenho"
                        text: "Desempenho"
                        corFundo: Tema.azul
                        x: Tema.margem
                        y: cartaoResumo.y + cartaoResumo.height + Tema.margem
                        width: parent.width - 2 * Tema.margem
                        height: Tema.alturaToque
                        onClicked: tela.screen.BtnDesempenhoClick()
                    }
                }

                BarraNav {
                    id: barraNav
                    objectName: "BarraNavItem"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    nomeEsquerda: "sbtnVoltar"
                    nomeDireita: "BtnAbrir"
                    textoDireita: "Abrir"
                    estiloDireita: "verde"
                    onEsquerda: tela.screen.BtnVoltarClick()
                    onDireita: tela.screen.BtnAbrirClick()
                }
            }
        }
    }
}
