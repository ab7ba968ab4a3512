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
            Layout.preferredHeight: Tema.alturaCabecalho
            color: Tema.azul
            Text {
                objectName: "LblTitulo"
                text: tela.screen.LblTitulo.text
                Accessible.name: text
                color: Tema.branco
                font.pixelSize: Tema.fonteTitulo
                font.bold: true
                anchors.left: parent.left
                anchors.leftMargin: Tema.recuoTituloMenu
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
            spacing: Tema.espaco
            topMargin: Tema.espaco
            bottomMargin: Tema.espaco
            clip: true
            delegate: Rectangle {
                id: cartao
                required property string text
                required property var dados
                objectName: "ItemHistorico"
                width: ListView.view.width - 2 * Tema.espaco
                x: Tema.espaco
                height: Math.max(Tema.alturaToque, colunaCartao.implicitHeight + 2 * Tema.espaco)
                radius: Tema.raio
                color: Tema.branco
                border.color: Tema.cinzaClaro
                Accessible.role: Accessible.ListItem
                Accessible.name: text
                Column {
                    id: colunaCartao
                    x: Tema.margemCartao
                    y: Tema.espaco
                    width: parent.width - 2 * Tema.margemCartao
                    spacing: Tema.espacoPequeno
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
            Layout.margins: Tema.margem
            topPadding: 2 * Tema.margem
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
            Layout.preferredHeight: Tema.alturaCampo
            Layout.margins: Tema.espaco
            onClicked: tela.screen.BtnVoltarClick()
        }
    }
}
