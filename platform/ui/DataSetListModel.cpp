/*
 * Turns the rows of a client dataset into list items that QML reads through roles. PreencherLista
 * rebuilds the list from the first row, and AdicionarPagina reads at most one page, ending it with
 * a load-more item while rows remain. CarregarMaisItens then replaces that item with the next
 * page. These methods move the dataset's record position, and the dataset and mappings must be set
 * before filling.
 */
#include "DataSetListModel.h"

#include "ClassCaixasDeDialogos.h"

#include <ClientDataSet.h>

// The first pair with that name wins; a missing name gives an empty string.
QString TDataSetListModel::TItem::Elemento(const QString& nome) const
{
    for (const auto& [n, v] : Elementos)
        if (n == nome)
            return v;
    return {};
}

// An existing name keeps its place and a new one goes last, and that order decides which element
// becomes the main text.
void TDataSetListModel::TItem::SetElemento(const QString& nome, const QString& valor)
{
    for (auto& [n, v] : Elementos)
        if (n == nome) {
            v = valor;
            return;
        }
    Elementos.append({nome, valor});
}

TDataSetListModel::TDataSetListModel(const QString& name, QObject* parent) : QAbstractListModel(parent)
{
    setObjectName(name);
}

TDataSetListModel::~TDataSetListModel() = default;

int TDataSetListModel::rowCount(const QModelIndex& parent) const
{
    // Flat list: only the root has rows.
    return parent.isValid() ? 0 : Count();
}

QVariant TDataSetListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_itens.size())
        return {};
    const TItem& item = m_itens.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TextRole:
        return item.Texto;
    case TextoPrincipalRole:
        return TextoPrincipal(item);
    case DetalhesRole:
        return Detalhes(item);
    case DadosRole: {
        QVariantMap dados;
        for (const auto& [n, v] : item.Elementos)
            dados.insert(n, v);
        return dados;
    }
    case DestaqueRole:
        // With no highlight element set, every item's highlight is empty.
        return m_elementoDestaque.isEmpty() ? QString() : item.Elemento(m_elementoDestaque);
    case TagRole:
        return item.Tag;
    case EstiloRole:
        return item.Estilo;
    case CarregarMaisRole:
        return item.CarregarMais();
    case MarcadoRole:
        return item.Marcado;
    case CorFundoRole:
        return item.CorFundo;
    default:
        return {};
    }
}

QHash<int, QByteArray> TDataSetListModel::roleNames() const
{
    return {{TextRole, "text"},       {TextoPrincipalRole, "textoPrincipal"},
            {DetalhesRole, "detalhes"}, {DadosRole, "dados"},
            {DestaqueRole, "destaque"}, {TagRole, "tag"},
            {EstiloRole, "estilo"},     {CarregarMaisRole, "carregarMais"},
            {MarcadoRole, "marcado"},   {CorFundoRole, "corFundo"}};
}

QString TDataSetListModel::TextoPrincipal(const TItem& item) const
{
    // Example: no text and elements [(QTD, 5), (PEDIDO, 12)] with highlight QTD give 12.
    if (!item.Texto.isEmpty() || item.CarregarMais())
        return item.Texto;
    // Styles without a main text (orders, lots, cycles) are named by their first element.
    for (const auto& [n, v] : item.Elementos)
        if (n != m_elementoDestaque)
            return v;
    return {};
}

QStringList TDataSetListModel::Detalhes(const TItem& item) const
{
    QStringList r;
    // Without its own text, the first non-highlight element is the main text and is skipped here;
    // e.g. [(a, x), (b, y)] gives [y], or [x, y] when Texto is set.
    bool principalUsado = !item.Texto.isEmpty();
    for (const auto& [n, v] : item.Elementos) {
        if (n == m_elementoDestaque)
            continue;
        if (!principalUsado) {
            principalUsado = true;
            continue;
        }
        r << v;
    }
    return r;
}

void TDataSetListModel::SetDataSet(TClientDataSet* dataSet)
{
    // Only stores the pointer; the items stay as they are until the list is refilled.
    m_dataSet = dataSet;
}

TDataSetListModel::TItem TDataSetListModel::ItemDaLinha() const
{
    TItem item;
    item.Estilo = m_estiloPadrao;
    // Reads the current row; without a tag field the tag is the record number.
    item.Tag = m_campoTag.isEmpty() ? m_dataSet->RecNo() : m_dataSet->FieldByName(m_campoTag)->AsInteger();
    for (const TMapeamento& m : m_mapeamentos) {
        const QString valor = m_dataSet->FieldByName(m.Campo)->AsString();
        // The mapping named text fills Texto; a later mapping to the same element overwrites an
        // earlier one.
        if (m.Elemento == QLatin1String("text"))
            item.Texto = valor;
        else
            item.SetElemento(m.Elemento, valor);
    }
    // Runs last, so it can override what the mappings set.
    if (AoCriarItem)
        AoCriarItem(*m_dataSet, item);
    return item;
}

bool TDataSetListModel::AdicionarPagina(QList<TItem>& destino)
{
    int adicionados = 0;
    // A page size of zero or less means no limit. E.g. 45 rows with pages of 30 give 30 items plus
    // a load-more item, and the next call gives 15 items with no load-more item.
    while (!m_dataSet->Eof() && (m_tamanhoPagina <= 0 || adicionados < m_tamanhoPagina)) {
        destino.append(ItemDaLinha());
        m_dataSet->Next();
        ++adicionados;
    }
    if (m_dataSet->Eof())
        return false;
    TItem mais;
    mais.Tag = TagCarregarMais;
    mais.Estilo = EstiloCarregarMais;
    mais.Texto = TextoCarregarMais;
    destino.append(mais);
    return true;
}

