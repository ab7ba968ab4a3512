import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varizo
import Varizo.Screens

// The cycle's interruptions: list, details, start and edit pages. The pieces both record screens
// share (reason field, cycle card, time editor) are the inline components below; the bars are the kit's.
ScreenLayout {
    id: tela
    required property TFCicloProdutivo_Interrupcao screen
    objectName: "TFCicloProdutivo_Interrupcao"

    component CampoMotivo: ColumnLayout {
        id: campoMotivo
        required property QtObject rotulo
        required property QtObject edit
        signal pesquisar()
        signal entrar()
        signal sair()
        Layout.fillWidth: true
        spacing: 4
        Text {
            objectName: campoMotivo.rotulo.objectName
            text: "Motivo"
            font.pixelSize: 18
            color: campoMotivo.rotulo.color !== "" ? campoMotivo.rotulo.color : "#999999"
        }
        RowLayout {
            Layout.fillWidth: true
            EditField {
                Layout.fillWidth: true
                modelo: campoMotivo.edit
                Accessible.name: "Motivo"
                onActiveFocusChanged: if (activeFocus) campoMotivo.entrar()
            }
            TouchButton {
                objectName: "BtnEdit" + campoMotivo.edit.objectName.substring(3)
                text: "Pesquisar"
                width: 56
                Layout.preferredWidth: 56
                corFundo: "#427CC3"
                contentItem: Text { text: "\u2315"; color: "white"; font.pixelSize: 28; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                onClicked: campoMotivo.pesquisar()
            }
        }
    }
    component Cartao: Rectangle {
        default property alias conteudo: colunaCartao.data
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.preferredHeight: colunaCartao.implicitHeight + 24
        radius: 6
        color: "white"
        border.color: "#D6D6D6"
        clip: true
        ColumnLayout {
            id: colunaCartao
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 4
        }
    }
    component Valor: Text {
        property QtObject rotulo
        objectName: rotulo ? rotulo.objectName : ""
        text: rotulo ? rotulo.text : ""
        visible: !rotulo || rotulo.visible
        color: rotulo && rotulo.color !== "" ? rotulo.color : "#212121"
        font.pixelSize: 18
        Accessible.name: text
        Layout.fillWidth: true
        elide: Text.ElideRight
    }
    component CartaoCiclo: Rectangle {
        id: cartao
        required property QtObject modelo
        signal alternar()
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.preferredHeight: modelo.Altura
        Behavior on Layout.preferredHeight { NumberAnimation { duration: 100; easing.type: Easing.Linear } }
        radius: 6
        color: "white"
        border.color: "#D6D6D6"
        clip: true
        ColumnLayout {
            x: 12
            y: 8
            width: parent.width - 24
            spacing: 2
            Valor { rotulo: cartao.modelo.LblCicloTitulo; font.bold: true; font.pixelSize: 20 }
            Valor { rotulo: cartao.modelo.LblCicloExecucao }
            Valor { rotulo: cartao.modelo.LblCicloSetor }
            Valor { rotulo: cartao.modelo.LblCicloOP }
            Valor { rotulo: cartao.modelo.LblCicloLote }
            Valor { rotulo: cartao.modelo.LblCicloDataPrevista }
            Valor { rotulo: cartao.modelo.LblCicloSequencial }
            Valor { rotulo: cartao.modelo.LblCicloResponsavel }
            Valor { rotulo: cartao.modelo.LblCicloQtdePessoas }
            Valor { rotulo: cartao.modelo.LblCicloFormula }
            Valor { rotulo: cartao.modelo.LblCicloHorarios }
            Valor { rotulo: cartao.modelo.LblCicloTempoTotal }
        }
        TouchButton {
            objectName: "LblBtnMaisDetalhesCiclo"
            text: cartao.modelo.LblBtnMaisDetalhesCiclo.text
            corFundo: "white"
            corTexto: "#427CC3"
            height: 48
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 4
            onClicked: cartao.alternar()
        }
    }

    StackLayout {
        objectName: "TabControl"
        width: tela.width
        height: tela.height
        currentIndex: tela.screen.TabControl.tabIndex

        ColumnLayout {
            objectName: "TbiListaInterrupcoes"
            spacing: 0
            BarraSuperior {
                Layout.fillWidth: true
                titulo: "Interrupções"
                color: "#AA4433"
                comVoltar: false
                botoes: [{ nome: "ImgBtnAddItem", acao: "Adicionar", icone: "+" }]
                onBotaoClicado: tela.screen.ImgBtnAddItemClick()
            }
            ListView {
                id: lista
                objectName: "LbxInterrupcoes"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: tela.screen.LbxInterrupcoes
                spacing: 8
                topMargin: 8
                delegate: ItemDelegate {
                    id: item
                    required property int index
                    required property var dados
                    objectName: "ListboxItemStyle_Interrupcao"
                    width: ListView.view.width - 16
                    x: 8
                    height: 112
                    Accessible.name: dados.motivo
                    onClicked: tela.screen.LbxInterrupcoesItemClick(index)
                    background: Rectangle { radius: 6; color: item.down ? "#F3E3E0" : "white"; border.color: "#D6D6D6" }
                    contentItem: ColumnLayout {
                        spacing: 4
                        Text { text: item.dados.motivo; font.pixelSize: 20; font.bold: true; color: "#212121" }
                        Text { text: item.dados.prevista; font.pixelSize: 17; color: item.dados["prevista.Color"] }
                        Text {
                            text: "Início: " + item.dados.inicio + "    Fim: " + item.dados.fim + "    Total: " + item.dados.total
                            font.pixelSize: 17
                            color: "#616161"
                        }
                    }
                }
                Column {
                    objectName: "LayoutSemExibicao"
                    anchors.centerIn: parent
                    visible: tela.screen.LbxInterrupcoes.vazio
                    spacing: 12
                    Text { anchors.horizontalCenter: parent.horizontalCenter; text: "\u2139"; font.pixelSize: 56; color: "#9E9E9E" }
                    Text { text: tela.screen.LbxInterrupcoes.textoVazio; Accessible.name: text; font.pixelSize: 20; color: "#616161" }
                }
            }
            BarraNav { objectName: "BarraNavListaInterrupcoes"; Layout.fillWidth: true; onEsquerda: tela.screen.BarraNavListaInterrupcoessbtnVoltarClick() }
        }

        ColumnLayout {
            objectName: "TbiInformacoesInterrupcao"
            spacing: 12
            BarraSuperior {
                Layout.fillWidth: true
                titulo: tela.screen.LblTituloInformacoes.text
                color: "#AA4433"
                comVoltar: false
                botoes: [{ nome: "ImgBtnEditar", acao: "Editar", icone: "\u270E" },
                         { nome: "ImgBtnApagar", acao: "Apagar", icone: "\u2716" }]
                onBotaoClicado: (nome) => nome === "ImgBtnEditar" ? tela.screen.ImgBtnEditarClick() : tela.screen.ImgBtnApagarClick()
            }
            Cartao {
                objectName: "CardInterrupcao"
                Valor { rotulo: tela.screen.LblCardTitulo; font.bold: true; font.pixelSize: 20 }
                Valor { rotulo: tela.screen.LblCardMotivo }
                Valor { rotulo: tela.screen.LblCardTipo }
                RowLayout { Text { text: "Iniciada às:"; font.pixelSize: 18; color: "#616161" } Valor { rotulo: tela.screen.LblCardInicio } }
                RowLayout { Text { text: "Finalizada às:"; font.pixelSize: 18; color: "#616161" } Valor { rotulo: tela.screen.LblCardFim } }
                RowLayout { Text { text: "Total:"; font.pixelSize: 18; color: "#616161" } Valor { rotulo: tela.screen.LblCardTotal } }
                RowLayout { Text { text: "Prevista:"; font.pixelSize: 18; color: "#616161" } Valor { rotulo: tela.screen.LblCardPrevista; font.bold: true } }
            }
            CartaoCiclo { modelo: tela.screen.CardCiclo; onAlternar: tela.screen.LblBtnMaisDetalhesCicloClick() }
            Item { Layout.fillHeight: true }
            BarraNav { objectName: "BarraNavInformacoes"; Layout.fillWidth: true; textoDireita: "Histórico"; nomeDireita: "BtnHistorico"; estiloDireita: "azul"; onEsquerda: tela.screen.BarraNavInformacoessbtnVoltarClick(); onDireita: tela.screen.BtnHistoricoClick() }
        }

        ColumnLayout {
            objectName: "TbiIniciarInterrupcao"
            spacing: 16
            BarraSuperior { Layout.fillWidth: true; titulo: "Iniciar uma interrupção"; color: "#AA4433"; comVoltar: false }
            ColumnLayout {
                Layout.margins: 16
                spacing: 16
                CampoMotivo {
                    rotulo: tela.screen.LblMotivoIniciarInterrupcao
                    edit: tela.screen.EdtMotivoIniciarInterrupcao
                    onEntrar: tela.screen.EventoGenericoEditEnter(edit)
                    onPesquisar: tela.screen.BtnEditMotivoIniciarInterrupcaoClick()
                }
                Text { text: "Interrupção prevista ?"; font.pixelSize: 18; color: "#616161" }
                RowLayout {
                    RadioButton { objectName: "RbSimIniciarInterrupcao"; text: "Sim"; font.pixelSize: 20; implicitHeight: 56; checked: tela.screen.RbSimIniciarInterrupcao.checked; onClicked: tela.screen.RbPrevistaClick(tela.screen.RbSimIniciarInterrupcao) }
                    RadioButton { objectName: "RbNaoIniciarInterrupcao"; text: "Não"; font.pixelSize: 20; implicitHeight: 56; checked: tela.screen.RbNaoIniciarInterrupcao.checked; onClicked: tela.screen.RbPrevistaClick(tela.screen.RbNaoIniciarInterrupcao) }
                }
            }
            Item { Layout.fillHeight: true }
            BarraNav {
                objectName: "BarraNavIniciarInterrupcao"
                Layout.fillWidth: true
                textoEsquerda: "Cancelar"
                textoDireita: "Iniciar Interrupção"
                onEsquerda: tela.screen.BarraNavIniciarInterrupcaosbtnVoltarClick()
                onDireita: tela.screen.BarraNavIniciarInterrupcaosbtnAvancarClick()
            }
        }

        ColumnLayout {
            objectName: "TbiCadastroInterrupcao"
            spacing: 16
            BarraSuperior { Layout.fillWidth: true; titulo: "Cadastro de interrupção"; color: "#616060"; comVoltar: false }
            ColumnLayout {
                Layout.margins: 16
                spacing: 16
                CampoMotivo {
                    rotulo: tela.screen.LblMotivoCadastroInterrupcao
                    edit: tela.screen.EdtMotivoCadastroInterrupcao
                    onEntrar: tela.screen.EventoGenericoEditEnter(edit)
                    onPesquisar: tela.screen.BtnEditMotivoCadastroInterrupcaoClick()
                }
                Text { text: "Interrupção prevista ?"; font.pixelSize: 18; color: "#616161" }
                RowLayout {
                    RadioButton { objectName: "RbSimCadastroInterrupcao"; text: "Sim"; font.pixelSize: 20; implicitHeight: 56; checked: tela.screen.RbSimCadastroInterrupcao.checked; onClicked: tela.screen.RbPrevistaClick(tela.screen.RbSimCadastroInterrupcao) }
                    RadioButton { objectName: "RbNaoCadastroInterrupcao"; text: "Não"; font.pixelSize: 20; implicitHeight: 56; checked: tela.screen.RbNaoCadastroInterrupcao.checked; onClicked: tela.screen.RbPrevistaClick(tela.screen.RbNaoCadastroInterrupcao) }
                }
                Text { text: "Tempo"; font.pixelSize: 20; font.bold: true; color: "#424242" }
                RowLayout {
                    spacing: 24
                    EditorHora { modelo: tela.screen.TmeInicioCadastro; legenda: "Início" }
                    EditorHora { modelo: tela.screen.TmeFimCadastro; legenda: "Fim" }
                }
            }
            Item { Layout.fillHeight: true }
            BarraNav {
                objectName: "BarraNavCadastro"
                Layout.fillWidth: true
                textoEsquerda: "Cancelar"
                textoDireita: "Gravar"
                onEsquerda: tela.screen.BarraNavCadastrosbtnVoltarClick()
                onDireita: tela.screen.BarraNavCadastrosbtnAvancarClick()
            }
        }
    }
}
