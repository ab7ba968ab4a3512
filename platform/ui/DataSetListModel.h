#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class TClientDataSet;

// A list box over the rows of a client dataset: each item takes its texts from the row's fields
// by name (a mapping gives the item's main text, "text", or one of its named style elements), its
// tag from a field or from the row's record number, and its style from the list's default style.
// Items are made a page at a time (30 by default): when rows remain, a load-more item (tag
// TagCarregarMais) closes the list and tapping it adds the next page. A filter narrows the rows
// already loaded; the view shows an empty notice exactly when the list has no item.
//
//     LbxConsulta->SetDataSet(&CDSConsulta);
//     LbxConsulta->SetMapeamentos({{"DESCRICAO_SETOR", "text"}, {"CODIGO_SETOR", "detail"}});
//     LbxConsulta->PreencherLista();            // first page
//     LbxConsulta->CarregarMaisItens();         // next page (the load-more item was tapped)
//
// Views (shell/ListaDataSet.qml) read the roles text, textoPrincipal, detalhes, dados, destaque,
// tag, estilo, carregarMais, marcado and corFundo.
class TDataSetListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ Count NOTIFY countChanged)
    Q_PROPERTY(bool vazio READ Vazio NOTIFY vazioChanged)
    Q_PROPERTY(QString textoVazio READ TextoVazio WRITE SetTextoVazio NOTIFY textoVazioChanged)
    Q_PROPERTY(bool marcavel READ Marcavel WRITE SetMarcavel NOTIFY marcavelChanged)
    Q_PROPERTY(bool visible READ Visible WRITE SetVisible NOTIFY visibleChanged)
    Q_PROPERTY(bool enabled READ Enabled WRITE SetEnabled NOTIFY enabledChanged)
    Q_PROPERTY(int scrollRequest READ ScrollRequest NOTIFY scrollRequestChanged)

