import QtQuick
import Varizo
import QtQuick.Controls.Basic
import QtQuick.Templates as T

// Pop-up window of a TRIVadizaEmptyDialog over the whole window; the content goes into "LayoutConteudo".
Item {
    id: dialogo
    required property TRIVadizaEmptyDialog modelo
    default property alias conteudo: layoutConteudo.data
    property int larguraJanela: Tema.larguraJanelaPopup
    property int alturaConteudo: Tema.alturaConteudoPopup
    parent: T.Overlay.overlay
    anchors.fill: parent
    visible: modelo.visible
    z: 500

    Rectangle {
        objectName: "RectangleBackground"
        anchors.fill: parent
        color: Tema.sombra
        MouseArea {
            anchors.fill: parent
            onClicked: dialogo.modelo.RectangleBackgroundClick()
        }
    }
    Rectangle {
        id: janela
        objectName: "RectangleJanela"
        width: Math.min(dialogo.width - 2 * Tema.margem, dialogo.larguraJanela)
        height: barra.height + dialogo.alturaConteudo + botoes.height + 2 * Tema.margem
        anchors.centerIn: parent
        radius: Tema.raio
        color: dialogo.modelo.WindowColor
        MouseArea {
            anchors.fill: parent
        }
        Rectangle {
            id: barra
            objectName: "RectangleBarraSuperior"
            width: parent.width
            height: Tema.alturaBarra
            radius: Tema.raio
            color: dialogo.modelo.BarSettings.FillColor
            border.color: dialogo.modelo.BarSettings.StrokeColor
            Text {
                objectName: "LabelTitulo"
                anchors.centerIn: parent
                text: dialogo.modelo.BarSettings.Text
                Accessible.name: text
                color: dialogo.modelo.BarSettings.FontColor
                font.pixelSize: Tema.fonteNormal
            }
        }
        Item {
            id: layoutConteudo
            objectName: "LayoutConteudo"
            anchors.top: barra.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: Tema.margem
            height: dialogo.alturaConteudo
        }
        Row {
            id: botoes
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            anchors.margins: Tema.margem
            spacing: Tema.margemCartao
            height: Tema.alturaCampo
            Rectangle {
                objectName: "RectangleBotaoCancelar"
                width: Tema.larguraBotaoPopup
                height: Tema.alturaCampo
                radius: Tema.raioCampo
                color: dialogo.modelo.CancelButtonSettings.FillColor
                border.color: dialogo.modelo.CancelButtonSettings.StrokeColor
                TouchButton {
                    objectName: "ButonCancelar"
                    anchors.fill: parent
                    text: dialogo.modelo.CancelButtonSettings.Text
                    corFundo: Tema.transparente
                    corTexto: dialogo.modelo.CancelButtonSettings.FontColor
                    onClicked: dialogo.modelo.ButonCancelarClick()
                }
            }
            Rectangle {
                objectName: "RectangleBotaoOK"
                width: Tema.larguraBotaoPopup
                height: Tema.alturaCampo
                radius: Tema.raioCampo
                color: dialogo.modelo.ConfirmButtonSettings.FillColor
                border.color: dialogo.modelo.ConfirmButtonSettings.StrokeColor
                TouchButton {
                    objectName: "ButtonOK"
                    anchors.fill: parent
                    text: dialogo.modelo.ConfirmButtonSettings.Text
                    corFundo: Tema.transparente
                    corTexto: dialogo.modelo.ConfirmButtonSettings.FontColor
                    onClicked: dialogo.modelo.ButtonOKClick()
                }
            }
        }
    }
}
