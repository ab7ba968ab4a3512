import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varizo
import Varizo.Screens

// Who changed what: one card per change, newest first.
ScreenLayout {
    id: tela
    required property TFHistorico screen
    objectName: "TFHistorico"

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The shell's menu button sits at the top left, so the title leaves it room and the way back is
        // the button at the bottom (as on the cycle list).
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 64
            color: Tema.azul
            Text {
                objectName: "LblTitulo"
                text: tela.screen.LblTitulo.text
                Accessible.name: text
                color: Tema.branco
                font.pixelSize: Tema.fonteTitulo
                font.bold: true
                anchors.left: parent.left
                anchors.leftMargin: 72
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideRight
            }
        }

        ListView {
            id: lista
            objectName: "LbxHistorico"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !tela.screen.LblMensagem.visible
            model: tela.screen.LbxHistorico
            spacing: 8
            topMargin: 8
            bottomMargin: 8
            clip: true
            delegate: Rectangle {
                id: cartao
                required property string text
                required property var dados
                objectName: "ItemHistorico"
                width: ListView.view.width - 16
                x: 8
                height: Math.max(Tema.alturaToque, colunaCartao.implicitHeight + 16)
                radius: 6
                color: Tema.branco
                border.color: Tema.cinzaClaro
                Accessible.role: Accessible.ListItem
                Accessible.name: text
                Column {
                    id: colunaCartao
                    x: 12
                    y: 8
                    width: parent.width - 24
                    spacing: 4
                    Text {
                        objectName: "Cabecalho"
                        text: cartao.dados.Cabecalho
                        Accessible.name: text
                        width: parent.width
                        font.pixelSize: Tema.fonteSubtitulo
                        font.bold: true
                        color: Tema.textoSecundario
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "Linha"
                        text: cartao.text
                        Accessible.name: text
                        width: parent.width
                        font.pixelSize: Tema.fonteNormal
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
        Text {
            objectName: "LblMensagem"
            visible: tela.screen.LblMensagem.visible
            text: tela.screen.LblMensagem.text
            Accessible.name: text
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 16
            topPadding: 32
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: Tema.fonteBotao
            color: Tema.cinzaEscuro
        }
        TouchButton {
            objectName: "BtnVoltar"
            text: "Voltar"
            Accessible.name: text
            corFundo: Tema.vermelhoClaro
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            Layout.margins: 8
            onClicked: tela.screen.BtnVoltarClick()
        }
    }
}
