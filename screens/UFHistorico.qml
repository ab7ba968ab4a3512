import QtQuick
import QtQuick.Controls.Basic
import Varizo
import Varizo.Screens

// Who changed what: one card per change, newest first.
ScreenLayout {
    id: tela
    required property TFHistorico screen
    objectName: "TFHistorico"
    alturaBarra: Tema.alturaBarra
    barraSuperior: BarraSuperior {
        objectName: "ToolBarHistorico"
        anchors.fill: parent
        color: Tema.azul
        nomeVoltar: "BtnVoltar"
        titulo: tela.screen.LblTitulo.text
        onVoltar: tela.screen.BtnVoltarClick()
    }

    ListView {
        id: lista
        objectName: "LbxHistorico"
        width: parent.width
        height: tela.height - tela.alturaBarra
        visible: !tela.screen.LblMensagem.visible
        model: tela.screen.LbxHistorico
        spacing: 8
        topMargin: 8
        bottomMargin: 8
        clip: true
        delegate: Rectangle {
            id: cartao
            required property string text
            required property var dados
            objectName: "ItemHistorico"
            width: lista.width - 16
            x: 8
            height: Math.max(Tema.alturaToque, colunaCartao.implicitHeight + 16)
            radius: 6
            color: Tema.branco
            border.color: Tema.cinzaClaro
            Accessible.role: Accessible.ListItem
            Accessible.name: text
            Column {
                id: colunaCartao
                x: 12
                y: 8
                width: parent.width - 24
                spacing: 4
                Text {
                    objectName: "Cabecalho"
                    text: cartao.dados.Cabecalho
                    Accessible.name: text
                    width: parent.width
                    font.pixelSize: Tema.fonteSubtitulo
                    font.bold: true
                    color: Tema.textoSecundario
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "Linha"
                    text: cartao.text
                    Accessible.name: text
                    width: parent.width
                    font.pixelSize: Tema.fonteNormal
                    wrapMode: Text.Wrap
                }
            }
        }
    }
    Text {
        objectName: "LblMensagem"
        visible: tela.screen.LblMensagem.visible
        text: tela.screen.LblMensagem.text
        Accessible.name: text
        width: parent.width - 32
        x: 16
        topPadding: 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        font.pixelSize: Tema.fonteBotao
        color: Tema.cinzaEscuro
    }
}
