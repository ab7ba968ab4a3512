import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varizo
import Varizo.Screens

// The cycle's performance: the time split as one stacked bar, times against the standard, pieces
// per hour per item as paired bars, and OEE with its three factors. Every bar carries its value.
ScreenLayout {
    id: tela
    required property TFDesempenho screen
    objectName: "TFDesempenho"

    function corDaParte(nome) {
        switch (nome) {
        case "produzindo":
            return Tema.verde;
        case "retrabalhando":
            return Tema.verdeClaro;
        case "ajustes":
            return Tema.laranja;
        case "paradasPrevistas":
            return Tema.vermelho;
        case "paradasNaoPrevistas":
            return Tema.vermelhoClaro;
        case "trabalhandoPrevistas":
            return Tema.azulEscuro;
        case "trabalhandoNaoPrevistas":
            return Tema.azul;
        default:
            return Tema.cinza;
        }
    }

    component Secao: Text {
        Layout.fillWidth: true
        Layout.topMargin: Tema.espaco
        font.pixelSize: Tema.fonteTitulo
        font.bold: true
        color: Tema.texto
        Accessible.name: text
    }
    component Cartao: Rectangle {
        default property alias conteudo: coluna.data
        Layout.fillWidth: true
        Layout.preferredHeight: coluna.implicitHeight + 2 * Tema.margemCartao
        radius: Tema.raio
        color: Tema.branco
        border.color: Tema.cinzaClaro
        ColumnLayout {
            id: coluna
            x: Tema.margemCartao
            y: Tema.margemCartao
            width: parent.width - 2 * Tema.margemCartao
            spacing: Tema.espacoCompacto
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        BarraSuperior {
            objectName: "BarraSuperiorDesempenho"
            Layout.fillWidth: true
            titulo: "Desempenho"
            subtitulo: tela.screen.Titulo
            color: Tema.cinzaVerde
            comVoltar: false
        }
        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: conteudo.implicitHeight + 2 * Tema.margemCartao
            clip: true
            ColumnLayout {
                id: conteudo
                x: Tema.margemCartao
                y: Tema.margemCartao
                width: parent.width - 2 * Tema.margemCartao
                spacing: Tema.espaco

                Secao {
                    text: "Tempo do ciclo"
                }
                Cartao {
                    objectName: "CartaoTempos"
                    Row {
                        objectName: "BarraTempos"
                        Layout.fillWidth: true
                        Layout.preferredHeight: Tema.alturaBarraTempos
                        Repeater {
                            model: tela.screen.Partes
                            delegate: Rectangle {
                                required property var modelData
                                width: modelData.fracao * parent.width
                                height: Tema.alturaBarraTempos
                                color: tela.corDaParte(modelData.nome) // qmllint disable unqualified
                            }
                        }
                    }
                    Repeater {
                        model: tela.screen.Partes
                        delegate: RowLayout {
                            id: legenda
                            required property var modelData
                            Layout.fillWidth: true
                            Rectangle {
                                width: Tema.ladoAmostraCor
                                height: Tema.ladoAmostraCor
                                radius: Tema.raioPequeno
                                color: tela.corDaParte(legenda.modelData.nome) // qmllint disable unqualified
                            }
                            Text {
                                Layout.fillWidth: true
                                text: parent.modelData.rotulo
                                font.pixelSize: Tema.fontePequena
                                color: Tema.textoSecundario
                                elide: Text.ElideRight
                            }
                            Text {
                                text: parent.modelData.tempo + "   " + parent.modelData.percentual
                                Accessible.name: parent.modelData.rotulo + " " + text
                                font.pixelSize: Tema.fontePequena
                                font.bold: true
                                color: Tema.texto
                            }
                        }
                    }
                }

                Secao {
                    text: "Contra o padrão"
                }
                Cartao {
                    objectName: "CartaoPadrao"
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Tema.espaco
                        Item {
                            Layout.fillWidth: true
                        }
                        Text {
                            Layout.preferredWidth: Tema.larguraColunaNumero
                            text: "Real"
                            font.pixelSize: Tema.fontePequena
                            color: Tema.textoSecundario
                        }
                        Text {
                            Layout.preferredWidth: Tema.larguraColunaNumero
                            text: "Padrão"
                            font.pixelSize: Tema.fontePequena
                            color: Tema.textoSecundario
                        }
                        Text {
                            Layout.preferredWidth: Tema.larguraColunaNumero
                            text: "Desvio"
                            font.pixelSize: Tema.fontePequena
                            color: Tema.textoSecundario
                        }
                    }
                    Repeater {
                        model: tela.screen.Padroes
                        delegate: RowLayout {
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: Tema.espaco
                            Text {
                                Layout.fillWidth: true
                                text: parent.modelData.rotulo
                                font.pixelSize: Tema.fontePequena
                                color: Tema.texto
                                elide: Text.ElideRight
                            }
                            Text {
                                Layout.preferredWidth: Tema.larguraColunaNumero
                                text: parent.modelData.real
                                font.pixelSize: Tema.fontePequena
                                color: Tema.texto
                            }
                            Text {
                                Layout.preferredWidth: Tema.larguraColunaNumero
                                text: parent.modelData.padrao
                                font.pixelSize: Tema.fontePequena
                                color: Tema.texto
                            }
                            Text {
                                Layout.preferredWidth: Tema.larguraColunaNumero
                                text: parent.modelData.desvio
                                Accessible.name: parent.modelData.rotulo + " desvio " + text
                                font.pixelSize: Tema.fontePequena
                                font.bold: true
                                color: parent.modelData.perda ? Tema.vermelhoClaro : Tema.verde
                            }
                        }
                    }
                }

                Secao {
                    text: "Peças por hora"
                }
                Cartao {
                    objectName: "CartaoItens"
                    Text {
                        visible: tela.screen.Itens.length === 0
                        text: "Nenhum item produzido"
                        Accessible.name: text
                        font.pixelSize: Tema.fontePequena
                        color: Tema.textoSecundario
                    }
                    Repeater {
                        model: tela.screen.Itens
                        delegate: ColumnLayout {
                            id: item
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: Tema.espacoMinimo
                            Text {
                                Layout.fillWidth: true
                                text: item.modelData.rotulo
                                font.pixelSize: Tema.fontePequena
                                font.bold: true
                                color: Tema.texto
                                elide: Text.ElideRight
                            }
                            Text {
                                text: item.modelData.quantidade
                                font.pixelSize: Tema.fontePequena
                                color: Tema.textoSecundario
                            }
                            Repeater {
                                model: [{
                                        "rotulo": "Real",
                                        "valor": item.modelData.real,
                                        "texto": item.modelData.realTexto,
                                        "cor": Tema.azul
                                    }, {
                                        "rotulo": "Padrão",
                                        "valor": item.modelData.padrao,
                                        "texto": item.modelData.padraoTexto,
                                        "cor": Tema.cinza
                                    }]
                                delegate: RowLayout {
                                    id: barra
                                    required property var modelData
                                    Layout.fillWidth: true
                                    Text {
                                        Layout.preferredWidth: Tema.larguraRotuloBarra
                                        text: barra.modelData.rotulo
                                        font.pixelSize: Tema.fontePequena
                                        color: Tema.textoSecundario
                                    }
                                    Item {
                                        Layout.fillWidth: true
                                        Layout.preferredHeight: Tema.alturaBarraGrafico
                                        Rectangle {
                                            height: parent.height
                                            width: tela.screen.MaiorPecasPorHora > 0 ? parent.width * barra.modelData.valor / tela.screen.MaiorPecasPorHora : 0 // qmllint disable unqualified
                                            color: barra.modelData.cor
                                        }
                                    }
                                    Text {
                                        Layout.preferredWidth: Tema.larguraValorBarra
                                        text: barra.modelData.texto
                                        Accessible.name: item.modelData.rotulo + " " + barra.modelData.rotulo + " " + text // qmllint disable unqualified
                                        font.pixelSize: Tema.fontePequena
                                        color: Tema.texto
                                    }
                                }
                            }
                        }
                    }
                }

                Secao {
                    text: "OEE"
                }
                Cartao {
                    objectName: "CartaoOEE"
                    Text {
                        objectName: "LblOEE"
                        text: tela.screen.TextoOEE
                        Accessible.name: "OEE " + text
                        font.pixelSize: Tema.fonteNumero
                        font.bold: true
                        color: Tema.texto
                    }
                    Repeater {
                        model: tela.screen.Fatores
                        delegate: RowLayout {
                            required property var modelData
                            Layout.fillWidth: true
                            Text {
                                Layout.fillWidth: true
                                text: parent.modelData.rotulo
                                font.pixelSize: Tema.fontePequena
                                color: Tema.textoSecundario
                            }
                            Text {
                                text: parent.modelData.valor
                                Accessible.name: parent.modelData.rotulo + " " + text
                                font.pixelSize: Tema.fontePequena
                                font.bold: true
                                color: Tema.texto
                            }
                        }
                    }
                }
            }
        }
        BarraNav {
            objectName: "BarraNavDesempenho"
            Layout.fillWidth: true
            onEsquerda: tela.screen.BtnVoltarClick()
        }
    }
}
