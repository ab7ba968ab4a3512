#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariantMap>

// A list box of styled items: each item has its text, the texts of its named style elements
// ("Descricao", "Host"...), a tag and its own visibility. Views read the roles text, tag,
// dados (the style texts) and itemVisible.
class TListBoxModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ Count NOTIFY countChanged)
    Q_PROPERTY(bool visible READ Visible WRITE SetVisible NOTIFY visibleChanged)
    Q_PROPERTY(bool enabled READ Enabled WRITE SetEnabled NOTIFY enabledChanged)
    Q_PROPERTY(int scrollRequest READ ScrollRequest NOTIFY scrollRequestChanged)

public:
    struct TItem
    {
        QString Texto;
        QVariantMap Dados;
        int Tag = 0;
        bool Visivel = true;
    };
    enum Roles
    {
        TextRole = Qt::UserRole + 1,
        TagRole,
        DadosRole,
        ItemVisibleRole,
    };

    explicit TListBoxModel(const QString& name, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void Clear();
    int AddItem(const TItem& item);
    void RemoveItem(int index);
    void SetItemVisible(int index, bool visible);
    [[nodiscard]] int Count() const { return static_cast<int>(m_items.size()); }
    [[nodiscard]] const TItem& Item(int index) const { return m_items.at(index); }
    // Index of the first item with this tag, or -1.
    [[nodiscard]] int IndexOfTag(int tag) const;
    [[nodiscard]] bool Visible() const { return m_visible; }
    void SetVisible(bool v);
    [[nodiscard]] bool Enabled() const { return m_enabled; }
    void SetEnabled(bool v);
    // Asks the view to scroll back to the top (grows at each request).
    void ScrollToTop();
    [[nodiscard]] int ScrollRequest() const { return m_scrollRequest; }

signals:
    void countChanged();
    void visibleChanged();
    void enabledChanged();
    void scrollRequestChanged();

private:
    QList<TItem> m_items;
    bool m_visible = true;
    bool m_enabled = true;
    int m_scrollRequest = 0;
};

// A combo box: item texts with tags and the selected index (-1: none).
class TComboBoxModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList items READ Items NOTIFY itemsChanged)
    Q_PROPERTY(int itemIndex READ ItemIndex WRITE SetItemIndex NOTIFY itemIndexChanged)
    Q_PROPERTY(bool visible READ Visible WRITE SetVisible NOTIFY visibleChanged)
    Q_PROPERTY(bool enabled READ Enabled WRITE SetEnabled NOTIFY enabledChanged)

public:
    explicit TComboBoxModel(const QString& name, QObject* parent = nullptr);

    void Clear();
    void AddItem(const QString& text, int tag);
    [[nodiscard]] QStringList Items() const { return m_items; }
    [[nodiscard]] int Count() const { return static_cast<int>(m_items.size()); }
    [[nodiscard]] int Tag(int index) const { return m_tags.value(index); }
    [[nodiscard]] int ItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int index);
    [[nodiscard]] bool Visible() const { return m_visible; }
    void SetVisible(bool v);
    [[nodiscard]] bool Enabled() const { return m_enabled; }
    void SetEnabled(bool v);

signals:
    void itemsChanged();
    void itemIndexChanged();
    void visibleChanged();
    void enabledChanged();

private:
    QStringList m_items;
    QList<int> m_tags;
    int m_itemIndex = -1;
    bool m_visible = true;
    bool m_enabled = true;
};

// A tab control: the active tab and which tabs are offered.
class TTabControlModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int tabIndex READ TabIndex WRITE SetTabIndex NOTIFY tabIndexChanged)
    Q_PROPERTY(QStringList tabs READ Tabs CONSTANT)
    Q_PROPERTY(QList<bool> tabVisible READ TabVisible NOTIFY tabVisibleChanged)
    Q_PROPERTY(bool animated READ Animated NOTIFY tabIndexChanged)

public:
    TTabControlModel(const QString& name, const QStringList& tabs, QObject* parent = nullptr);

    [[nodiscard]] int TabIndex() const { return m_tabIndex; }
    void SetTabIndex(int index);
    // Changes the tab with a slide transition in the view.
    void SetActiveTab(int index, bool animated);
    [[nodiscard]] bool Animated() const { return m_animated; }
    [[nodiscard]] QStringList Tabs() const { return m_tabs; }
    [[nodiscard]] QList<bool> TabVisible() const { return m_tabVisible; }
    void SetTabVisible(int index, bool visible);

signals:
    void tabIndexChanged();
    void tabVisibleChanged();

private:
    QStringList m_tabs;
    QList<bool> m_tabVisible;
    int m_tabIndex = 0;
    bool m_animated = false;
};