void TDataSetListModel::PreencherLista()
{
    QList<TItem> itens;
    bool falhou = true;
    // Runs on every exit: if a dataset call throws, falhou is still true and an empty list is
    // published.
    struct Fim
    {
        TDataSetListModel* m;
        QList<TItem>& itens;
        bool& falhou;
        ~Fim()
        {
            // On a failure the list is left empty, as it was cleared before the first row.
            m->beginResetModel();
            m->m_itens = falhou ? QList<TItem>() : std::move(itens);
            m->endResetModel();
            emit m->countChanged();
            m->AtualizarVazio();
        }
    } fim{this, itens, falhou};
    if (m_dataSet && m_dataSet->Active()) {
        m_dataSet->DisableControls();
        // Destroyed before the guard, so controls are re-enabled before the model reset, even on a
        // throw.
        struct Reabilitar
        {
            TClientDataSet* ds;
            ~Reabilitar() { ds->EnableControls(); }
        } reabilitar{m_dataSet};
        m_dataSet->First();
        AdicionarPagina(itens);
    }
    // Also reached when there is no active dataset, which leaves the list empty.
    falhou = false;
    if (!itens.isEmpty())
        ScrollToTop();
}

void TDataSetListModel::CarregarMaisItens()
{
    // Both checks run before anything moves, so a refused call changes nothing; Count() - 1 is the
    // number of rows shown.
    if (!TemCarregarMais())
        throw EDozEvuridException(
            QStringLiteral("A lista não paresenta a opção de mostrar mais itens em seu ultimo indice"));
    if (!m_dataSet || Count() - 1 >= m_dataSet->RecordCount())
        throw EDozEvuridException(QStringLiteral("Não existem mais itens para serem apresentados na lista"));

    QList<TItem> novos;
    {
        m_dataSet->DisableControls();
        struct Reabilitar
        {
            TClientDataSet* ds;
            ~Reabilitar() { ds->EnableControls(); }
        } reabilitar{m_dataSet};
        // The load-more item holds the place of the first row not shown yet.
        m_dataSet->SetRecNo(Count());
        AdicionarPagina(novos);
    }
    // The page was read first, so a throw leaves the list intact; the new items take the load-more
    // item's row.
    const int mais = Count() - 1;
    beginRemoveRows(QModelIndex(), mais, mais);
    m_itens.removeLast();
    endRemoveRows();
    if (!novos.isEmpty()) {
        beginInsertRows(QModelIndex(), mais, mais + static_cast<int>(novos.size()) - 1);
        m_itens.append(novos);
        endInsertRows();
    }
    emit countChanged();
    AtualizarVazio();
}

void TDataSetListModel::AplicarFiltro(const QString& expressao)
{
    // Without a dataset the items stay as they are.
    if (!m_dataSet)
        return;
    // A blank or whitespace-only expression switches the filter off.
    if (expressao.trimmed().isEmpty()) {
        m_dataSet->SetFiltered(false);
    } else {
        m_dataSet->SetFilter(expressao);
        m_dataSet->SetFiltered(true);
    }
    PreencherLista();
}

void TDataSetListModel::Limpar()
{
    // Already empty: no signals.
    if (m_itens.isEmpty())
        return;
    beginResetModel();
    m_itens.clear();
    endResetModel();
    emit countChanged();
    AtualizarVazio();
}

int TDataSetListModel::IndexOfTag(int tag) const
{
    for (int i = 0; i < m_itens.size(); ++i)
        if (m_itens.at(i).Tag == tag)
            return i;
    return -1;
}

void TDataSetListModel::SetMarcado(int index, bool marcado)
{
    // Out-of-range indexes and unchanged values are ignored with no signal; otherwise only the
    // marked role is announced.
    if (index < 0 || index >= m_itens.size() || m_itens.at(index).Marcado == marcado)
        return;
    m_itens[index].Marcado = marcado;
    emit dataChanged(this->index(index), this->index(index), {MarcadoRole});
}

void TDataSetListModel::SetCorFundo(int index, const QString& cor)
{
    if (index < 0 || index >= m_itens.size() || m_itens.at(index).CorFundo == cor)
        return;
    m_itens[index].CorFundo = cor;
    emit dataChanged(this->index(index), this->index(index), {CorFundoRole});
}

void TDataSetListModel::AtualizarItem(int index, const std::function<void(TItem&)>& alteracao)
{
    if (index < 0 || index >= m_itens.size())
        return;
    alteracao(m_itens[index]);
    // No role list: any field may change, so every role of that row refreshes.
    emit dataChanged(this->index(index), this->index(index));
}

void TDataSetListModel::AtualizarVazio()
{
    const bool vazio = m_itens.isEmpty();
    // m_vazio starts false, so the first fill that ends empty announces it.
    if (vazio == m_vazio)
        return;
    m_vazio = vazio;
    emit vazioChanged();
}

void TDataSetListModel::SetTextoVazio(const QString& texto)
{
    if (m_textoVazio == texto)
        return;
    m_textoVazio = texto;
    emit textoVazioChanged();
}

void TDataSetListModel::SetMarcavel(bool marcavel)
{
    if (m_marcavel == marcavel)
        return;
    m_marcavel = marcavel;
    emit marcavelChanged();
}

void TDataSetListModel::SetVisible(bool v)
{
    if (m_visible == v)
        return;
    m_visible = v;
    emit visibleChanged();
}

void TDataSetListModel::SetEnabled(bool v)
{
    if (m_enabled == v)
        return;
    m_enabled = v;
    emit enabledChanged();
}

void TDataSetListModel::ScrollToTop()
{
    // A growing counter, so repeated requests still change the property.
    ++m_scrollRequest;
    emit scrollRequestChanged();
}
