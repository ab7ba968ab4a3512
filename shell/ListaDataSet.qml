import QtQuick
import QtQuick.Controls.Basic
import Varizo

// A list box over a TDataSetListModel: one finger-sized item per row, the load-more item, check
// marks when the list is markable, and the empty notice when the list has no item.
Item {
    id: lista
    required property TDataSetListModel modelo
    // The item at this index (its tag) was tapped.
    signal itemClicado(int indice, int tag)
    property int alturaItem: Tema.alturaItem
    objectName: modelo.objectName
    visible: modelo.visible
    enabled: modelo.enabled

    ListView {
        id: vista
        objectName: lista.objectName + "_Itens"
        anchors.fill: parent
        clip: true
        model: lista.modelo
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
        }
        delegate: ItemDelegate {
            id: item
            required property int index
            required property string textoPrincipal
            required property var detalhes
            required property string destaque
            required property int tag
            required property bool carregarMais
            required property bool marcado
            required property string corFundo
            objectName: carregarMais ? "ItemCarregarMais" : "Item_" + tag
            width: ListView.view.width
            height: carregarMais ? Tema.alturaCampo : Math.max(lista.alturaItem, conteudo.implicitHeight + 2 * Tema.espaco) // qmllint disable unqualified
            Accessible.name: textoPrincipal
            Accessible.role: Accessible.ListItem
            Accessible.checkable: lista.modelo.marcavel && !carregarMais // qmllint disable unqualified
            Accessible.checked: marcado
            Accessible.onPressAction: clicked()
            onClicked: lista.itemClicado(index, tag) // qmllint disable unqualified
            background: Rectangle {
                color: item.down ? Tema.fundoAzul : (item.corFundo !== "" ? item.corFundo : Tema.branco)
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 1
                    color: Tema.cinzaClaro
                }
            }
            // The item's parts refer to each other by id; building them at once is intended.
            // qmllint disable deferred-property-id
            contentItem: Item {
                Rectangle {
                    id: marca
                    visible: lista.modelo.marcavel && !item.carregarMais // qmllint disable unqualified
                    width: Tema.ladoMarca
                    height: Tema.ladoMarca
                    radius: Tema.raioCampo
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    border.width: Tema.borda
                    border.color: item.marcado ? Tema.verdeAplicativo : Tema.cinzaMedio
                    color: item.marcado ? Tema.verdeAplicativo : Tema.branco
                    Text {
                        anchors.centerIn: parent
                        text: "\u2713"
                        color: Tema.branco
                        font.pixelSize: Tema.fonteTitulo
                        visible: item.marcado
                    }
                }
                Column {
                    id: conteudo
                    visible: !item.carregarMais
                    anchors.left: marca.visible ? marca.right : parent.left
                    anchors.leftMargin: marca.visible ? Tema.margemCartao : Tema.espacoPequeno
                    anchors.right: textoDestaque.visible ? textoDestaque.left : parent.right
                    anchors.rightMargin: Tema.espaco
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: Tema.espacoMinimo
                    Text {
                        width: parent.width
                        text: item.textoPrincipal
                        font.pixelSize: Tema.fonteItem
                        color: Tema.texto
                        elide: Text.ElideRight
                    }
                    Repeater {
                        model: item.detalhes
                        Text {
                            required property string modelData
                            width: conteudo.width // qmllint disable unqualified
                            text: modelData
                            font.pixelSize: Tema.fonteLegenda
                            color: Tema.cinzaEscuro
                            elide: Text.ElideRight
                        }
                    }
                }
                Text {
                    id: textoDestaque
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: item.destaque
                    visible: text !== "" && !item.carregarMais
                    font.pixelSize: Tema.fonteNormal
                    font.bold: true
                    color: Tema.texto
                }
                Text {
                    anchors.centerIn: parent
                    visible: item.carregarMais
                    text: item.textoPrincipal
                    font.pixelSize: Tema.fonteSubtitulo
                    color: Tema.azul
                }
            }
        }
    }

    Connections {
        target: lista.modelo
        function onScrollRequestChanged() {
            vista.positionViewAtBeginning();
        }
    }

    Column {
        objectName: "LayoutSemExibicao"
        anchors.centerIn: parent
        visible: lista.modelo.vazio
        spacing: Tema.margemCartao
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Tema.ladoBotaoIcone
            height: Tema.ladoBotaoIcone
            radius: Tema.ladoBotaoIcone / 2
            color: Tema.cinza
            Text {
                anchors.centerIn: parent
                text: "i"
                color: Tema.branco
                font.pixelSize: Tema.fonteContador
                font.bold: true
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: lista.modelo.textoVazio
            Accessible.name: text
            font.pixelSize: Tema.fonteNormal
            color: Tema.cinzaEscuro
        }
    }
}
