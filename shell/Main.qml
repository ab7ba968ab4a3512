import QtQuick
import Varizo
import QtQuick.Controls.Basic

// TFPrincipal: the one window. Screens' views are placed in LayoutContainer by the shell.
ApplicationWindow {
    id: janela
    required property TFPaiPrincipal principal
    required property TCamadaDialogos dialogos
    objectName: "TFPrincipal"
    width: Tema.larguraJanela
    height: Tema.alturaJanela
    minimumWidth: Tema.larguraJanelaMinima
    minimumHeight: Tema.alturaJanelaMinima
    visible: true
    title: principal.Caption
    font.pixelSize: Tema.fonteSubtitulo

    Item {
        id: layoutContainer
        objectName: "LayoutContainer"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: !janela.principal || janela.principal.LayoutContainerPreenche ? parent.height : parent.height * 2
        // The window outlives the main form by a moment when the program ends.
        onWidthChanged: if (janela.principal)
            janela.principal.LayoutContainerResized(width, height)
        onHeightChanged: if (janela.principal)
            janela.principal.LayoutContainerResized(width, height)
    }

    // The menu button, the drawer and the message boxes are built the first time they are needed (by
    // file name, so not even their types load before), and once built they stay.
    Loader {
        x: Tema.espacoPequeno
        y: Tema.margemCartao
        z: 700
        width: Tema.larguraBotaoMenu
        height: Tema.alturaToque
        visible: janela.principal.MultiViewHabilitado && !janela.principal.MultiViewAberto
        active: visible || item !== null
        Component.onCompleted: setSource("BotaoMenu.qml", {
                "principal": janela.principal
            })
    }
    Loader {
        anchors.fill: parent
        z: 800
        active: janela.principal.MultiViewHabilitado || item !== null
        Component.onCompleted: setSource("NavigationDrawer.qml", {
                "principal": janela.principal
            })
    }
    WaitOverlay {
        principal: janela.principal
    }
    Loader {
        anchors.fill: parent
        z: 1000
        active: janela.dialogos.Visivel || item !== null
        Component.onCompleted: setSource("DialogLayer.qml", {
                "dialogos": janela.dialogos
            })
    }

    Shortcut {
        sequences: ["Esc", "Back"]
        context: Qt.ApplicationShortcut
        enabled: !janela.dialogos.Visivel
        onActivated: janela.principal.FormKeyUp(Qt.Key_Escape)
    }

    Connections {
        target: Qt.inputMethod
        function onVisibleChanged() {
            // Qt.inputMethod is typed QObject for the linter; the property exists at run time.
            if (Qt.inputMethod.visible) // qmllint disable type
                janela.principal.TecladoMostrado(Qt.inputMethod.keyboardRectangle, janela.height);
            else
                janela.principal.TecladoEscondido();
        }
    }
    onActiveFocusItemChanged: {
        const item = activeFocusItem;
        if (item && item.hasOwnProperty("cursorPosition"))
            principal.FocoAlterado(item.mapToItem(null, 0, 0, item.width, item.height));
        else
            principal.FocoPerdido();
    }
}
