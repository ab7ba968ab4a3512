import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varizo
import Varizo.Login

ScreenLayout {
    id: tela
    required property TFCadPerfilAcesso screen
    objectName: "TFCadPerfilAcesso"
    alturaBarra: Tema.alturaBarra
    barraSuperior: BarraSuperior {
        objectName: "RectToolbar"
        anchors.fill: parent
        color: tela.screen.ToolBarCor
        corTexto: tela.screen.LblTituloToolbar.color
        tituloCentralizado: true
        nomeVoltar: "BtnVoltar"
        titulo: tela.screen.LblTituloToolbar.text
        botoes: [{
                "nome": "BtnGravar",
                "acao": tela.screen.BtnGravar.text,
                "icone": "\u2713"
            }]
        onVoltar: tela.screen.BtnVoltarClick()
        onBotaoClicado: tela.screen.BtnGravarClick()
    }

    component Legenda: Text {
        font.pixelSize: Tema.fontePequena
        color: Tema.textoSecundario
        Accessible.name: text
    }

    ColumnLayout {
        width: Math.min(parent.width - 2 * Tema.margem, Tema.larguraFormularioLargo)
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
                spacing: Tema.espaco
                Legenda {
                    text: "Descrição"
                    Layout.topMargin: Tema.margemCartao
                }
                EditField {
                    modelo: tela.screen.edtDescricao
                    Layout.fillWidth: true
                }
                Legenda {
                    text: "Servidor"
                }
                EditField {
                    modelo: tela.screen.edtServidor
                    Layout.fillWidth: true
                }
                Legenda {
                    text: "Porta"
                }
                EditField {
                    modelo: tela.screen.EdtPorta
                    Layout.fillWidth: true
                }
                CheckField {
                    modelo: tela.screen.CkbTravarEmpresaUnica
                    Layout.fillWidth: true
                    onToggledByUser: tela.screen.CkbTravarEmpresaUnicaChange()
                }
                EditField {
                    modelo: tela.screen.EdtEmpresaUnica
                    Layout.fillWidth: true
                }
                Item {
                    Layout.fillHeight: true
                }
            }
            ColumnLayout {
                objectName: "TabSistema_Apontamento"
                spacing: Tema.espaco
                CheckField {
                    modelo: tela.screen.CkbSetorUnico
                    Layout.topMargin: Tema.margemCartao
                    onToggledByUser: tela.screen.CkbSetorUnicoChange()
                }
                EditField {
                    modelo: tela.screen.EditSetorUnico
                    Layout.fillWidth: true
                }
                CheckField {
                    modelo: tela.screen.CkbPostoUnico
                    onToggledByUser: tela.screen.CkbPostoUnicoChange()
                }
                EditField {
                    modelo: tela.screen.EdtPostoUnico
                    Layout.fillWidth: true
                }
                Legenda {
                    text: "Filtrar OP por :"
                    Layout.topMargin: Tema.espaco
                }
                CheckField {
                    modelo: tela.screen.CkbFiltrarOpPorCodigo
                }
                CheckField {
                    modelo: tela.screen.CkbFiltrarOpPorLote
                }
                CheckField {
                    modelo: tela.screen.CkbFiltrarOpPorReferencia
                }
                CheckField {
                    modelo: tela.screen.CkbFiltrarOpPorTurno
                    onToggledByUser: tela.screen.CkbFiltrarOpPorTurnoChange()
                }
                EditField {
                    modelo: tela.screen.edtTurnoOP
                    Layout.fillWidth: true
                    validator: RegularExpressionValidator {
                        regularExpression: /[0-9]*/
                    }
                }
                Item {
                    Layout.fillHeight: true
                }
            }
        }
        TabBar {
            objectName: "TabBarPerfil"
            Layout.fillWidth: true
            currentIndex: tela.screen.TabControl.tabIndex
            TabButton {
                objectName: "TabConexaoBotao"
                text: "Conexão"
                height: Tema.alturaCampo
                font.pixelSize: Tema.fonteNormal
                Accessible.name: text
                Accessible.onPressAction: clicked()
                onClicked: tela.screen.TabControl.tabIndex = 0
            }
            TabButton {
                objectName: "TabSistemaBotao"
                text: "Sistema"
                height: Tema.alturaCampo
                font.pixelSize: Tema.fonteNormal
                Accessible.name: text
                Accessible.onPressAction: clicked()
                onClicked: tela.screen.TabControl.tabIndex = 1
            }
        }
    }
}
