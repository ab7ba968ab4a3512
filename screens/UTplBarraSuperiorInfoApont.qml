import QtQuick
import QtQuick.Controls.Basic
import Varizo
import Varizo.Screens

// The cycle screen's header bar: title, start, elapsed time, sector, lot and order; the arrow at the
// right edge expands it over the page with all the cycle's data.
Rectangle {
    id: barra
    required property TTplBarraSuperiorInfoApont modelo
    // The height of the main form's content, which the expanded bar covers.
    property real alturaConteudo: Tema.alturaBarraApontamentoAberta
    objectName: modelo.objectName
    color: modelo.RectBackground
    height: modelo.Expandida ? alturaConteudo : Tema.alturaBarraApontamento
    clip: true
    Behavior on height  {
        NumberAnimation {
            duration: 200
            easing.type: Easing.Linear
        }
    }
    onAlturaConteudoChanged: modelo.SetAlturaConteudo(alturaConteudo)
    Component.onCompleted: modelo.SetAlturaConteudo(alturaConteudo)

    component Rotulo: Text {
        property TLabelModel rotulo
        text: rotulo ? rotulo.text : ""
        visible: !rotulo || rotulo.visible
        objectName: rotulo ? rotulo.objectName : ""
        Accessible.name: text
        color: Tema.branco
        font.pixelSize: Tema.fonteSubtitulo
        elide: Text.ElideRight
    }
    component Linha: Row {
        property string legenda
        property TLabelModel rotulo
        spacing: Tema.espacoCompacto
        Text {
            text: parent.legenda
            color: Tema.branco
            font.pixelSize: Tema.fonteSubtitulo
            font.bold: true
        }
        Rotulo {
            rotulo: parent.rotulo
        }
    }

    Item {
        id: layParteVisivel
        objectName: "LayParteVisible"
        anchors.left: parent.left
        anchors.right: layBotao.left
        anchors.top: parent.top
        height: Tema.alturaBarraApontamento
        // A clock face; the menu button of the main form sits above it.
        IconeRelogio {
            objectName: "imgApontmento"
            anchors.left: parent.left
            anchors.leftMargin: Tema.margemRelogio
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Tema.espacoMedio
        }
        Column {
            objectName: "LayInfoSessao"
            anchors.left: parent.left
            anchors.leftMargin: Tema.recuoInfoApontamento
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1
            Rotulo {
                rotulo: barra.modelo.LblTitulo
                font.pixelSize: Tema.fonteIcone
                font.bold: true
                width: parent.width
            }
            Row {
                spacing: Tema.espacoMedio
                Rotulo {
                    rotulo: barra.modelo.LblInfoCabIniciado
                    font.pixelSize: Tema.fonteMenor
                }
                Rotulo {
                    rotulo: barra.modelo.LblInfoCabTempoDecorrido
                    font.pixelSize: Tema.fonteMenor
                }
            }
            Linha {
                legenda: "Setor :"
                rotulo: barra.modelo.LblInfoCabSetor
            }
            Linha {
                legenda: "Lote :"
                rotulo: barra.modelo.LblInfoCabLote
            }
            Linha {
                legenda: "OP : "
                rotulo: barra.modelo.LblInfoCabOP
            }
        }
    }

    Item {
        id: layBotao
        objectName: "LayBtnExpansaoToolbar"
        width: Tema.ladoBotaoIcone
        anchors.right: parent.right
        anchors.top: parent.top
        height: Tema.alturaBarraApontamento
        TouchButton {
            objectName: "BtnExpansaoToolbar"
            text: barra.modelo.Expandida ? "Recolher" : "Expandir"
            width: Tema.ladoBotaoIcone
            height: Tema.ladoBotaoIcone
            anchors.bottom: parent.bottom
            corFundo: Tema.transparente
            contentItem: Text {
                text: "\u25BC"
                color: Tema.branco
                font.pixelSize: Tema.fonteGrande
                rotation: barra.modelo.BtnExpansaoToolbarRotacao
                Behavior on rotation  {
                    NumberAnimation {
                        duration: 200
                    }
                }
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: barra.modelo.BtnExpansaoToolbarClick()
        }
    }

    Column {
        objectName: "LayInformacoesCiclo"
        visible: barra.height > Tema.alturaBarraApontamento
        anchors.top: layParteVisivel.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: Tema.margemLarga
        spacing: Tema.espaco
        Row {
            spacing: Tema.espaco
            Text {
                text: "Informações completas do ciclo"
                color: Tema.branco
                font.pixelSize: Tema.fonteNormal
                font.bold: true
            }
            Rotulo {
                rotulo: barra.modelo.LblInfoCodigoCiclo
                font.pixelSize: Tema.fonteNormal
                font.bold: true
            }
        }
        Linha {
            legenda: "Data de execução : "
            rotulo: barra.modelo.LblInfoDataExec
        }
        Linha {
            legenda: "Data prevista : "
            rotulo: barra.modelo.LblInfoDataPrev
        }
        Row {
            spacing: Tema.espacoGrande
            Linha {
                legenda: "Início :"
                rotulo: barra.modelo.LblInfoInicioCiclo
            }
            Linha {
                legenda: "Fim : "
                rotulo: barra.modelo.LblInfoFimCiclo
            }
            Linha {
                legenda: "Total :"
                rotulo: barra.modelo.LblInfoTotalCiclo
            }
        }
        Linha {
            legenda: "Posto :"
            rotulo: barra.modelo.LblInfoPosto
        }
        Linha {
            legenda: "Setor :"
            rotulo: barra.modelo.LblInfoSetor
        }
        Linha {
            legenda: "Processo :"
            rotulo: barra.modelo.LblInfoProcesso
        }
        Linha {
            legenda: "Responsável :"
            rotulo: barra.modelo.LblInfoResponsavel
        }
        Row {
            spacing: Tema.espacoGrande
            Linha {
                legenda: "Sequencial diário :"
                rotulo: barra.modelo.LblInfoSequencial
            }
            Linha {
                legenda: "Pessoas na equipe :"
                rotulo: barra.modelo.LblInfoQtdePessoas
            }
        }
        Linha {
            legenda: "Lote :"
            rotulo: barra.modelo.LblInfoLote
        }
        Row {
            spacing: Tema.espacoGrande
            Linha {
                legenda: "OP : "
                rotulo: barra.modelo.LblInfoOp
            }
            Linha {
                legenda: "Turno :"
                rotulo: barra.modelo.lblInfoTurno
            }
        }
        Linha {
            legenda: "Fórmula de rateio : "
            rotulo: barra.modelo.LblInfoFormula
        }
    }
}
