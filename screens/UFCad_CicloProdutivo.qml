import QtQuick
import QtQuick.Controls.Basic
import Varizo
import Varizo.Screens

// "Novo Ciclo Produtivo": the rows stand where the presenter puts them (tag = top).
ScreenLayout {
    id: tela
    required property TFCad_CicloProdutivo screen
    objectName: "TFCad_CicloProdutivo"
    alturaBarra: Tema.alturaBarra

    barraSuperior: BarraSuperior {
        anchors.fill: parent
        color: tela.screen.ToolBarCor
        titulo: tela.screen.lblTitulo
        // The main window's menu button stands at the left of every bar; "Cancelar" leaves.
        comVoltar: false
        botoes: [{
                "nome": "BtnCodigoDeBarras",
                "acao": "Código de barras",
                "icone": "|||"
            }, {
                "nome": "BtnConfiguracoes",
                "acao": "Configurações",
                "icone": "\u2699"
            }]
        onBotaoClicado: nome => nome === "BtnCodigoDeBarras" ? tela.screen.BtnCodigoDeBarrasClick() : tela.screen.BtnConfiguracoesClick()
    }

    component Linha: Item {
        id: linha
        required property TLinhaDoCadastro modelo
        property bool comLabel: true
        objectName: modelo.objectName
        x: Tema.margem
        y: modelo.tag
        width: parent.width - 2 * Tema.margem
        height: Tema.alturaLinhaCadastro
        visible: modelo.visible
        Text {
            objectName: linha.modelo.Label.objectName
            visible: linha.comLabel
            text: linha.modelo.Label.text
            color: linha.modelo.Label.color
            Accessible.name: text
            font.pixelSize: Tema.fontePequena
        }
        Text {
            objectName: linha.modelo.Mensagem.objectName
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Tema.espacoMinimo
            text: linha.modelo.Mensagem.text
            visible: linha.modelo.Mensagem.visible
            color: linha.modelo.Mensagem.color
            Accessible.name: text
            font.pixelSize: Tema.fonteLegenda
        }
    }

    // A code or number row: the kit's code field over the row's message line.
    component LinhaCodigo: Linha {
        id: linhaCodigo
        required property TCampoCodigo campo
        comLabel: false
        CampoCodigo {
            width: parent.width
            modelo: linhaCodigo.campo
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
                y: Tema.espaco
                width: parent.width
                spacing: Tema.margem
                EditorData {
                    width: (parent.width - Tema.margem) / 2
                    modelo: tela.screen.DteDataDeExecucao
                    legenda: "Data de execução"
                }
                EditorData {
                    width: (parent.width - Tema.margem) / 2
                    modelo: tela.screen.DteDataPrevista
                    legenda: "Data prevista"
                }
            }
        }
        Linha {
            id: linhaTurno
            modelo: tela.screen.LayTurno
            EditField {
                modelo: tela.screen.EdtTurno
                y: Tema.alturaLegenda
                width: parent.width
                Accessible.name: "Turno"
                onActiveFocusChanged: activeFocus ? tela.screen.EdtTurnoEnter() : tela.screen.EdtTurnoExit()
                Keys.onPressed: event => {
                    if (event.text.length > 0 && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
                        event.accepted = !tela.screen.EdtTurnoKeyDown(event.text, cursorPosition);
                }
            }
        }
        LinhaCodigo {
            modelo: tela.screen.LayPostoDeTrabalho
            campo: tela.screen.CampoPostoDeTrabalho
        }
        LinhaCodigo {
            modelo: tela.screen.LaySetorDoPosto
            campo: tela.screen.CampoSetorDoPosto
        }
        LinhaCodigo {
            modelo: tela.screen.LaySetorProcesso
            campo: tela.screen.CampoSetorProcesso
        }
        LinhaCodigo {
            modelo: tela.screen.LayResponsavel
            campo: tela.screen.CampoResponsavel
        }
        LinhaCodigo {
            modelo: tela.screen.LaySequencial
            campo: tela.screen.CampoSequencial
        }
        LinhaCodigo {
            modelo: tela.screen.LayEquipe
            campo: tela.screen.CampoEquipe
        }
        LinhaCodigo {
            modelo: tela.screen.LayOrdemDeProducao
            campo: tela.screen.CampoOrdemDeProducao
        }
        LinhaCodigo {
            modelo: tela.screen.LayLote
            campo: tela.screen.CampoLote
        }
        LinhaCodigo {
            modelo: tela.screen.LayFormula
            campo: tela.screen.CampoFormula
        }
    }

    BarraNav {
        id: barraNav
        objectName: "BarraNavegacaoCadParte1"
        parent: tela
        z: 2
        anchors.bottom: parent.bottom
        width: parent.width
        textoEsquerda: "Cancelar"
        textoDireita: "Iniciar ciclo"
        onEsquerda: tela.screen.BarraNavegacaoCadParte1sbtnVoltarClick()
        onDireita: tela.screen.BarraNavegacaoCadParte1sbtnAvancarClick()
    }

    // The panels over the form, raised above the on-screen keyboard by the kit.
    PainelSobreposto {
        parent: tela
        objectName: tela.screen.LayMensagemDeErro.objectName
        visible: tela.screen.LayMensagemDeErro.visible
        titulo: "Atenção"
        comCancelar: false
        nomeConfirmar: "LblBtnOKMensagemDeErro"
        onConfirmar: tela.screen.LblBtnOKMensagemDeErroClick()
        Text {
            objectName: "LblMensagemDeErro"
            width: parent.width
            text: tela.screen.LblMensagemDeErro.text
            Accessible.name: text
            wrapMode: Text.WordWrap
            color: Tema.texto
            font.pixelSize: Tema.fonteNormal
        }
    }

    PainelSobreposto {
        parent: tela
        objectName: tela.screen.LayLeituraCodBarras.objectName
        visible: tela.screen.LayLeituraCodBarras.visible
        titulo: "Código de barras"
        comConfirmar: false
        nomeCancelar: "LblBtnCancelarCodBarras"
        onCancelar: tela.screen.LblBtnCancelarCodBarrasClick()
        Column {
            width: parent.width
            spacing: Tema.espacoMedio
            Text {
                width: parent.width
                text: "Execute a leitura do código de barras para preencher os campos do formulário"
                Accessible.name: text
                wrapMode: Text.WordWrap
                color: Tema.texto
                font.pixelSize: Tema.fontePequena
            }
            CampoLeitura {
                modelo: tela.screen.EdtCodBarras
                width: parent.width
                segurarFoco: tela.screen.LayLeituraCodBarras.visible
                Accessible.name: "Código de barras"
            }
        }
    }

    PainelSobreposto {
        id: painelConfig
        readonly property bool janela: tela.screen.LayConfigJanela.visible
        parent: tela
        objectName: tela.screen.LayConfiguracoes.objectName
        visible: tela.screen.LayConfiguracoes.visible
        titulo: janela ? "Configurações" : "Atenção"
        textoCancelar: janela ? "Cancelar" : "Não"
        textoConfirmar: janela ? "Aplicar" : "Sim"
        nomeCancelar: janela ? "LblConfigBotaoCancelar" : "LblConfirConfigBotaoNao"
        nomeConfirmar: janela ? "LblConfigBotaoAplicar" : "LblConfirConfigBotaoSim"
        onCancelar: janela ? tela.screen.LblConfigBotaoCancelarClick() : tela.screen.LblConfirConfigBotaoNaoClick()
        onConfirmar: janela ? tela.screen.LblConfigBotaoAplicarClick() : tela.screen.LblConfirConfigBotaoSimClick()
        Column {
            objectName: "LayConfigJanela"
            visible: painelConfig.janela
            width: parent.width
            spacing: Tema.espacoCompacto
            Interruptor {
                objectName: "SwtConfigHabilitarPostoDeTrabalho"
                text: "Habilitar posto de trabalho"
                checked: tela.screen.SwtConfigHabilitarPostoDeTrabalho.checked
                onToggled: {
                    tela.screen.SwtConfigHabilitarPostoDeTrabalho.checked = checked;
                    tela.screen.SwtConfigHabilitarPostoDeTrabalhoSwitch();
                }
            }
            Text {
                width: parent.width
                text: "Disponibiliza o campo \"Posto de trabalho\" no cadastro de ciclo produtivo"
                Accessible.name: text
                wrapMode: Text.WordWrap
                color: Tema.cinzaEscuro
                font.pixelSize: Tema.fontePequena
            }
            GrupoRadio {
                objectName: "LayConfigRadios"
                visible: tela.screen.LayConfigRadios.visible
                opcoes: ["Apontar pelor setor do posto de trabalho", "Apontar por um processo do setor"]
                nomes: ["RbtConfigApontarPeloSetorDoPosto", "RbtConfigApontarPorProcessoDoSetor"]
                indice: tela.screen.RbtConfigApontarPeloSetorDoPosto.checked ? 0 : tela.screen.RbtConfigApontarPorProcessoDoSetor.checked ? 1 : -1
                onEscolhido: i => {
                    tela.screen.RbtConfigApontarPeloSetorDoPosto.checked = i === 0;
                    tela.screen.RbtConfigApontarPorProcessoDoSetor.checked = i === 1;
                }
            }
            Column {
                objectName: "LayConfigChecks"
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
            width: parent.width
            spacing: Tema.espaco
            Text {
                width: parent.width
                text: "Você tem certeza que deseja alterar as configurações do cadastro de ciclo?"
                Accessible.name: text
                wrapMode: Text.WordWrap
                color: Tema.texto
                font.pixelSize: Tema.fonteNormal
            }
            Text {
                width: parent.width
                text: "A alteração dessas configurações afetará todos os usuários que usarem esse dispositivo! Apesar de poder ser desfeita a qualquer momento durante o cadastro de novos ciclos, essas alterações só devem ser efetuadas em caso de necessidade!"
                Accessible.name: text
                wrapMode: Text.WordWrap
                color: Tema.cinzaEscuro
                font.pixelSize: Tema.fontePequena
            }
        }
    }
}
