import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varizo
import Varizo.Screens

ScreenLayout {
    id: tela
    required property TFHome screen
    objectName: "TFHome"

    Paginas {
        objectName: "TabControl1"
        width: parent.width
        height: Math.max(implicitHeight, tela.height)
        indice: tela.screen.TabControl1
        // The page changes as the screen shows (signed in or not): nothing to slide from.
        duracao: 0

        ColumnLayout {
            objectName: "tabPrincipal"
            spacing: Tema.margem
            TouchButton {
                objectName: "SpeedButton2"
                text: "Ciclo"
                Layout.fillWidth: true
                Layout.margins: Tema.espacoGrande
                Layout.preferredHeight: Tema.alturaBotaoPrincipal
                font.pixelSize: Tema.fonteBotao
                onClicked: tela.screen.SpeedButton2Click()
            }
            TouchButton {
                objectName: "SpeedButton1"
                text: "Peça"
                visible: false
                onClicked: tela.screen.SpeedButton1Click()
            }
            Item {
                Layout.fillHeight: true
            }
        }

        ColumnLayout {
            objectName: "tabCiclos"
            spacing: Tema.margemLarga
            BarraSuperior {
                objectName: "ToolBarCiclos"
                Layout.fillWidth: true
                color: Tema.verde
                comVoltar: false
                tituloCentralizado: true
                titulo: "Doz-Evurid  Produção"
            }
            TouchButton {
                objectName: "sbtnCriarNovo"
                text: "Criar novo ciclo"
                Layout.fillWidth: true
                Layout.leftMargin: Tema.espacoGrande
                Layout.rightMargin: Tema.espacoGrande
                Layout.preferredHeight: Tema.alturaBotaoPrincipal
                font.pixelSize: Tema.fonteBotao
                corFundo: Tema.verde
                onClicked: tela.screen.sbtnCriarNovoClick()
            }
            TouchButton {
                objectName: "sbtnAbrirExistente"
                text: "Acessar ciclo"
                Layout.fillWidth: true
                Layout.leftMargin: Tema.espacoGrande
                Layout.rightMargin: Tema.espacoGrande
                Layout.preferredHeight: Tema.alturaBotaoPrincipal
                font.pixelSize: Tema.fonteBotao
                corFundo: Tema.verde
                onClicked: tela.screen.sbtnAbrirExistenteClick()
            }
            TouchButton {
                objectName: "sbtnVoltarMenuPrincipal"
                text: "Voltar para o menu principal"
                visible: false
                Layout.fillWidth: true
                Layout.preferredHeight: Tema.alturaBotaoPrincipal
                font.pixelSize: Tema.fonteBotao
                onClicked: tela.screen.sbtnVoltarMenuPrincipalClick()
            }
            Item {
                Layout.fillHeight: true
            }
        }
    }
}
