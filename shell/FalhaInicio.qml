import QtQuick
import QtQuick.Window
import Varizo

// Shown alone when start-up fails: the message, then the program ends.
Window {
    id: janela
    required property TCamadaDialogos dialogos
    objectName: "FalhaInicio"
    width: Tema.larguraJanelaFalha
    height: Tema.alturaJanelaFalha
    visible: true
    title: "Varizo"
    color: Tema.azulEscuro
    DialogLayer {
        dialogos: janela.dialogos
    }
}
