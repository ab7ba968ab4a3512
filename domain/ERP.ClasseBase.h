#pragma once

#include "Currency.h"
#include "DateTime.h"
#include "Exceptions.h"
#include "Variant.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <type_traits>

class TClasseBase;
class TObserver;

// Kinds of a named property; they decide how a value typed in a control is written.
enum class TPropertyKind
{
    Integer,
    Int64,
    Float,
    Currency,
    Text,
    DateTime,
    Boolean,
    Enumeration, // read and written as its ordinal
    Object,
};

// One property reachable by name: a getter, an optional setter and the value kind.
struct TPropertyInfo
{
    QString Name;
    TPropertyKind Kind = TPropertyKind::Integer;
    std::function<Variant(const TClasseBase&)> Get;
    std::function<void(TClasseBase&, const Variant&)> Set; // empty when read-only
    std::function<TClasseBase*(TClasseBase&)> GetObject;  // Object kind only

    [[nodiscard]] bool IsReadOnly() const { return !Set; }
};

// The named properties of one entity class, its bases' included; names compare case-sensitively.
class TPropertyTable
{
public:
    [[nodiscard]] const TPropertyInfo* Find(const QString& name) const;
    [[nodiscard]] const QList<TPropertyInfo>& Items() const { return m_items; }
    void Add(TPropertyInfo info); // replaces an entry of the same name

private:
    QList<TPropertyInfo> m_items;
};

// Builds a class's table from member functions: Builder<T>(&Base::TabelaDePropriedades()).Integer(...)...
template <class T>
class TPropertyTableBuilder
{
public:
    explicit TPropertyTableBuilder(const TPropertyTable* base = nullptr)
    {
        if (base)
            m_table = *base;
    }

    template <class G, class S = std::nullptr_t>
    TPropertyTableBuilder& Integer(const QString& name, G get, S set = nullptr)
    {
        return add(name, TPropertyKind::Integer, get, set, [](const Variant& v) { return v.ToInt(); });
    }
    template <class G, class S = std::nullptr_t>
    TPropertyTableBuilder& Int64(const QString& name, G get, S set = nullptr)
    {
        return add(name, TPropertyKind::Int64, get, set, [](const Variant& v) { return v.ToInt64(); });
    }
    template <class G, class S = std::nullptr_t>
    TPropertyTableBuilder& Float(const QString& name, G get, S set = nullptr)
    {
        return add(name, TPropertyKind::Float, get, set, [](const Variant& v) { return v.ToDouble(); });
    }
    template <class G, class S = std::nullptr_t>
    TPropertyTableBuilder& Money(const QString& name, G get, S set = nullptr)
    {
        return add(name, TPropertyKind::Currency, get, set, [](const Variant& v) { return v.ToCurrency(); });
    }
    template <class G, class S = std::nullptr_t>
    TPropertyTableBuilder& Text(const QString& name, G get, S set = nullptr)
    {
        return add(name, TPropertyKind::Text, get, set, [](const Variant& v) { return v.ToString(); });
    }
    template <class G, class S = std::nullptr_t>
    TPropertyTableBuilder& Date(const QString& name, G get, S set = nullptr)
    {
        return add(name, TPropertyKind::DateTime, get, set, [](const Variant& v) { return v.ToDateTime(); });
    }
    template <class G, class S = std::nullptr_t>
    TPropertyTableBuilder& Boolean(const QString& name, G get, S set = nullptr)
    {
        return add(name, TPropertyKind::Boolean, get, set, [](const Variant& v) { return v.ToBool(); });
    }
    template <class G, class S = std::nullptr_t>
    TPropertyTableBuilder& Enumeration(const QString& name, G get, S set = nullptr)
    {
        using E = std::decay_t<std::invoke_result_t<G, const T&>>;
        TPropertyInfo info;
        info.Name = name;
        info.Kind = TPropertyKind::Enumeration;
        info.Get = [get](const TClasseBase& o) {
            return Variant(static_cast<int>(std::invoke(get, static_cast<const T&>(o))));
        };
        if constexpr (!std::is_same_v<S, std::nullptr_t>)
            info.Set = [set](TClasseBase& o, const Variant& v) {
                std::invoke(set, static_cast<T&>(o), static_cast<E>(v.ToInt()));
            };
        m_table.Add(std::move(info));
        return *this;
    }
    template <class G>
    TPropertyTableBuilder& Object(const QString& name, G get)
    {
        TPropertyInfo info;
        info.Name = name;
        info.Kind = TPropertyKind::Object;
        info.Get = [](const TClasseBase&) { return Variant(); };
        info.GetObject = [get](TClasseBase& o) -> TClasseBase* { return std::invoke(get, static_cast<T&>(o)); };
        m_table.Add(std::move(info));
        return *this;
    }

