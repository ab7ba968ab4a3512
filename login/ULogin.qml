import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varizo

ScreenLayout {
    id: tela
    objectName: "TFLogin"
    corFundo: "#303274"

    ColumnLayout {
        width: Math.min(parent.width - 32, 560)
        x: (parent.width - width) / 2
        y: 24
        spacing: 14

        Text {
            objectName: "LblNomeAplicativo"
            text: tela.screen.LblNomeAplicativo.text
            Accessible.name: text
            color: "white"
            font.pixelSize: 34
            font.bold: true
            Layout.alignment: Qt.AlignHCenter
        }
        Text {
            objectName: "LblVersaoAplicativo"
            text: tela.screen.LblVersaoAplicativo.text
            Accessible.name: text
            color: "#C5CAE9"
            font.pixelSize: 18
            Layout.alignment: Qt.AlignHCenter
        }
        ColumnLayout {
            objectName: "LayPerfisConexoes"
            visible: tela.screen.LayPerfisConexoes.visible
            Layout.fillWidth: true
            spacing: 4
            Text {
                text: "Perfil de conexão"
                Accessible.name: text
                color: "white"
                font.pixelSize: 18
            }
            ComboBox {
                objectName: "CbxPerfisConexoes"
                Layout.fillWidth: true
                implicitHeight: 56
                font.pixelSize: 20
                model: tela.screen.CbxPerfisConexoes.items
                currentIndex: tela.screen.CbxPerfisConexoes.itemIndex
                Accessible.name: currentText
                onActivated: (index) => tela.screen.CbxPerfisConexoes.itemIndex = index
            }
        }
        EditField {
            modelo: tela.screen.EdtUsuario
            Layout.fillWidth: true
            Keys.onReturnPressed: (event) => { event.accepted = tela.screen.EdtUsuarioKeyDown(13) }
            Keys.onEnterPressed: (event) => { event.accepted = tela.screen.EdtUsuarioKeyDown(13) }
        }
        EditField {
            modelo: tela.screen.EdtSenha
            Layout.fillWidth: true
            onAccepted: tela.screen.LblBtnEntrarClick()
        }
        CheckField {
            modelo: tela.screen.ChbLembrarSenha
            palette.windowText: "white"
            contentItem: Text {
                text: parent.text
                color: "white"
                font.pixelSize: 19
                leftPadding: 44
                verticalAlignment: Text.AlignVCenter
            }
        }
        TouchButton {
            objectName: "LblBtnEntrar"
            text: tela.screen.LblBtnEntrar.text
            Layout.fillWidth: true
            Layout.preferredHeight: 64
            font.pixelSize: 24
            font.bold: true
            onClicked: tela.screen.LblBtnEntrarClick()
        }
        TouchButton {
            objectName: "LblGerenciarConexoes"
            text: tela.screen.LblGerenciarConexoes.text
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            corFundo: "transparent"
            corTexto: "white"
            font.underline: true
            onClicked: tela.screen.LblGerenciarConexoesClick()
        }
        TouchButton {
            objectName: "LblTelefoneInformacoes"
            text: tela.screen.LblTelefoneInformacoes.text
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredHeight: 48
            corFundo: "transparent"
            corTexto: "#C5CAE9"
            font.pixelSize: 17
            onClicked: tela.screen.LblTelefoneInformacoesClick()
        }
    }
    Item {
        objectName: "LayoutFlutuante"
        visible: tela.screen.LayoutFlutuante.visible
        anchors.fill: parent
        z: 10
    }
}
