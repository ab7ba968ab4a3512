import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varizo
import Varizo.Screens

// The cycle list and one cycle's summary.
ScreenLayout {
    id: tela
    required property TFConsultaCiclosProdutivos screen
    objectName: "TFConsultaCiclosProdutivos"

    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 64
        color: Tema.azul
        Text {
            objectName: "lblTitulo"
            text: tela.screen.LblTitulo.text
            Accessible.name: text
            color: "white"
            font.pixelSize: 24
            font.bold: true
            anchors.left: parent.left
            anchors.leftMargin: 72
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    StackLayout {
        objectName: "TabControl"
        Layout.fillWidth: true
        Layout.fillHeight: true
        currentIndex: tela.screen.TabControl.tabIndex

        Item {
            objectName: "TbiLista"
            ListaDataSet {
                anchors.fill: parent
                modelo: tela.screen.LbxCiclos
                alturaItem: 96
                visible: !tela.screen.LblMensagem.visible && !tela.screen.LblCarregando.visible
                onItemClicado: (indice, tag) => tela.screen.LbxCiclosItemClick(tag)
            }
            Text {
                objectName: "LblMensagem"
                anchors.centerIn: parent
                width: parent.width - 32
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                visible: tela.screen.LblMensagem.visible || tela.screen.LblCarregando.visible
                text: tela.screen.LblCarregando.visible ? tela.screen.LblCarregando.text : tela.screen.LblMensagem.text
                Accessible.name: text
                font.pixelSize: 20
            }
        }

        Flickable {
            objectName: "TbiItem"
            contentHeight: resumo.implicitHeight + 32
            clip: true
            GridLayout {
                id: resumo
                x: 16
                y: 16
                width: parent.width - 32
                columns: 2
                rowSpacing: 8
                Repeater {
                    model: [
                        ["Data de execução", tela.screen.lblInfoDataExecucao],
                        ["Data prevista", tela.screen.lblInfoDataPrevista],
                        ["Sequência", tela.screen.lblInfoSequencia],
                        ["Equipe", tela.screen.lblInfoEquipe],
                        ["Setor", tela.screen.lblInfoCodSetor],
                        ["", tela.screen.lblInfoDescsetor],
                        ["OP", tela.screen.lblInfoCodOP],
                        ["", tela.screen.lblInfoDescOP],
                        ["Lote", tela.screen.lblInfoLote],
                        ["Referência", tela.screen.lblInfoReferencia],
                        ["Fórmula", tela.screen.lblInfoCodFormula],
                        ["", tela.screen.lblInfoDescFormula]
                    ]
                    delegate: Text {
                        required property var modelData
                        objectName: modelData[1].objectName
                        Layout.fillWidth: true
                        text: (modelData[0] === "" ? "" : modelData[0] + ": ") + modelData[1].text
                        Accessible.name: modelData[1].text
                        font.pixelSize: 18
                    }
                }
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.preferredHeight: 68
        spacing: 8
        TouchButton {
            objectName: "BtnVoltar"
            text: "Voltar"
            Accessible.name: text
            corFundo: "#D32F2F"
            Layout.preferredHeight: 56
            Layout.fillWidth: true
            onClicked: tela.screen.BtnVoltarClick()
        }
        TouchButton {
            objectName: "BtnAbrir"
            text: "Abrir"
            Accessible.name: text
            visible: tela.screen.TabControl.tabIndex === 1
            corFundo: "#1976D2"
            Layout.preferredHeight: 56
            Layout.fillWidth: true
            onClicked: tela.screen.BtnAbrirClick()
        }
    }
}