    [[nodiscard]] TPropertyTable Build() { return std::move(m_table); }

private:
    template <class G, class S, class C>
    TPropertyTableBuilder& add(const QString& name, TPropertyKind kind, G get, S set, C convert)
    {
        TPropertyInfo info;
        info.Name = name;
        info.Kind = kind;
        info.Get = [get](const TClasseBase& o) { return Variant(std::invoke(get, static_cast<const T&>(o))); };
        if constexpr (!std::is_same_v<S, std::nullptr_t>)
            info.Set = [set, convert](TClasseBase& o, const Variant& v) {
                std::invoke(set, static_cast<T&>(o), convert(v));
            };
        m_table.Add(std::move(info));
        return *this;
    }

    TPropertyTable m_table;
};

// "[" + code + "] " + text, the text form of most entities.
[[nodiscard]] inline QString TextoCodigoDescricao(int32_t codigo, const QString& texto)
{
    return QLatin1Char('[') + QString::number(codigo) + QStringLiteral("] ") + texto;
}

// An Assign whose argument is of another class.
class EInvalidCast : public Exception
{
public:
    using Exception::Exception;
};

// Lazily created owned sub-object, readable from const code as entities' getters are.
template <class T>
class TSubObjeto
{
public:
    T* Get() const
    {
        if (!m_obj)
            m_obj = std::make_unique<T>();
        return m_obj.get();
    }
    [[nodiscard]] bool Existe() const { return bool(m_obj); }

private:
    mutable std::unique_ptr<T> m_obj;
};

// Observable entity: keeps its observers (not owned) and tells them, by property name, what changed.
class TClasseBase
{
public:
    TClasseBase();
    TClasseBase(const TClasseBase&) = delete;
    TClasseBase& operator=(const TClasseBase&) = delete;
    virtual ~TClasseBase();

    void Attach(TObserver* Observer);
    void Detach(TObserver* Observer);
    // Updates, in list order, each observer following PropertyName, following every property,
    // or every observer when PropertyName is empty.
    void Notify(const QString& PropertyName);
    [[nodiscard]] int ObserverCount() const { return int(FObserverList.size()); }

    // Copies this object INTO AObj; here only the check that AObj exists.
    virtual void Assign(TClasseBase* AObj) const;

    [[nodiscard]] virtual QString ClassName() const { return QStringLiteral("TClasseBase"); }
    [[nodiscard]] virtual QString ToString() const { return ClassName(); }

    [[nodiscard]] static const TPropertyTable& TabelaDePropriedades();
    [[nodiscard]] virtual const TPropertyTable& Properties() const { return TabelaDePropriedades(); }
    // Name-based access; an unknown name throws.
    [[nodiscard]] const TPropertyInfo& PropertyInfo(const QString& PropertyName) const;
    [[nodiscard]] Variant GetPropValue(const QString& PropertyName) const;
    void SetPropValue(const QString& PropertyName, const Variant& Value);

protected:
    struct SemObservadores
    {
    };
    // For value-like entities that nothing may observe.
    explicit TClasseBase(SemObservadores);

    // Throws when AObj is none, then returns it as T or throws EInvalidCast.
    template <class T>
    T* AssignTarget(TClasseBase* AObj) const
    {
        TClasseBase::Assign(AObj);
        auto* target = dynamic_cast<T*>(AObj);
        if (!target)
            throw EInvalidCast(QStringLiteral("Conversão de classe inválida: %1 não é %2")
                                   .arg(AObj->ClassName(), ClassName()));
        return target;
    }

private:
    bool FAceitaObservadores = true;
    QList<TObserver*> FObserverList;
};

// Follows one property of one entity (or all of them when the name is empty).
class TObserver
{
public:
    explicit TObserver(const QString& PropertyName = {});
    TObserver(const TObserver&) = delete;
    TObserver& operator=(const TObserver&) = delete;
    // Leaves its subject's list, so a freed observer is never notified.
    virtual ~TObserver();

    virtual void Update() = 0;

    [[nodiscard]] TClasseBase* Subject() const { return FSubject; }
    [[nodiscard]] const QString& PropertyName() const { return FPropertyName; }
    void SetPropertyName(const QString& Value) { FPropertyName = Value; }

protected:
    QString FPropertyName;

private:
    friend class TClasseBase;
    TClasseBase* FSubject = nullptr;
};
