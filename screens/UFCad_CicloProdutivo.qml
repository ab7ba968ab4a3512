import QtQuick
import QtQuick.Controls.Basic
import Varizo
import Varizo.Screens

// "Novo Ciclo Produtivo": the rows stand where the presenter puts them (tag = top).
ScreenLayout {
    id: tela
    required property TFCad_CicloProdutivo screen
    objectName: "TFCad_CicloProdutivo"
    alturaBarra: 56

    barraSuperior: Rectangle {
        objectName: "ToolBar"
        anchors.fill: parent
        color: tela.screen.ToolBarCor
        Text {
            objectName: "lblTitulo"
            text: tela.screen.lblTitulo
            Accessible.name: text
            color: "white"
            font.pixelSize: 20
            anchors.fill: parent
            anchors.leftMargin: 72
            verticalAlignment: Text.AlignVCenter
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.rightMargin: 4
            spacing: 4
            TouchButton {
                objectName: "BtnCodigoDeBarras"
                text: "|||"
                font.bold: true
                Accessible.name: "Código de barras"
                width: 64
                height: 48
                corFundo: "transparent"
                onClicked: tela.screen.BtnCodigoDeBarrasClick()
            }
            TouchButton {
                objectName: "BtnConfiguracoes"
                text: "\u2699"
                Accessible.name: "Configurações"
                width: 64
                height: 48
                corFundo: "transparent"
                font.pixelSize: 26
                onClicked: tela.screen.BtnConfiguracoesClick()
            }
        }
    }

    component Linha: Item {
        id: linha
        required property QtObject modelo
        property bool comLabel: true
        objectName: modelo.objectName
        x: 16
        y: modelo.tag
        width: parent.width - 32
        height: 105
        visible: modelo.visible
        Text {
            objectName: linha.modelo.Label.objectName
            visible: linha.comLabel
            text: linha.modelo.Label.text
            color: linha.modelo.Label.color
            Accessible.name: text
            font.pixelSize: 17
        }
        Text {
            objectName: linha.modelo.Mensagem.objectName
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 2
            text: linha.modelo.Mensagem.text
            visible: linha.modelo.Mensagem.visible
            color: linha.modelo.Mensagem.color
            Accessible.name: text
            font.pixelSize: 15
        }
    }

    component CampoCodigo: Linha {
        id: campo
        required property QtObject edit
        property string botao: ""
        property string acao: ""
        EditField {
            id: caixa
            modelo: campo.edit
            y: 24
            width: parent.width - (campo.botao !== "" ? 60 : 0)
            Accessible.name: campo.modelo.Label.text
            onActiveFocusChanged: activeFocus ? tela.screen.EventoGenericoEditEnter(campo.edit)
                                              : tela.screen.EventoGenericoEditExit(campo.edit)
            Keys.onReturnPressed: event => event.accepted = tela.screen.EventoGenericoEditKeyDown(campo.edit, 13)
        }
        TouchButton {
            objectName: campo.botao
            visible: campo.botao !== ""
            x: parent.width - 56
            y: 24
            width: 56
            height: 56
            text: "\u2026"
            Accessible.name: "Pesquisar"
            onClicked: tela.screen[campo.acao]()
        }
    }

    component CampoData: Column {
        id: data
        required property QtObject modelo
        required property string rotulo
        spacing: 2
        Text {
            text: data.rotulo
            color: "#999999"
            font.pixelSize: 17
        }
        TextField {
            objectName: data.modelo.objectName
            width: parent.width
            implicitHeight: 56
            font.pixelSize: 20
            inputMask: "99/99/9999"
            text: Qt.formatDate(data.modelo.date, "dd/MM/yyyy")
            Accessible.name: data.rotulo
            onEditingFinished: data.modelo.date = Date.fromLocaleString(Qt.locale(), text, "dd/MM/yyyy")
        }
    }

    Item {
        id: campos
        width: parent.width
        height: Math.max(tela.screen.AlturaCampos, tela.height - tela.alturaBarra - barraNav.height) + barraNav.height

        Linha {
            modelo: tela.screen.LayDatas
            comLabel: false
            Row {
                y: 8
                width: parent.width
                spacing: 16
                CampoData {
                    width: (parent.width - 16) / 2
                    modelo: tela.screen.DteDataDeExecucao
                    rotulo: "Data de execução"
                }
                CampoData {
                    width: (parent.width - 16) / 2
                    modelo: tela.screen.DteDataPrevista
                    rotulo: "Data prevista"
                }
            }
        }
        Linha {
            id: linhaTurno
            modelo: tela.screen.LayTurno
            EditField {
                modelo: tela.screen.EdtTurno
                y: 24
                width: parent.width
                Accessible.name: "Turno"
                onActiveFocusChanged: activeFocus ? tela.screen.EdtTurnoEnter() : tela.screen.EdtTurnoExit()
                Keys.onPressed: event => {
                    if (event.text.length > 0 && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
                        event.accepted = !tela.screen.EdtTurnoKeyDown(event.text, cursorPosition)
                }
            }
        }
        CampoCodigo {
            modelo: tela.screen.LayPostoDeTrabalho
            edit: tela.screen.EdtPostoDetrabalho
            botao: "BtnEditPostoDeTrabalho"
            acao: "BtnEditPostoDeTrabalhoClick"
        }
        CampoCodigo {
            modelo: tela.screen.LaySetorDoPosto
            edit: tela.screen.EdtSetorDoPosto
        }
        CampoCodigo {
            modelo: tela.screen.LaySetorProcesso
            edit: tela.screen.EdtSetorProcesso
            botao: "BtnEditSetorProcesso"
            acao: "BtnEditSetorClick"
        }
        CampoCodigo {
            modelo: tela.screen.LayResponsavel
            edit: tela.screen.EdtResponsavel
            botao: "BtnEditResponsavel"
            acao: "BtnEditResponsavelClick"
        }
        CampoCodigo {
            modelo: tela.screen.LaySequencial
            edit: tela.screen.EdtSequencial
        }
        CampoCodigo {
            modelo: tela.screen.LayEquipe
            edit: tela.screen.EdtEquipe
        }
        CampoCodigo {
            modelo: tela.screen.LayOrdemDeProducao
            edit: tela.screen.EdtOrdemDeProducao
            botao: "BtnEditOrdemDeProducao"
            acao: "BtnEditOrdemDeProducaoClick"
        }
        CampoCodigo {
            modelo: tela.screen.LayLote
            edit: tela.screen.EdtLote
            botao: "BtnEditLote"
            acao: "BtnEditLoteClick"
        }
        CampoCodigo {
            modelo: tela.screen.LayFormula
            edit: tela.screen.EdtFormula
            botao: "BtnFormula"
            acao: "BtnFormulaClick"
        }
    }

    Row {
        id: barraNav
        objectName: "BarraNavegacaoCadParte1"
        parent: tela
        z: 2
        anchors.bottom: parent.bottom
        width: parent.width
        height: 72
        TouchButton {
            objectName: "sbtnVoltar"
            text: "Cancelar"
            width: parent.width / 2
            height: parent.height
            raio: 0
            corFundo: "#CE4B46"
            onClicked: tela.screen.BarraNavegacaoCadParte1sbtnVoltarClick()
        }
        TouchButton {
            objectName: "sbtnAvancar"
            text: "Iniciar ciclo"
            width: parent.width / 2
            height: parent.height
            raio: 0
            corFundo: "#2D9E6F"
            onClicked: tela.screen.BarraNavegacaoCadParte1sbtnAvancarClick()
        }
    }

    // Overlays: a dimmed background with a centred window.
    component Painel: Rectangle {
        id: painel
        required property QtObject modelo
        default property alias conteudo: janela.data
        property alias janela: janela
        property int alturaJanela: 240
        parent: tela
        z: 10
        anchors.fill: parent
        objectName: modelo.objectName
        visible: modelo.visible
        color: "#99000000"
        MouseArea { anchors.fill: parent }
        Rectangle {
            id: janela
            width: Math.min(parent.width - 32, 560)
            height: painel.alturaJanela
            anchors.centerIn: parent
            anchors.verticalCenterOffset: painel.modelo.tag
            radius: 8
            color: "white"
        }
    }

    Painel {
        modelo: tela.screen.LayMensagemDeErro
        alturaJanela: textoErro.height + 120
        Text {
            x: 16
            y: 12
            text: "Atenção"
            font.pixelSize: 22
            font.bold: true
        }
        Text {
            id: textoErro
            objectName: "LblMensagemDeErro"
            x: 16
            y: 48
            width: parent.width - 32
            text: tela.screen.LblMensagemDeErro.text
            Accessible.name: text
            wrapMode: Text.WordWrap
            font.pixelSize: 18
        }
        TouchButton {
            objectName: "LblBtnOKMensagemDeErro"
            text: "OK"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 8
            onClicked: tela.screen.LblBtnOKMensagemDeErroClick()
        }
    }

    Painel {
        modelo: tela.screen.LayLeituraCodBarras
        alturaJanela: 250
        Column {
            x: 16
            y: 12
            width: parent.width - 32
            spacing: 10
            Text {
                text: "Código de barras"
                font.pixelSize: 22
                font.bold: true
            }
            Text {
                width: parent.width
                text: "Execute a leitura do código de barras para preencher os campos do formulário"
                wrapMode: Text.WordWrap
                font.pixelSize: 17
            }
            EditField {
                modelo: tela.screen.EdtCodBarras
                width: parent.width
                Accessible.name: "Código de barras"
                Keys.onReturnPressed: event => event.accepted = tela.screen.EdtCodBarrasKeyDown(13)
            }
        }
        TouchButton {
            objectName: "LblBtnCancelarCodBarras"
            text: "Cancelar"
            corFundo: "#CE4B46"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 8
            onClicked: tela.screen.LblBtnCancelarCodBarrasClick()
        }
    }

    Painel {
        modelo: tela.screen.LayConfiguracoes
        alturaJanela: tela.screen.LayConfigJanela.visible ? 360 : 300
        Column {
            objectName: "LayConfigJanela"
            visible: tela.screen.LayConfigJanela.visible
            x: 16
            y: 12
            width: parent.width - 32
            spacing: 6
            Text {
                text: "Configurações"
                font.pixelSize: 22
                font.bold: true
            }
            Switch {
                objectName: "SwtConfigHabilitarPostoDeTrabalho"
                text: "Habilitar posto de trabalho"
                Accessible.name: text
                implicitHeight: 48
                font.pixelSize: 18
                checked: tela.screen.SwtConfigHabilitarPostoDeTrabalho.checked
                onToggled: {
                    tela.screen.SwtConfigHabilitarPostoDeTrabalho.checked = checked
                    tela.screen.SwtConfigHabilitarPostoDeTrabalhoSwitch()
                }
            }
            Text {
                width: parent.width
                text: "Disponibiliza o campo \"Posto de trabalho\" no cadastro de ciclo produtivo"
                wrapMode: Text.WordWrap
                color: "#616060"
                font.pixelSize: 15
            }
            Column {
                visible: tela.screen.LayConfigRadios.visible
                RadioButton {
                    objectName: "RbtConfigApontarPeloSetorDoPosto"
                    text: "Apontar pelor setor do posto de trabalho"
                    Accessible.name: text
                    implicitHeight: 48
                    font.pixelSize: 17
                    checked: tela.screen.RbtConfigApontarPeloSetorDoPosto.checked
                    onToggled: {
                        tela.screen.RbtConfigApontarPeloSetorDoPosto.checked = checked
                        tela.screen.RbtConfigApontarPorProcessoDoSetor.checked = !checked
                    }
                }
                RadioButton {
                    objectName: "RbtConfigApontarPorProcessoDoSetor"
                    text: "Apontar por um processo do setor"
                    Accessible.name: text
                    implicitHeight: 48
                    font.pixelSize: 17
                    checked: tela.screen.RbtConfigApontarPorProcessoDoSetor.checked
                    onToggled: {
                        tela.screen.RbtConfigApontarPorProcessoDoSetor.checked = checked
                        tela.screen.RbtConfigApontarPeloSetorDoPosto.checked = !checked
                    }
                }
            }
            Column {
                visible: tela.screen.LayConfigChecks.visible
                CheckField {
                    modelo: tela.screen.ChkConfigApontarPorSetor
                    text: "Apontar por setor"
                }
                CheckField {
                    modelo: tela.screen.ChkConfigApontarPorProcesso
                    text: "Apontar por processo"
                }
            }
        }
        Column {
            objectName: "LayConfirConfig"
            visible: tela.screen.LayConfirConfig.visible
            x: 16
            y: 12
            width: parent.width - 32
            spacing: 8
            Text {
                text: "Atenção"
                font.pixelSize: 22
                font.bold: true
            }
            Text {
                width: parent.width
                text: "Você tem certeza que deseja alterar as configurações do cadastro de ciclo?"
                wrapMode: Text.WordWrap
                font.pixelSize: 18
            }
            Text {
                width: parent.width
                text: "A alteração dessas configurações afetará todos os usuários que usarem esse dispositivo! Apesar de poder ser desfeita a qualquer momento durante o cadastro de novos ciclos, essas alterações só devem ser efetuadas em caso de necessidade!"
                wrapMode: Text.WordWrap
                color: "#616060"
                font.pixelSize: 15
            }
        }
        Row {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 8
            spacing: 8
            TouchButton {
                objectName: tela.screen.LayConfigJanela.visible ? "LblConfigBotaoCancelar" : "LblConfirConfigBotaoNao"
                text: tela.screen.LayConfigJanela.visible ? "Cancelar" : "Não"
                corFundo: "#CE4B46"
                onClicked: tela.screen.LayConfigJanela.visible ? tela.screen.LblConfigBotaoCancelarClick()
                                                               : tela.screen.LblConfirConfigBotaoNaoClick()
            }
            TouchButton {
                objectName: tela.screen.LayConfigJanela.visible ? "LblConfigBotaoAplicar" : "LblConfirConfigBotaoSim"
                text: tela.screen.LayConfigJanela.visible ? "Aplicar" : "Sim"
                corFundo: "#2D9E6F"
                onClicked: tela.screen.LayConfigJanela.visible ? tela.screen.LblConfigBotaoAplicarClick()
                                                               : tela.screen.LblConfirConfigBotaoSimClick()
            }
        }
    }
}
