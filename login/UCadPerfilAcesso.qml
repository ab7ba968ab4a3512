import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varizo
import Varizo.Login

ScreenLayout {
    id: tela
    required property TFCadPerfilAcesso screen
    objectName: "TFCadPerfilAcesso"
    alturaBarra: 56
    barraSuperior: Rectangle {
        objectName: "RectToolbar"
        anchors.fill: parent
        color: tela.screen.ToolBarCor
        border.color: "#E0E0E0"
        TouchButton {
            objectName: "BtnVoltar"
            text: tela.screen.BtnVoltar.text
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 64
            height: 48
            corFundo: "transparent"
            contentItem: Text {
                text: "\u2190"
                color: "#808080"
                font.pixelSize: 30
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: tela.screen.BtnVoltarClick()
        }
        Text {
            objectName: "LblTituloToolbar"
            text: tela.screen.LblTituloToolbar.text
            Accessible.name: text
            anchors.centerIn: parent
            color: tela.screen.LblTituloToolbar.color
            font.pixelSize: 22
        }
        TouchButton {
            objectName: "BtnGravar"
            text: tela.screen.BtnGravar.text
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 100
            height: 48
            corFundo: "transparent"
            corTexto: tela.screen.BtnGravar.color
            font.bold: true
            onClicked: tela.screen.BtnGravarClick()
        }
    }

    component Legenda: Text {
        font.pixelSize: 17
        color: "#505050"
        Accessible.name: text
    }

    ColumnLayout {
        width: Math.min(parent.width - 32, 640)
        x: (parent.width - width) / 2
        height: tela.height - tela.alturaBarra
        spacing: 0

        StackLayout {
            objectName: "TabControl"
            currentIndex: tela.screen.TabControl.tabIndex
            Layout.fillWidth: true
            Layout.fillHeight: true

            ColumnLayout {
                objectName: "TabConexao"
                spacing: 8
                Legenda { text: "Descrição"; Layout.topMargin: 12 }
                EditField { modelo: tela.screen.edtDescricao; Layout.fillWidth: true }
                Legenda { text: "Servidor" }
                EditField { modelo: tela.screen.edtServidor; Layout.fillWidth: true }
                Legenda { text: "Porta" }
                EditField { modelo: tela.screen.EdtPorta; Layout.fillWidth: true }
                CheckField {
                    modelo: tela.screen.CkbTravarEmpresaUnica
                    Layout.fillWidth: true
                    onToggledByUser: tela.screen.CkbTravarEmpresaUnicaChange()
                }
                EditField { modelo: tela.screen.EdtEmpresaUnica; Layout.fillWidth: true }
                Item { Layout.fillHeight: true }
            }
            ColumnLayout {
                objectName: "TabSistema_Apontamento"
                spacing: 8
                CheckField {
                    modelo: tela.screen.CkbSetorUnico
                    Layout.topMargin: 12
                    onToggledByUser: tela.screen.CkbSetorUnicoChange()
                }
                EditField { modelo: tela.screen.EditSetorUnico; Layout.fillWidth: true }
                CheckField {
                    modelo: tela.screen.CkbPostoUnico
                    onToggledByUser: tela.screen.CkbPostoUnicoChange()
                }
                EditField { modelo: tela.screen.EdtPostoUnico; Layout.fillWidth: true }
                Legenda { text: "Filtrar OP por :"; Layout.topMargin: 8 }
                CheckField { modelo: tela.screen.CkbFiltrarOpPorCodigo }
                CheckField { modelo: tela.screen.CkbFiltrarOpPorLote }
                CheckField { modelo: tela.screen.CkbFiltrarOpPorReferencia }
                CheckField {
                    modelo: tela.screen.CkbFiltrarOpPorTurno
                    onToggledByUser: tela.screen.CkbFiltrarOpPorTurnoChange()
                }
                EditField {
                    modelo: tela.screen.edtTurnoOP
                    Layout.fillWidth: true
                    validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                }
                Item { Layout.fillHeight: true }
            }
        }
        TabBar {
            objectName: "TabBarPerfil"
            Layout.fillWidth: true
            currentIndex: tela.screen.TabControl.tabIndex
            TabButton {
                objectName: "TabConexaoBotao"
                text: "Conexão"
                height: 56
                font.pixelSize: 19
                Accessible.name: text
                Accessible.onPressAction: clicked()
                onClicked: tela.screen.TabControl.tabIndex = 0
            }
            TabButton {
                objectName: "TabSistemaBotao"
                text: "Sistema"
                height: 56
                font.pixelSize: 19
                Accessible.name: text
                Accessible.onPressAction: clicked()
                onClicked: tela.screen.TabControl.tabIndex = 1
            }
        }
    }
}
