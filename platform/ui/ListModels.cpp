/*
 * Backs QML list, combo and tab controls. TListBoxModel reports insertions, removals and item
 * visibility to views as row changes. TComboBoxModel keeps texts and tags in parallel lists beside
 * a selected index. TTabControlModel holds fixed tab names with one visibility flag each, the
 * active index, and whether the last change was animated. Every visible and enabled setter signals
 * only on a change.
 */
#include "ListModels.h"

TListBoxModel::TListBoxModel(const QString& name, QObject* parent) : QAbstractListModel(parent)
{
    setObjectName(name);
}

int TListBoxModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

QVariant TListBoxModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const TItem& item = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TextRole:
        return item.Texto;
    case TagRole:
        return item.Tag;
    case DadosRole:
        return item.Dados;
    // Lets a view hide a row without removing it, so indexes and tags stay put.
    case ItemVisibleRole:
        return item.Visivel;
    default:
        return {};
    }
}

QHash<int, QByteArray> TListBoxModel::roleNames() const
{
    return {{TextRole, "text"}, {TagRole, "tag"}, {DadosRole, "dados"}, {ItemVisibleRole, "itemVisible"}};
}

void TListBoxModel::Clear()
{
    // Resets and signals even when the list is already empty.
    beginResetModel();
    m_items.clear();
    endResetModel();
    emit countChanged();
}

int TListBoxModel::AddItem(const TItem& item)
{
    // The new item's index is the old count.
    const int row = static_cast<int>(m_items.size());
    beginInsertRows(QModelIndex(), row, row);
    m_items.append(item);
    endInsertRows();
    emit countChanged();
    return row;
}

void TListBoxModel::RemoveItem(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    beginRemoveRows(QModelIndex(), index, index);
    // Items after it move down one index.
    m_items.removeAt(index);
    endRemoveRows();
    emit countChanged();
}

void TListBoxModel::SetItemVisible(int index, bool visible)
{
    if (index < 0 || index >= m_items.size())
        return;
    // Signals even when the flag is unchanged.
    m_items[index].Visivel = visible;
    emit dataChanged(this->index(index), this->index(index), {ItemVisibleRole});
}

int TListBoxModel::IndexOfTag(int tag) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).Tag == tag)
            return i;
    return -1;
}

void TListBoxModel::SetVisible(bool v)
{
    if (m_visible == v)
        return;
    m_visible = v;
    emit visibleChanged();
}

void TListBoxModel::SetEnabled(bool v)
{
    if (m_enabled == v)
        return;
    m_enabled = v;
    emit enabledChanged();
}

void TListBoxModel::ScrollToTop()
{
    ++m_scrollRequest;
    emit scrollRequestChanged();
}

TComboBoxModel::TComboBoxModel(const QString& name, QObject* parent) : QObject(parent)
{
    setObjectName(name);
}

void TComboBoxModel::Clear()
{
    m_items.clear();
    m_tags.clear();
    emit itemsChanged();
    // Moves the selection to none once the items are gone; this signals only if something was
    // selected.
    SetItemIndex(-1);
}

void TComboBoxModel::AddItem(const QString& text, int tag)
{
    // Texts and tags stay parallel, index for index, and Tag() gives 0 past the end. The selection
    // is not changed.
    m_items.append(text);
    m_tags.append(tag);
    emit itemsChanged();
}

void TComboBoxModel::SetItemIndex(int index)
{
    // Anything outside -1..Count()-1 means none; e.g. 5 with three items selects nothing.
    if (index < -1 || index >= m_items.size())
        index = -1;
    if (m_itemIndex == index)
        return;
    m_itemIndex = index;
    emit itemIndexChanged();
}

void TComboBoxModel::SetVisible(bool v)
{
    if (m_visible == v)
        return;
    m_visible = v;
    emit visibleChanged();
}

void TComboBoxModel::SetEnabled(bool v)
{
    if (m_enabled == v)
        return;
    m_enabled = v;
    emit enabledChanged();
}

// Every tab starts visible, with one flag per name.
TTabControlModel::TTabControlModel(const QString& name, const QStringList& tabs, QObject* parent)
    : QObject(parent), m_tabs(tabs), m_tabVisible(tabs.size(), true)
{
    setObjectName(name);
}

void TTabControlModel::SetTabIndex(int index)
{
    // Never animated.
    SetActiveTab(index, false);
}

void TTabControlModel::SetActiveTab(int index, bool animated)
{
    // Out-of-range indexes are ignored. The signal fires even for the same index, because the
    // animated flag, set first so the view reads the new value, shares that signal.
    if (index < 0 || index >= m_tabs.size())
        return;
    m_animated = animated;
    m_tabIndex = index;
    emit tabIndexChanged();
}

void TTabControlModel::SetTabVisible(int index, bool visible)
{
    if (index < 0 || index >= m_tabVisible.size())
        return;
    // Announces the whole list, even if the flag is unchanged.
    m_tabVisible[index] = visible;
    emit tabVisibleChanged();
}
