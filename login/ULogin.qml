import QtQuick
import QtQuick.Controls.Basic
import Varizo
import Varizo.Login

ScreenLayout {
    id: tela
    required property TFLogin screen
    objectName: "TFLogin"
    corFundo: Tema.azulEscuro

    // Plain positioners: the first screen of the program should not wait for the layouts module.
    Column {
        id: coluna
        width: Math.min(parent.width - 2 * Tema.margem, Tema.larguraFormulario)
        x: (parent.width - width) / 2
        y: Tema.espacoGrande
        spacing: Tema.espacoFormulario

        Text {
            objectName: "LblNomeAplicativo"
            text: tela.screen.LblNomeAplicativo.text
            Accessible.name: text
            color: Tema.branco
            font.pixelSize: Tema.fonteDestaque
            font.bold: true
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Text {
            objectName: "LblVersaoAplicativo"
            text: tela.screen.LblVersaoAplicativo.text
            Accessible.name: text
            color: Tema.azulPalido
            font.pixelSize: Tema.fonteSubtitulo
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Column {
            objectName: "LayPerfisConexoes"
            visible: tela.screen.LayPerfisConexoes.visible
            width: coluna.width
            spacing: Tema.espacoPequeno
            Text {
                text: "Perfil de conexão"
                Accessible.name: text
                color: Tema.branco
                font.pixelSize: Tema.fonteSubtitulo
            }
            // Built only when there is a choice to make: most devices keep a single profile.
            Loader {
                width: coluna.width
                active: tela.screen.LayPerfisConexoes.visible
                sourceComponent: ComboBox {
                    objectName: "CbxPerfisConexoes"
                    implicitHeight: Tema.alturaCampo
                    font.pixelSize: Tema.fonteNormal
                    model: tela.screen.CbxPerfisConexoes.items // qmllint disable unqualified
                    currentIndex: tela.screen.CbxPerfisConexoes.itemIndex // qmllint disable unqualified
                    Accessible.name: currentText
                    onActivated: index => tela.screen.CbxPerfisConexoes.itemIndex = index
                }
            }
        }
        EditField {
            modelo: tela.screen.EdtUsuario
            width: coluna.width
            Keys.onReturnPressed: event => {
                event.accepted = tela.screen.EdtUsuarioKeyDown(13);
            }
            Keys.onEnterPressed: event => {
                event.accepted = tela.screen.EdtUsuarioKeyDown(13);
            }
        }
        EditField {
            modelo: tela.screen.EdtSenha
            width: coluna.width
            onAccepted: tela.screen.LblBtnEntrarClick()
        }
        CheckField {
            id: lembrarSenha
            modelo: tela.screen.ChbLembrarSenha
            palette.windowText: Tema.branco
            contentItem: Text {
                text: lembrarSenha.text
                color: Tema.branco
                font.pixelSize: Tema.fonteNormal
                leftPadding: Tema.recuoTextoMarca
                verticalAlignment: Text.AlignVCenter
            }
        }
        TouchButton {
            objectName: "LblBtnEntrar"
            text: tela.screen.LblBtnEntrar.text
            width: coluna.width
            height: Tema.alturaBotaoGrande
            font.pixelSize: Tema.fonteGrande
            font.bold: true
            onClicked: tela.screen.LblBtnEntrarClick()
        }
        TouchButton {
            objectName: "LblGerenciarConexoes"
            text: tela.screen.LblGerenciarConexoes.text
            width: coluna.width
            height: Tema.alturaCampo
            corFundo: Tema.transparente
            corTexto: Tema.branco
            font.underline: true
            onClicked: tela.screen.LblGerenciarConexoesClick()
        }
        TouchButton {
            objectName: "LblTelefoneInformacoes"
            text: tela.screen.LblTelefoneInformacoes.text
            anchors.horizontalCenter: parent.horizontalCenter
            height: Tema.alturaToque
            corFundo: Tema.transparente
            corTexto: Tema.azulPalido
            font.pixelSize: Tema.fontePequena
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
