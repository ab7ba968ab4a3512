import QtQuick
import Varizo
import QtQuick.Controls.Basic

// Message boxes of the dialog service: one box at a time, above everything, large buttons.
Rectangle {
    id: camada
    required property TCamadaDialogos dialogos
    objectName: "CamadaDialogos"
    anchors.fill: parent
    color: Tema.sombra
    visible: dialogos.Visivel
    z: 1000

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
        onWheel: wheel => {
            wheel.accepted = true;
        }
    }

    Rectangle {
        id: caixa
        objectName: "CaixaDialogo"
        Accessible.role: Accessible.Dialog
        Accessible.name: camada.dialogos.Titulo
        width: Math.min(camada.width - 2 * Tema.margem, Tema.larguraCaixaDialogo)
        height: coluna.implicitHeight + 2 * Tema.margemCaixaDialogo
        anchors.centerIn: parent
        radius: Tema.raioCaixaDialogo
        color: Tema.branco
        border.color: camada.dialogos.Tipo === 1 ? Tema.vermelhoEscuro : Tema.cinzaMedio
        border.width: Tema.borda

        Column {
            id: coluna
            x: Tema.margemCaixaDialogo
            y: Tema.margemCaixaDialogo
            width: caixa.width - 2 * Tema.margemCaixaDialogo
            spacing: Tema.margemLarga
            Text {
                objectName: "LblTituloDialogo"
                width: parent.width
                text: camada.dialogos.Titulo
                Accessible.name: text
                font.pixelSize: Tema.fonteMedia
                font.bold: true
                color: camada.dialogos.Tipo === 1 ? Tema.vermelhoEscuro : Tema.azulEscuro
            }
            Flickable {
                width: parent.width
                height: Math.min(texto.implicitHeight, camada.height * 0.55)
                contentHeight: texto.implicitHeight
                clip: true
                Text {
                    id: texto
                    objectName: "LblMensagemDialogo"
                    width: parent.width
                    text: camada.dialogos.Mensagem
                    Accessible.name: text
                    wrapMode: Text.Wrap
                    font.pixelSize: Tema.fonteTitulo
                    color: Tema.texto
                }
            }
            Row {
                anchors.right: parent.right
                spacing: Tema.margem
                TouchButton {
                    objectName: "BtnNao"
                    visible: camada.dialogos.Confirmacao
                    text: "Não"
                    width: Tema.larguraBotaoDialogo
                    height: Tema.alturaBotaoGrande
                    font.pixelSize: Tema.fonteTitulo
                    corFundo: Tema.cinzaMedio
                    onClicked: camada.dialogos.Responder(TCamadaDialogos.MrNo)
                }
                TouchButton {
                    objectName: "BtnSim"
                    visible: camada.dialogos.Confirmacao
                    text: "Sim"
                    width: Tema.larguraBotaoDialogo
                    height: Tema.alturaBotaoGrande
                    font.pixelSize: Tema.fonteTitulo
                    onClicked: camada.dialogos.Responder(TCamadaDialogos.MrYes)
                }
                TouchButton {
                    objectName: "BtnOK"
                    visible: !camada.dialogos.Confirmacao
                    text: "OK"
                    width: Tema.larguraBotaoDialogo
                    height: Tema.alturaBotaoGrande
                    font.pixelSize: Tema.fonteTitulo
                    corFundo: camada.dialogos.Tipo === 1 ? Tema.vermelhoEscuro : Tema.verdeAplicativo
                    onClicked: camada.dialogos.Responder(TCamadaDialogos.MrOk)
                }
            }
        }
    }
}
