import QtQuick
import Varizo
import QtQuick.Controls.Basic

// MultiView: the drawer with the signed-in user and company, and the menu.
Item {
    id: drawer
    required property TFPaiPrincipal principal
    objectName: "MultiView"
    anchors.fill: parent
    z: 800
    visible: principal.MultiViewHabilitado

    // Touch area along the left edge.
    MouseArea {
        width: Math.max(0, drawer.principal.MultiViewAreaToque)
        height: parent.height
        enabled: !drawer.principal.MultiViewAberto
        onPressed: drawer.principal.AbrirNavigationDrawer()
    }
    Rectangle {
        anchors.fill: parent
        color: Tema.sombra
        visible: drawer.principal.MultiViewAberto
        MouseArea {
            anchors.fill: parent
            onClicked: drawer.principal.FecharNavigationDrawer()
        }
    }
    Rectangle {
        objectName: "ListBoxMenuPrincipal"
        width: drawer.principal.MultiViewLargura
        height: parent.height
        x: drawer.principal.MultiViewAberto ? 0 : -width
        visible: x > -width
        color: Tema.branco

        Rectangle {
            id: cabecalho
            objectName: "RectaLogoMenu"
            width: parent.width
            height: Tema.alturaCabecalhoMenu
            color: Tema.vermelhoAlerta
            Column {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: Tema.margem
                spacing: Tema.espacoPequeno
                Text {
                    objectName: "LblNomeUsuarioMenu"
                    text: drawer.principal.LblNomeUsuarioMenu
                    Accessible.name: text
                    color: Tema.branco
                    font.pixelSize: Tema.fonteSubtitulo
                    width: parent.width
                    elide: Text.ElideRight
                }
                Item {
                    width: parent.width
                    height: Tema.alturaToque
                    Text {
                        objectName: "LblEmpresaMenu"
                        text: drawer.principal.LblEmpresaMenu
                        Accessible.name: text
                        color: Tema.branco
                        font.pixelSize: Tema.fonteLegenda
                        anchors.left: parent.left
                        anchors.right: maisMenu.left
                        anchors.verticalCenter: parent.verticalCenter
                        elide: Text.ElideRight
                    }
                    TouchButton {
                        id: maisMenu
                        objectName: "BtnMaisMenu"
                        text: "Mais"
                        width: Tema.alturaToque
                        height: Tema.alturaToque
                        anchors.right: parent.right
                        corFundo: Tema.transparente
                        rotation: drawer.principal.BtnMaisMenuRotacao
                        contentItem: Text {
                            text: "\u25BE"
                            color: Tema.branco
                            font.pixelSize: Tema.fonteGrande
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                        onClicked: drawer.principal.BtnMaisMenuClick()
                    }
                }
            }
        }

        Column {
            objectName: "VsbMenuPrincipal"
            anchors.top: cabecalho.bottom
            width: parent.width
            visible: drawer.principal.VsbMenuPrincipalVisivel
            GrupoMenu {
                text: "Gestão"
            }
            ItemMenu {
                objectName: "ItemMenuHome"
                text: "Home"
                onClicked: drawer.principal.ItemMenuHomeClick()
            }
            ItemMenu {
                objectName: "itemMenuNumerico"
                text: "Indicadores Numéricos"
                onClicked: drawer.principal.itemMenuNumericoClick()
            }
            ItemMenu {
                objectName: "itemMenuGrafico"
                text: "Indicadores Gráficos"
                onClicked: drawer.principal.itemMenuGraficoClick()
            }
            ItemMenu {
                objectName: "itemMenuRelatorios"
                text: "Relatórios"
                onClicked: drawer.principal.itemMenuRelatoriosClick()
            }
            GrupoMenu {
                text: "Configurações"
            }
            ItemMenu {
                objectName: "itemMenuPerfisAcesso"
                text: "Perfis de Acesso"
                onClicked: drawer.principal.itemMenuPerfisAcessoClick()
            }
            ItemMenu {
                objectName: "lbiSair"
                text: "Sair"
                onClicked: drawer.principal.lbiSairClick()
            }
        }
        Column {
            objectName: "VsbMenuSistema"
            anchors.top: cabecalho.bottom
            width: parent.width
            visible: !drawer.principal.VsbMenuPrincipalVisivel
            GrupoMenu {
                text: drawer.principal ? drawer.principal.Caption : ""
            }
        }
    }

    component GrupoMenu: Text {
        width: parent ? parent.width : 0
        height: Tema.alturaGrupoMenu
        leftPadding: Tema.margem
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Tema.fonteLegenda
        font.bold: true
        color: Tema.cinzaMedio
        Accessible.name: text
    }
    component ItemMenu: TouchButton {
        id: itemMenu
        width: parent ? parent.width : 0
        height: Tema.alturaItemMenu
        corFundo: Tema.branco
        corTexto: Tema.texto
        raio: 0
        contentItem: Text {
            text: itemMenu.text
            leftPadding: Tema.margem
            font.pixelSize: Tema.fonteSubtitulo
            color: Tema.texto
            verticalAlignment: Text.AlignVCenter
        }
    }
}
