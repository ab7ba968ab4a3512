import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varizo
import Varizo.Screens

// The running cycle: one page per state, each with its header bar and its large buttons.
ScreenLayout {
    id: tela
    required property TFCicloProdutivo screen
    objectName: "TFCicloProdutivo"

    component BotaoCiclo: TouchButton {
        property string subTitulo
        property string estilo: "ButtonStyle_IconColorAzul"
        Layout.fillWidth: true
        Layout.preferredHeight: Tema.alturaBotaoPrincipal
        Layout.leftMargin: Tema.margemCartao
        Layout.rightMargin: Tema.margemCartao
        font.pixelSize: Tema.fonteMedia
        corFundo: estilo === "ButtonStyle_IconColorVerde" ? Tema.verde : estilo === "ButtonStyle_IconColorVermelho" ? Tema.vermelhoClaro : estilo === "ButtonStyle_IconDetailColorAzul" ? Tema.azulDetalhe : Tema.azul
        Text {
            visible: parent.subTitulo !== ""
            text: parent.subTitulo
            color: Tema.branco
            font.pixelSize: Tema.fonteSubtitulo
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Tema.espaco
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }

    component Pagina: ColumnLayout {
        id: pagina
        required property TTplBarraSuperiorInfoApont barra
        default property alias botoes: lista.data
        property alias rodape: rodape.data
        spacing: 0
        UTplBarraSuperiorInfoApont {
            modelo: pagina.barra
            alturaConteudo: pagina.height
            Layout.fillWidth: true
            Layout.preferredHeight: height
            z: 1
        }
        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: lista.implicitHeight + 2 * Tema.margemCartao
            clip: true
            ColumnLayout {
                id: lista
                width: parent.width
                y: Tema.margemCartao
                spacing: Tema.margemCartao
            }
        }
        Item {
            id: rodape
            Layout.fillWidth: true
            Layout.preferredHeight: childrenRect.height
        }
    }

    StackLayout {
        objectName: "TabControl"
        width: tela.width
        height: tela.height
        currentIndex: tela.screen.TabControl.tabIndex

        Pagina {
            objectName: "TbiIniciado"
            barra: tela.screen.BarraInfoIniciado
            BotaoCiclo {
                objectName: "BtnProducao_Iniciado"
                text: "Produção"
                onClicked: tela.screen.BtnProducao_IniciadoClick()
            }
            BotaoCiclo {
                objectName: "BtnAjusteDeMaquina_Iniciado"
                text: "Ajuste de máquina"
                onClicked: tela.screen.BtnAjusteDeMaquina_IniciadoClick()
            }
            BotaoCiclo {
                objectName: "BtnInterrupcao_Iniciado"
                text: "Interrupção"
                onClicked: tela.screen.BtnInterrupcao_IniciadoClick()
            }
            BotaoCiclo {
                objectName: "BtnDesempenho_Iniciado"
                text: "Desempenho"
                estilo: "ButtonStyle_IconDetailColorAzul"
                onClicked: tela.screen.BtnDesempenhoClick()
            }
            rodape: BotaoCiclo {
                objectName: "BtnFinalizarCiclo_Iniciado"
                text: "Finalizar ciclo"
                estilo: "ButtonStyle_IconColorVermelho"
                width: parent.width - 2 * Tema.margemCartao
                height: Tema.alturaBotaoPrincipal
                x: Tema.margemCartao
                y: -Tema.margemCartao
                onClicked: tela.screen.BtnFinalizarCiclo_IniciadoClick()
            }
        }
        Pagina {
            objectName: "TbiInterrupcao"
            barra: tela.screen.BarraInfoInterrupcao
            BotaoCiclo {
                objectName: "BtnFinalizarInterrupcao_Interrupcao"
                text: "Finalizar interrupção"
                estilo: "ButtonStyle_IconColorVerde"
                onClicked: tela.screen.BtnFinalizarInterrupcao_InterrupcaoClick()
            }
            BotaoCiclo {
                objectName: "BtnProducao_Interrupcao"
                text: "Produção"
                onClicked: tela.screen.BtnProducao_InterrupcaoClick()
            }
            BotaoCiclo {
                objectName: "BtnAjuste_Interrupcao"
                text: "Ajuste de máquina"
                subTitulo: "Finaliza a interrupção atual"
                estilo: "ButtonStyle_IconDetailColorAzul"
                onClicked: tela.screen.BtnAjuste_InterrupcaoClick()
            }
            BotaoCiclo {
                objectName: "BtnInterrupcao_Interrupcao"
                text: "Interrupção"
                subTitulo: "Finaliza a interrupção atual"
                estilo: "ButtonStyle_IconDetailColorAzul"
                onClicked: tela.screen.BtnInterrupcao_InterrupcaoClick()
            }
            BotaoCiclo {
                objectName: "BtnDesempenho_Interrupcao"
                text: "Desempenho"
                estilo: "ButtonStyle_IconDetailColorAzul"
                onClicked: tela.screen.BtnDesempenhoClick()
            }
            rodape: BotaoCiclo {
                objectName: "BtnFinalizarCiclo_Interrupcao"
                text: "Finalizar ciclo"
                estilo: "ButtonStyle_IconColorVermelho"
                width: parent.width - 2 * Tema.margemCartao
                height: Tema.alturaBotaoPrincipal
                x: Tema.margemCartao
                y: -Tema.margemCartao
                onClicked: tela.screen.BtnFinalizarCiclo_InterrupcaoClick()
            }
        }
        Pagina {
            objectName: "TbiAjusteDeMaquina"
            barra: tela.screen.BarraInfoAjuste
            BotaoCiclo {
                objectName: "BtnFinalizarAjuste_Ajuste"
                text: "Finalizar ajuste"
                estilo: "ButtonStyle_IconColorVerde"
                onClicked: tela.screen.BtnFinalizarAjuste_AjusteClick()
            }
            BotaoCiclo {
                objectName: "BtnProducao_Ajuste"
                text: "Produção"
                onClicked: tela.screen.BtnProducao_AjusteClick()
            }
            BotaoCiclo {
                objectName: "BtnAjuste_Ajuste"
                text: "Ajuste de máquina"
                subTitulo: "Finaliza o ajuste de máquina atual"
                estilo: "ButtonStyle_IconDetailColorAzul"
                onClicked: tela.screen.BtnAjuste_AjusteClick()
            }
            BotaoCiclo {
                objectName: "BtnInterrupcao_Ajuste"
                text: "Interrupção"
                subTitulo: "Finaliza o ajuste de máquina atual"
                estilo: "ButtonStyle_IconDetailColorAzul"
                onClicked: tela.screen.BtnInterrupcao_AjusteClick()
            }
            BotaoCiclo {
                objectName: "BtnDesempenho_Ajuste"
                text: "Desempenho"
                estilo: "ButtonStyle_IconDetailColorAzul"
                onClicked: tela.screen.BtnDesempenhoClick()
            }
            rodape: BotaoCiclo {
                objectName: "BtnFinalizarCiclo_Ajuste"
                text: "Finalizar ciclo"
                estilo: "ButtonStyle_IconColorVermelho"
                width: parent.width - 2 * Tema.margemCartao
                height: Tema.alturaBotaoPrincipal
                x: Tema.margemCartao
                y: -Tema.margemCartao
                onClicked: tela.screen.BtnFinalizarCiclo_AjusteClick()
            }
        }
        Pagina {
            objectName: "TbiEdicao"
            barra: tela.screen.BarraInfoEdicao
            BotaoCiclo {
                objectName: "BtnItensProduzidos_Edicao"
                text: "Itens produzidos"
                onClicked: tela.screen.BtnProducao_IniciadoClick()
            }
            BotaoCiclo {
                objectName: "BtnAjustes_Edicao"
                text: "Ajustes de máquina"
                onClicked: tela.screen.BtnAjusteDeMaquina_IniciadoClick()
            }
            BotaoCiclo {
                objectName: "BtnInterrupcoes_Edicao"
                text: "Interrupções"
                onClicked: tela.screen.BtnInterrupcao_IniciadoClick()
            }
            BotaoCiclo {
                objectName: "BtnHistorico_Edicao"
                text: "Histórico"
                onClicked: tela.screen.BtnHistorico_EdicaoClick()
            }
            BotaoCiclo {
                objectName: "BtnDesempenho_Edicao"
                text: "Desempenho"
                estilo: "ButtonStyle_IconDetailColorAzul"
                onClicked: tela.screen.BtnDesempenhoClick()
            }
            rodape: BarraNav {
                objectName: "BarraNavEdicao"
                width: parent.width
                onEsquerda: tela.screen.BarraNavEdicaosbtnVoltarClick()
            }
        }
    }
}
