import QtQuick
import QtQuick.Layouts
import Varizo

// A code field (TCampoCodigo): its caption, its edit and its search button. Focus, the edit's exit
// and Return go to the model, which turns them into the screen's own handlers.
ColumnLayout {
    id: campo
    required property TCampoCodigo modelo
    // The caption: the label's text, unless the screen's view names the field itself.
    property string legenda: modelo.Rotulo ? modelo.Rotulo.text : ""
    spacing: Tema.espacoPequeno
    Text {
        objectName: campo.modelo.Rotulo ? campo.modelo.Rotulo.objectName : ""
        visible: campo.legenda !== ""
        text: campo.legenda
        Accessible.name: text
        color: campo.modelo.Rotulo && campo.modelo.Rotulo.color !== "" ? campo.modelo.Rotulo.color : Tema.cinza
        font.pixelSize: Tema.fontePequena
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: Tema.espaco
        EditField {
            Layout.fillWidth: true
            modelo: campo.modelo.Edit
            Accessible.name: campo.legenda !== "" ? campo.legenda : campo.modelo.Edit.prompt
            saidaPropria: false
            onEditingFinished: campo.modelo.EdicaoTerminada()
            onActiveFocusChanged: activeFocus ? campo.modelo.FocoEntrou() : campo.modelo.FocoSaiu()
            Keys.onReturnPressed: event => event.accepted = campo.modelo.TeclaConfirmar()
            Keys.onEnterPressed: event => event.accepted = campo.modelo.TeclaConfirmar()
        }
        BotaoIcone {
            objectName: campo.modelo.Botao ? campo.modelo.Botao.objectName : ""
            visible: campo.modelo.Botao !== null && campo.modelo.Botao.visible
            enabled: campo.modelo.Botao !== null && campo.modelo.Botao.enabled
            acao: "Pesquisar"
            icone: "\u2315"
            Layout.preferredWidth: Tema.alturaCampo
            Layout.preferredHeight: Tema.alturaCampo
            corFundo: Tema.azul
            onClicked: campo.modelo.Pesquisar()
        }
    }
}
