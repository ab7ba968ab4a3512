import QtQuick
import QtQuick.Layouts
import Varizo
import Varizo.Screens

// The cycle's card on the interruption and adjustment details pages: collapsed to its first
// lines until "MOSTRAR DETALHES" is tapped.
Rectangle {
    id: cartao
    required property TCartaoCiclo modelo
    signal alternar
    Layout.fillWidth: true
    Layout.leftMargin: Tema.margemCartao
    Layout.rightMargin: Tema.margemCartao
    Layout.preferredHeight: modelo.Altura
    Behavior on Layout.preferredHeight  {
        NumberAnimation {
            duration: 100
            easing.type: Easing.Linear
        }
    }
    radius: Tema.raio
    color: Tema.branco
    border.color: Tema.cinzaClaro
    clip: true
    ColumnLayout {
        x: Tema.margemCartao
        y: Tema.espaco
        width: parent.width - 2 * Tema.margemCartao
        spacing: Tema.espacoMinimo
        Valor {
            rotulo: cartao.modelo.LblCicloTitulo
            font.bold: true
            font.pixelSize: Tema.fonteNormal
        }
        Valor {
            rotulo: cartao.modelo.LblCicloExecucao
        }
        Valor {
            rotulo: cartao.modelo.LblCicloSetor
        }
        Valor {
            rotulo: cartao.modelo.LblCicloOP
        }
        Valor {
            rotulo: cartao.modelo.LblCicloLote
        }
        Valor {
            rotulo: cartao.modelo.LblCicloDataPrevista
        }
        Valor {
            rotulo: cartao.modelo.LblCicloSequencial
        }
        Valor {
            rotulo: cartao.modelo.LblCicloResponsavel
        }
        Valor {
            rotulo: cartao.modelo.LblCicloQtdePessoas
        }
        Valor {
            rotulo: cartao.modelo.LblCicloFormula
        }
        Valor {
            rotulo: cartao.modelo.LblCicloHorarios
        }
        Valor {
            rotulo: cartao.modelo.LblCicloTempoTotal
        }
    }
    TouchButton {
        objectName: "LblBtnMaisDetalhesCiclo"
        text: cartao.modelo.LblBtnMaisDetalhesCiclo.text
        corFundo: Tema.branco
        corTexto: Tema.azul
        height: Tema.alturaToque
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Tema.espacoPequeno
        onClicked: cartao.alternar()
    }
}
