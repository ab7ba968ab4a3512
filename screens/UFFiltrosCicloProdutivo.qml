import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varizo
import Varizo.Screens

// "Buscar Ciclo Produtivo": the four criteria, each shown while its box is checked.
ScreenLayout {
    id: tela
    required property TFFiltrosCicloProdutivo screen
    objectName: "TFFiltrosCicloProdutivo"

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
            comVoltar: false
            tituloCentralizado: true
            titulo: "Buscar Ciclo Produtivo"
        }

        Flickable {
            anchors.top: barra.bottom
            anchors.bottom: barraNav.top
            anchors.left: parent.left
            anchors.right: parent.right
            contentHeight: conteudo.implicitHeight + 2 * Tema.margem
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: conteudo
                x: Tema.margem
                y: Tema.margem
                width: parent.width - 2 * Tema.margem
                spacing: Tema.margem

                Rectangle {
                    objectName: "CardInstrucoes"
                    Layout.fillWidth: true
                    Layout.preferredHeight: caixas.implicitHeight + 2 * Tema.margemCartao
                    radius: Tema.raio
                    color: Tema.branco
                    border.color: Tema.cinzaClaro
                    ColumnLayout {
                        id: caixas
                        x: Tema.margemCartao
                        y: Tema.margemCartao
                        width: parent.width - 2 * Tema.margemCartao
                        spacing: 0
                        CheckField {
                            modelo: tela.screen.ChkPostoDeTrabalho
                            Layout.fillWidth: true
                        }
                        CheckField {
                            modelo: tela.screen.ChkSetor
                            Layout.fillWidth: true
                        }
                        CheckField {
                            modelo: tela.screen.ChkData
                            Layout.fillWidth: true
                        }
                        CheckField {
                            modelo: tela.screen.ChkSequencial
                            Layout.fillWidth: true
                        }
                    }
                }

                CampoCodigo {
                    objectName: tela.screen.LayPostoDeTrabalho.objectName
                    visible: tela.screen.LayPostoDeTrabalho.visible
                    Layout.fillWidth: true
                    modelo: tela.screen.CampoPostoDeTrabalho
                }
                CampoCodigo {
                    objectName: tela.screen.LaySetor.objectName
                    visible: tela.screen.LaySetor.visible
                    Layout.fillWidth: true
                    modelo: tela.screen.CampoSetor
                }

                ColumnLayout {
                    objectName: "LayData"
                    visible: tela.screen.LayData.visible
                    Layout.fillWidth: true
                    spacing: Tema.espacoPequeno
                    Text {
                        text: "Data de execução"
                        color: Tema.cinza
                        font.pixelSize: Tema.fontePequena
                    }
                    TextField {
                        id: data
                        objectName: "DteData"
                        Layout.fillWidth: true
                        implicitHeight: Tema.alturaCampo
                        font.pixelSize: Tema.fonteNormal
                        inputMask: "99/99/9999"
                        inputMethodHints: Qt.ImhDigitsOnly
                        text: Qt.formatDate(tela.screen.DteData.date, "dd/MM/yyyy") // qmllint disable type
                        Accessible.name: "Data de execução"
                        onEditingFinished: {
                            const d = Date.fromLocaleString(Qt.locale(), text, "dd/MM/yyyy");
                            if (!isNaN(d.getTime()))
                                tela.screen.DteData.date = d;
                        }
                        Connections {
                            target: tela.screen.DteData
                            function onFocusRequested() {
                                data.forceActiveFocus();
                            }
                        }
                    }
                }

                ColumnLayout {
                    objectName: "LaySequencial"
                    visible: tela.screen.LaySequencial.visible
                    Layout.fillWidth: true
                    spacing: Tema.espacoPequeno
                    Text {
                        text: "Sequencial"
                        color: Tema.cinza
                        font.pixelSize: Tema.fontePequena
                    }
                    EditField {
                        modelo: tela.screen.EdtSequencial
                        Layout.fillWidth: true
                        Accessible.name: "Sequencial"
                    }
                    Text {
                        objectName: "LblMsgErroSequencial"
                        visible: tela.screen.LblMsgErroSequencial.visible
                        text: tela.screen.LblMsgErroSequencial.text
                        color: tela.screen.LblMsgErroSequencial.color
                        Accessible.name: text
                        font.pixelSize: Tema.fontePequena
                    }
                }

                IconeLupa {
                    // The picture shown while no criterion is checked.
                    objectName: "LaySemFiltro"
                    visible: tela.screen.LaySemFiltro.visible
                    Layout.fillWidth: true
                }
            }
        }

        BarraNav {
            id: barraNav
            objectName: "BarraNav"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            nomeEsquerda: "sbtnVoltar"
            nomeDireita: "sbtnBuscar"
            textoDireita: "Buscar"
            estiloDireita: "azul"
            onEsquerda: tela.screen.sbtnVoltarClick()
            onDireita: tela.screen.sbtnBuscarClick()
        }
    }
}