public:
    static constexpr int TagCarregarMais = -999999;
    static constexpr int TamanhoPaginaPadrao = 30;
    static inline const QString EstiloCarregarMais = QStringLiteral("ListboxItemStyle_Consulta_CarregarMais");
    static inline const QString TextoCarregarMais = QStringLiteral("Carregar mais itens");

    // Column of the result to one part of an item: "text" is the item's own main text, any other
    // name a style element of that name.
    struct TMapeamento
    {
        QString Campo;
        QString Elemento;
    };

    struct TItem
    {
        QString Texto;
        // Style elements in the order they were set (name, text).
        QList<QPair<QString, QString>> Elementos;
        int Tag = 0;
        QString Estilo;
        bool Marcado = false;
        // Background colour ("#AARRGGBB" or a name); empty is the view's default.
        QString CorFundo;

        [[nodiscard]] QString Elemento(const QString& nome) const;
        void SetElemento(const QString& nome, const QString& valor);
        [[nodiscard]] bool CarregarMais() const { return Tag == TagCarregarMais; }
    };

    enum Roles
    {
        TextRole = Qt::UserRole + 1,
        TextoPrincipalRole,
        DetalhesRole,
        DadosRole,
        DestaqueRole,
        TagRole,
        EstiloRole,
        CarregarMaisRole,
        MarcadoRole,
        CorFundoRole,
    };

    explicit TDataSetListModel(const QString& name, QObject* parent = nullptr);
    ~TDataSetListModel() override;

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // ---- configuration ----
    void SetDataSet(TClientDataSet* dataSet); // not owned
    [[nodiscard]] TClientDataSet* DataSet() const { return m_dataSet; }
    void SetMapeamentos(const QList<TMapeamento>& mapeamentos) { m_mapeamentos = mapeamentos; }
    [[nodiscard]] const QList<TMapeamento>& Mapeamentos() const { return m_mapeamentos; }
    void SetEstiloPadrao(const QString& estilo) { m_estiloPadrao = estilo; }
    [[nodiscard]] const QString& EstiloPadrao() const { return m_estiloPadrao; }
    // Rows per page; 0 puts every row in the list at once.
    void SetTamanhoPagina(int linhas) { m_tamanhoPagina = linhas; }
    [[nodiscard]] int TamanhoPagina() const { return m_tamanhoPagina; }
    // The field whose integer value is an item's tag; empty (the default) tags with the record number.
    void SetCampoTag(const QString& campo) { m_campoTag = campo; }
    // The style element the view shows apart, at the item's right (a quantity...).
    void SetElementoDestaque(const QString& elemento) { m_elementoDestaque = elemento; }
    // Runs for each item made from a row, after the mappings (the dataset is on that row): extra
    // elements, the check mark, the background.
    std::function<void(const TClientDataSet& row, TItem& item)> AoCriarItem;

    // ---- filling ----
    // Clears the list and adds the first page from the first row; shows the empty notice when
    // no item was added. Throws what the dataset throws (the list is then left empty).
    void PreencherLista();
    // Adds the next page after the last item shown. Throws EDozEvuridException when the list does
    // not end with the load-more item or when every row is already shown; nothing changes then.
    void CarregarMaisItens();
    // Sets the dataset's filter (an empty expression switches it off) and refills the list. A
    // filter the dataset refuses throws and the list keeps its items.
    void AplicarFiltro(const QString& expressao);
    void Limpar();

    // ---- items ----
    [[nodiscard]] int Count() const { return static_cast<int>(m_itens.size()); }
    [[nodiscard]] const TItem& Item(int index) const { return m_itens.at(index); }
    [[nodiscard]] int IndexOfTag(int tag) const;
    [[nodiscard]] bool TemCarregarMais() const { return !m_itens.isEmpty() && m_itens.last().CarregarMais(); }
    // Rows shown (the load-more item not counted).
    [[nodiscard]] int ItensDeDados() const { return Count() - (TemCarregarMais() ? 1 : 0); }
    // Changes the check of one item (views show it; the owner keeps its own marks).
    void SetMarcado(int index, bool marcado);
    void SetCorFundo(int index, const QString& cor);
    // Any change to one item made from outside (elements, text).
    void AtualizarItem(int index, const std::function<void(TItem&)>& alteracao);

    [[nodiscard]] bool Vazio() const { return m_vazio; }
    [[nodiscard]] const QString& TextoVazio() const { return m_textoVazio; }
    void SetTextoVazio(const QString& texto);
    [[nodiscard]] bool Marcavel() const { return m_marcavel; }
    void SetMarcavel(bool marcavel);
    [[nodiscard]] bool Visible() const { return m_visible; }
    void SetVisible(bool v);
    [[nodiscard]] bool Enabled() const { return m_enabled; }
    void SetEnabled(bool v);
    void ScrollToTop();
    [[nodiscard]] int ScrollRequest() const { return m_scrollRequest; }

signals:
    void countChanged();
    void vazioChanged();
    void textoVazioChanged();
    void marcavelChanged();
    void visibleChanged();
    void enabledChanged();
    void scrollRequestChanged();

private:
    // Adds items from the dataset's current row on, at most one page; true when rows remain.
    bool AdicionarPagina(QList<TItem>& destino);
    [[nodiscard]] TItem ItemDaLinha() const;
    [[nodiscard]] QString TextoPrincipal(const TItem& item) const;
    [[nodiscard]] QStringList Detalhes(const TItem& item) const;
    void AtualizarVazio();

    TClientDataSet* m_dataSet = nullptr;
    QList<TMapeamento> m_mapeamentos;
    QString m_estiloPadrao = QStringLiteral("ListboxItemStyle_Consulta_Simples");
    QString m_campoTag;
    QString m_elementoDestaque;
    int m_tamanhoPagina = TamanhoPaginaPadrao;
    QList<TItem> m_itens;
    bool m_vazio = false;
    QString m_textoVazio = QStringLiteral("Nenhum item para ser exibido");
    bool m_marcavel = false;
    bool m_visible = true;
    bool m_enabled = true;
    int m_scrollRequest = 0;
};
