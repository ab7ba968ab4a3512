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

    // A code box with its caption and its search button.
    component CampoCodigo: ColumnLayout {
        id: campo
        required property TControlModel layout
        required property TLabelModel rotulo
        required property TEditModel edit
        required property TButtonModel botao
        required property string acao
        required property TFFiltrosCicloProdutivo apresentador
        objectName: layout.objectName
        visible: layout.visible
        spacing: 4
        Text {
            objectName: campo.rotulo.objectName
            text: campo.rotulo.text
            color: campo.rotulo.color
            Accessible.name: text
            font.pixelSize: Tema.fontePequena
        }
        RowLayout {
            spacing: 8
            EditField {
                modelo: campo.edit
                Layout.fillWidth: true
                Accessible.name: campo.rotulo.text
                onActiveFocusChanged: activeFocus ? campo.apresentador.EdtEnter(campo.edit) : campo.apresentador.EdtExit(campo.edit)
                Keys.onReturnPressed: event => event.accepted = campo.apresentador.EdtKeyDown(campo.edit, 13)
                Keys.onEnterPressed: event => event.accepted = campo.apresentador.EdtKeyDown(campo.edit, 13)
            }
            TouchButton {
                objectName: campo.botao.objectName
                enabled: campo.botao.enabled
                text: "Pesquisar"
                Accessible.name: "Pesquisar"
                Layout.preferredWidth: Tema.alturaCampo
                Layout.preferredHeight: Tema.alturaCampo
                implicitWidth: Tema.alturaCampo
                corFundo: Tema.azul
                contentItem: Item {
                    // A magnifying glass.
                    Rectangle {
                        x: 12; y: 10
                        width: 22; height: 22; radius: 11
                        color: "transparent"
                        border.color: Tema.branco
                        border.width: 3
                    }
                    Rectangle {
                        x: 29; y: 30
                        width: 13; height: 4; radius: 2
                        rotation: 45
                        color: Tema.branco
                    }
                }
                onClicked: campo.apresentador[campo.acao]()
            }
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
                spacing: 16

                Rectangle {
                    objectName: "CardInstrucoes"
                    Layout.fillWidth: true
                    Layout.preferredHeight: caixas.implicitHeight + 24
                    radius: Tema.raio
                    color: Tema.branco
                    border.color: Tema.cinzaClaro
                    ColumnLayout {
                        id: caixas
                        x: 12
                        y: 12
                        width: parent.width - 24
                        spacing: 0
                        CheckField { modelo: tela.screen.ChkPostoDeTrabalho; Layout.fillWidth: true }
                        CheckField { modelo: tela.screen.ChkSetor; Layout.fillWidth: true }
                        CheckField { modelo: tela.screen.ChkData; Layout.fillWidth: true }
                        CheckField { modelo: tela.screen.ChkSequencial; Layout.fillWidth: true }
                    }
                }

                CampoCodigo {
                    apresentador: tela.screen
                    Layout.fillWidth: true
                    layout: tela.screen.LayPostoDeTrabalho
                    rotulo: tela.screen.LblPostoDeTrabalho
                    edit: tela.screen.EdtPostoDeTrabalho
                    botao: tela.screen.BtnEditPostoDeTrabalho
                    acao: "BtnEditPostoDeTrabalhoClick"
                }
                CampoCodigo {
                    apresentador: tela.screen
                    Layout.fillWidth: true
                    layout: tela.screen.LaySetor
                    rotulo: tela.screen.LblSetor
                    edit: tela.screen.EdtSetor
                    botao: tela.screen.BtnEditSetor
                    acao: "BtnEditSetorClick"
                }

                ColumnLayout {
                    objectName: "LayData"
                    visible: tela.screen.LayData.visible
                    Layout.fillWidth: true
                    spacing: 4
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
                            const d = Date.fromLocaleString(Qt.locale(), text, "dd/MM/yyyy")
                            if (!isNaN(d.getTime()))
                                tela.screen.DteData.date = d
                        }
                        Connections {
                            target: tela.screen.DteData
                            function onFocusRequested() { data.forceActiveFocus() }
                        }
                    }
                }

                ColumnLayout {
                    objectName: "LaySequencial"
                    visible: tela.screen.LaySequencial.visible
                    Layout.fillWidth: true
                    spacing: 4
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

                Item {
                    // The picture shown while no criterion is checked: a large magnifying glass.
                    objectName: "LaySemFiltro"
                    visible: tela.screen.LaySemFiltro.visible
                    Layout.fillWidth: true
                    Layout.preferredHeight: 220
                    Rectangle {
                        id: lente
                        x: (parent.width - width) / 2 - 20
                        y: 30
                        width: 120; height: 120; radius: 60
                        color: "transparent"
                        border.color: Tema.cinzaClaro
                        border.width: 14
                    }
                    Rectangle {
                        x: lente.x + 100
                        y: lente.y + 136
                        width: 80; height: 20; radius: 10
                        rotation: 45
                        transformOrigin: Item.Left
                        color: Tema.cinzaClaro
                    }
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
