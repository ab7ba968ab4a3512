import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varizo
import Varizo.Lookups

// The item picker: planned items, items of other sectors, and the free composition.
ScreenLayout {
    id: tela
    required property TFCons_ItemApontamento screen
    objectName: "TFCons_ItemApontamento"
    readonly property bool varios: tela.screen.BarraNav_PrevistoSelecao.visible

    component BotaoBarra: TouchButton {
        Layout.preferredHeight: Tema.alturaCampo
        Layout.preferredWidth: Tema.larguraBotaoLado
    }

    // A list tab: its search box, the list and its bottom bar.
    component PaginaLista: ColumnLayout {
        id: pagina
        required property TEditModel pesquisa
        required property TDataSetListModel lista
        required property TControlModel barraUnica
        required property TControlModel barraSelecao
        signal itemClicado(int indice)
        signal pesquisaAlterada
        signal voltar
        signal cancelar
        signal aplicar
        spacing: 0
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: Tema.alturaBarraPesquisaCompacta
            color: Tema.fundoAzul
            EditField {
                modelo: pagina.pesquisa
                anchors.fill: parent
                anchors.margins: Tema.espacoMedio
                inputMethodHints: Qt.ImhNoPredictiveText
            }
            Connections {
                target: pagina.pesquisa
                function onTextChanged() {
                    pagina.pesquisaAlterada();
                }
            }
        }
        ListaDataSet {
            modelo: pagina.lista
            alturaItem: Tema.alturaItemLista
            Layout.fillWidth: true
            Layout.fillHeight: true
            onItemClicado: indice => pagina.itemClicado(indice)
        }
        Rectangle {
            objectName: pagina.barraUnica.visible ? pagina.barraUnica.objectName : pagina.barraSelecao.objectName
            Layout.fillWidth: true
            Layout.preferredHeight: Tema.alturaBarraRodape
            color: Tema.fundo
            RowLayout {
                anchors.fill: parent
                anchors.margins: Tema.espaco
                spacing: Tema.margemCartao
                BotaoBarra {
                    objectName: "sbtnVoltar"
                    text: "Voltar"
                    visible: pagina.barraUnica.visible
                    corFundo: Tema.vermelhoAlerta
                    onClicked: pagina.voltar()
                }
                BotaoBarra {
                    objectName: "BtnCancelar"
                    text: "Cancelar"
                    visible: pagina.barraSelecao.visible
                    corFundo: Tema.vermelhoAlerta
                    onClicked: pagina.cancelar()
                }
                Item {
                    Layout.fillWidth: true
                }
                BotaoBarra {
                    objectName: "BtnAplicar"
                    text: "Aplicar"
                    visible: pagina.barraSelecao.visible
                    onClicked: pagina.aplicar()
                }
            }
        }
    }

    component Entrada: ColumnLayout {
        id: entrada
        required property string rotulo
        required property TRIVadizaCustomInput modelo
        Layout.fillWidth: true
        spacing: Tema.espacoPequeno
        Text {
            text: entrada.rotulo
            font.pixelSize: Tema.fontePequena
            color: Tema.textoForte
        }
        RIVadizaCustomInput {
            objectName: entrada.modelo.objectName
            modelo: entrada.modelo
            legenda: entrada.rotulo
            Layout.fillWidth: true
            Layout.preferredHeight: Tema.alturaCampo
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "Toolbar"
            Layout.fillWidth: true
            Layout.preferredHeight: Tema.alturaCabecalhoConsulta
            color: tela.screen.Toolbar.color
            Column {
                anchors.centerIn: parent
                spacing: Tema.espacoPequeno
                Text {
                    objectName: "LblTitulo"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: tela.screen.LblTitulo.text
                    Accessible.name: text
                    color: Tema.branco
                    font.pixelSize: Tema.fonteMarca
                }
                Text {
                    objectName: "LblInformacao"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: tela.screen.LblInformacao.text
                    Accessible.name: text
                    color: Tema.branco
                    font.pixelSize: Tema.fonteItem
                }
            }
            Row {
                objectName: "LayContadorDeItensMarcados"
                visible: tela.screen.LayContadorDeItensMarcados.visible
                anchors.left: parent.left
                anchors.leftMargin: Tema.margem
                anchors.verticalCenter: parent.verticalCenter
                spacing: Tema.espacoCompacto
                Text {
                    objectName: "LblQuantidadeItensMarcados"
                    text: tela.screen.LblQuantidadeItensMarcados.text
                    Accessible.name: text
                    color: Tema.branco
                    font.pixelSize: Tema.fonteTitulo
                    font.bold: true
                }
                Text {
                    objectName: "LblTextoItensMarcados"
                    anchors.baseline: parent.children[0].baseline
                    text: tela.screen.LblTextoItensMarcados.text
                    Accessible.name: text
                    color: Tema.branco
                    font.pixelSize: Tema.fontePequena
                }
            }
            TouchButton {
                objectName: "ImgBtnOpcoes"
                text: tela.screen.ImgBtnOpcoes.text
                visible: tela.screen.ImgBtnOpcoes.visible
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.rightMargin: Tema.espaco
                width: Tema.larguraIcone
                height: Tema.alturaCampo
                corFundo: Tema.transparente
                contentItem: Text {
                    text: "\u22EE"
                    color: Tema.branco
                    font.pixelSize: Tema.fonteDestaque
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: tela.screen.ImgBtnOpcoesClick()
            }
        }

        TabBar {
            id: abas
            objectName: "TabControl"
            Layout.fillWidth: true
            currentIndex: tela.screen.TabControl.tabIndex
            Repeater {
                model: tela.screen.TabControl.tabs
                TabButton {
                    required property int index
                    required property string modelData
                    objectName: ["TabItensPrevistos", "TabItensPrevistosAlternativos", "TabMontarItem"][index]
                    text: modelData
                    Accessible.name: text
                    visible: tela.screen.TabControl.tabVisible[index] // qmllint disable unqualified
                    width: visible && abas ? abas.width / Math.max(1, tela.screen.TabControl.tabVisible.filter(v => v).length) : 0 // qmllint disable unqualified
                    implicitHeight: Tema.alturaCampo
                    font.pixelSize: Tema.fonteSubtitulo
                    onClicked: tela.screen.TabControlChange(index) // qmllint disable unqualified
                }
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tela.screen.TabControl.tabIndex

            PaginaLista {
                objectName: "TabItensPrevistos"
                pesquisa: tela.screen.EdtPesquisaItensPrevistos
                lista: tela.screen.LbxItensPrevistos
                barraUnica: tela.screen.BarraNav_Previstos
                barraSelecao: tela.screen.BarraNav_PrevistoSelecao
                onItemClicado: indice => tela.screen.LbxItensPrevistosItemClick(indice)
                onPesquisaAlterada: tela.screen.EdtPesquisaItensPrevistosChangeTracking()
                onVoltar: tela.screen.BtnVoltarClick()
                onCancelar: tela.screen.BtnCancelarClick()
                onAplicar: tela.screen.BtnAplicarClick()
            }
            PaginaLista {
                objectName: "TabItensPrevistosAlternativos"
                pesquisa: tela.screen.EdtPesquisaItensOutrosSetores
                lista: tela.screen.lbxItensOutrosSetore
                barraUnica: tela.screen.BarraNav_OutrosSetores
                barraSelecao: tela.screen.BarraNav_OutrosSetoresSelecao
                onItemClicado: indice => tela.screen.lbxItensOutrosSetoreItemClick(indice)
                onPesquisaAlterada: tela.screen.EdtPesquisaItensOutrosSetoresChangeTracking()
                onVoltar: tela.screen.BtnVoltarClick()
                onCancelar: tela.screen.BtnCancelarClick()
                onAplicar: tela.screen.BtnAplicarClick()
            }
            ColumnLayout {
                objectName: "TabMontarItem"
                spacing: 0
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.margins: Tema.margemLarga
                    spacing: Tema.espacoFormulario
                    Entrada {
                        rotulo: "Item"
                        modelo: tela.screen.InputItem
                    }
                    Entrada {
                        rotulo: "Variação"
                        modelo: tela.screen.InputVariacao
                    }
                    Entrada {
                        rotulo: "Cor"
                        modelo: tela.screen.InputCor
                    }
                    Entrada {
                        rotulo: "Acabamento"
                        modelo: tela.screen.InputAcabamento
                    }
                    Entrada {
                        rotulo: "Setor de fluxo normal"
                        modelo: tela.screen.InputSetorNormal
                    }
                }
                Item {
                    Layout.fillHeight: true
                }
                Rectangle {
                    objectName: "BarraNav_Montar"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Tema.alturaBarraRodape
                    color: Tema.fundo
                    RowLayout {
                        anchors.fill: parent
                        anchors.margins: Tema.espaco
                        BotaoBarra {
                            objectName: "BtnCancelarMontar"
                            text: "Cancelar"
                            corFundo: Tema.vermelhoAlerta
                            onClicked: tela.screen.BtnCancelarClick()
                        }
                        Item {
                            Layout.fillWidth: true
                        }
                        BotaoBarra {
                            objectName: "BtnAplicarMontar"
                            text: "Aplicar"
                            onClicked: tela.screen.BtnAplicarMontarClick()
                        }
                    }
                }
            }
        }
    }

    // The options window: check or uncheck every item; "Voltar" closes it.
    PainelSobreposto {
        objectName: "RectBkgJanelaOpcoes"
        visible: tela.screen.RectBkgJanelaOpcoes.visible
        titulo: "Opções"
        larguraJanela: Math.min(parent ? parent.width - 2 * Tema.margemLarga : Tema.larguraJanelaOpcoes, Tema.larguraJanelaOpcoes)
        comConfirmar: false
        textoCancelar: "Voltar"
        nomeCancelar: "BtnVoltarOpcoes"
        onCancelar: tela.screen.BtnVoltarOpcoesClick()
        Column {
            width: parent.width
            spacing: Tema.margemCartao
            TouchButton {
                objectName: "BtnMarcarTodos"
                text: "Marcar todo os itens"
                width: parent.width
                onClicked: tela.screen.BtnMarcarTodosClick()
            }
            TouchButton {
                objectName: "BtnDesmarcarTodos"
                text: "Desmarcar itens"
                width: parent.width
                onClicked: tela.screen.BtnDesmarcarTodosClick()
            }
        }
    }
}
