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
        case "produzindo": return Tema.verde
        case "retrabalhando": return Tema.verdeClaro
        case "ajustes": return Tema.laranja
        case "paradasPrevistas": return Tema.vermelho
        case "paradasNaoPrevistas": return Tema.vermelhoClaro
        case "trabalhandoPrevistas": return Tema.azulEscuro
        case "trabalhandoNaoPrevistas": return Tema.azul
        default: return Tema.cinza
        }
    }

    component Secao: Text {
        Layout.fillWidth: true
        Layout.topMargin: 8
        font.pixelSize: Tema.fonteTitulo
        font.bold: true
        color: Tema.texto
        Accessible.name: text
    }
    component Cartao: Rectangle {
        default property alias conteudo: coluna.data
        Layout.fillWidth: true
        Layout.preferredHeight: coluna.implicitHeight + 24
        radius: 6
        color: Tema.branco
        border.color: Tema.cinzaClaro
        ColumnLayout {
            id: coluna
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 6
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
            contentHeight: conteudo.implicitHeight + 24
            clip: true
            ColumnLayout {
                id: conteudo
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 8

                Secao { text: "Tempo do ciclo" }
                Cartao {
                    objectName: "CartaoTempos"
                    Row {
                        objectName: "BarraTempos"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 36
                        Repeater {
                            model: tela.screen.Partes
                            delegate: Rectangle {
                                required property var modelData
                                width: modelData.fracao * parent.width
                                height: 36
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
                            Rectangle { width: 18; height: 18; radius: 3; color: tela.corDaParte(legenda.modelData.nome) } // qmllint disable unqualified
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

                Secao { text: "Contra o padrão" }
                Cartao {
                    objectName: "CartaoPadrao"
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Item { Layout.fillWidth: true }
                        Text { Layout.preferredWidth: 90; text: "Real"; font.pixelSize: Tema.fontePequena; color: Tema.textoSecundario }
                        Text { Layout.preferredWidth: 90; text: "Padrão"; font.pixelSize: Tema.fontePequena; color: Tema.textoSecundario }
                        Text { Layout.preferredWidth: 90; text: "Desvio"; font.pixelSize: Tema.fontePequena; color: Tema.textoSecundario }
                    }
                    Repeater {
                        model: tela.screen.Padroes
                        delegate: RowLayout {
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: 8
                            Text { Layout.fillWidth: true; text: parent.modelData.rotulo; font.pixelSize: Tema.fontePequena; color: Tema.texto; elide: Text.ElideRight }
                            Text { Layout.preferredWidth: 90; text: parent.modelData.real; font.pixelSize: Tema.fontePequena; color: Tema.texto }
                            Text { Layout.preferredWidth: 90; text: parent.modelData.padrao; font.pixelSize: Tema.fontePequena; color: Tema.texto }
                            Text {
                                Layout.preferredWidth: 90
                                text: parent.modelData.desvio
                                Accessible.name: parent.modelData.rotulo + " desvio " + text
                                font.pixelSize: Tema.fontePequena
                                font.bold: true
                                color: parent.modelData.perda ? Tema.vermelhoClaro : Tema.verde
                            }
                        }
                    }
                }

                Secao { text: "Peças por hora" }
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
                            spacing: 2
                            Text { Layout.fillWidth: true; text: item.modelData.rotulo; font.pixelSize: Tema.fontePequena; font.bold: true; color: Tema.texto; elide: Text.ElideRight }
                            Text { text: item.modelData.quantidade; font.pixelSize: Tema.fontePequena; color: Tema.textoSecundario }
                            Repeater {
                                model: [{ rotulo: "Real", valor: item.modelData.real, texto: item.modelData.realTexto, cor: Tema.azul },
                                        { rotulo: "Padrão", valor: item.modelData.padrao, texto: item.modelData.padraoTexto, cor: Tema.cinza }]
                                delegate: RowLayout {
                                    id: barra
                                    required property var modelData
                                    Layout.fillWidth: true
                                    Text { Layout.preferredWidth: 64; text: barra.modelData.rotulo; font.pixelSize: Tema.fontePequena; color: Tema.textoSecundario }
                                    Item {
                                        Layout.fillWidth: true
                                        Layout.preferredHeight: 22
                                        Rectangle {
                                            height: parent.height
                                            width: tela.screen.MaiorPecasPorHora > 0 ? parent.width * barra.modelData.valor / tela.screen.MaiorPecasPorHora : 0 // qmllint disable unqualified
                                            color: barra.modelData.cor
                                        }
                                    }
                                    Text {
                                        Layout.preferredWidth: 110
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

                Secao { text: "OEE" }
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
                            Text { Layout.fillWidth: true; text: parent.modelData.rotulo; font.pixelSize: Tema.fontePequena; color: Tema.textoSecundario }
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
