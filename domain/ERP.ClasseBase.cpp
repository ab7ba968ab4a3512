/*
 * Gives domain objects a property table read by name and a link between subjects and observers. An
 * Add with an existing name replaces that entry, so a derived table can override a base entry.
 * GetPropValue and SetPropValue look the name up through Properties() and throw when it is missing
 * or, on a set, read-only. Attach, Detach and both destructors keep each observer's FSubject
 * matching the subject's list.
 */
#include "ERP.ClasseBase.h"

const TPropertyInfo* TPropertyTable::Find(const QString& name) const
{
    // A linear search that returns the first entry with that name.
    for (const TPropertyInfo& info : m_items)
        if (info.Name == name)
            return &info;
    return nullptr;
}

void TPropertyTable::Add(TPropertyInfo info)
{
    for (TPropertyInfo& existing : m_items)
        if (existing.Name == info.Name) {
            existing = std::move(info);
            return;
        }
    m_items.append(std::move(info));
}

TClasseBase::TClasseBase() = default;

// Objects built this way throw on any Attach of a non-null observer.
TClasseBase::TClasseBase(SemObservadores) : FAceitaObservadores(false) {}

TClasseBase::~TClasseBase()
{
    // Observers belong to their creators; they only forget this subject so they never reach it again.
    for (TObserver* observer : std::as_const(FObserverList))
        observer->FSubject = nullptr;
    FObserverList.clear();
}

void TClasseBase::Attach(TObserver* Observer)
{
    if (!Observer)
        return;
    if (!FAceitaObservadores)
        throw Exception(QStringLiteral("Não é possivel anexar um \"Observer\" a um objeto do tipo %1").arg(ClassName()));
    if (FObserverList.contains(Observer))
        throw Exception(QStringLiteral("Não é possivel anexar o mesmo \"Observer\" mais de uma vez em um objeto"));
    // An observer follows one subject; leaving the previous one keeps that list free of a stale entry.
    if (Observer->FSubject)
        Observer->FSubject->Detach(Observer);
    FObserverList.append(Observer);
    Observer->FSubject = this;
}

void TClasseBase::Detach(TObserver* Observer)
{
    if (FObserverList.removeOne(Observer))
        Observer->FSubject = nullptr;
}

void TClasseBase::Notify(const QString& PropertyName)
{
    // An Update may attach or detach observers; walk a copy and skip those that left meanwhile.
    const QList<TObserver*> observers = FObserverList;
    for (TObserver* observer : observers) {
        if (!FObserverList.contains(observer))
            continue;
        // An empty name notifies every observer, and an observer with no name receives every
        // notification. Notify("Codigo") reaches "Codigo" observers and unnamed ones, but not a
        // "Descricao" observer.
        if (PropertyName.isEmpty() || observer->FPropertyName.isEmpty() || observer->FPropertyName == PropertyName)
            observer->Update();
    }
}

void TClasseBase::Assign(TClasseBase* AObj) const
{
    if (!AObj)
        throw Exception(QStringLiteral("Não é possivel assinar um objeto que ainda não foi instanciado"));
}

const TPropertyTable& TClasseBase::TabelaDePropriedades()
{
    // The root table is empty; derived tables add their entries on top of it.
    static const TPropertyTable table;
    return table;
}

const TPropertyInfo& TClasseBase::PropertyInfo(const QString& PropertyName) const
{
    const TPropertyInfo* info = Properties().Find(PropertyName);
    if (!info)
        throw Exception(QStringLiteral("A propriedade \"%1\" não existe em %2").arg(PropertyName, ClassName()));
    return *info;
}

Variant TClasseBase::GetPropValue(const QString& PropertyName) const
{
    return PropertyInfo(PropertyName).Get(*this);
}

void TClasseBase::SetPropValue(const QString& PropertyName, const Variant& Value)
{
    const TPropertyInfo& info = PropertyInfo(PropertyName);
    if (info.IsReadOnly())
        throw Exception(QStringLiteral("A propriedade \"%1\" de %2 é somente leitura").arg(PropertyName, ClassName()));
    info.Set(*this, Value);
}

TObserver::TObserver(const QString& PropertyName) : FPropertyName(PropertyName) {}

TObserver::~TObserver()
{
    // The subject's destructor clears FSubject first, so an observer that outlives its subject
    // skips this Detach.
    if (FSubject)
        FSubject->Detach(this);
}
