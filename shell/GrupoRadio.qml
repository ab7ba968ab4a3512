import QtQuick
import QtQuick.Controls.Basic
import Varizo

// A radio group: one choice among `opcoes` (texts); `indice` is the chosen one, escolhido(i) the user's.
Column {
    id: grupo
    property var opcoes: []
    property int indice: -1
    // The buttons' control names; unnamed ones are called after the group and their position.
    property var nomes: []
    signal escolhido(int indice)
    spacing: Tema.espacoPequeno
    ButtonGroup {
        id: botoes
    }
    Repeater {
        model: grupo.opcoes
        delegate: RadioButton {
            required property string modelData
            required property int index
            objectName: grupo.nomes[index] ?? grupo.objectName + "_" + index // qmllint disable unqualified
            text: modelData
            checked: index === grupo.indice // qmllint disable unqualified
            ButtonGroup.group: botoes // qmllint disable unqualified
            implicitHeight: Tema.alturaToque
            font.pixelSize: Tema.fonteNormal
            Accessible.name: text
            Accessible.onPressAction: toggle()
            onToggled: if (checked)
                grupo.escolhido(index) // qmllint disable unqualified
        }
    }
}
