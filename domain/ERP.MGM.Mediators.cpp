/*
 * Moves one entity property to and from a control. Update, reached through Notify, reads the
 * property by name, lets ParseMethod adjust it and passes it to ShowValue. NotifyChange, called
 * from the control's change event, reads GetViewValue, then validates, parses, converts by
 * property kind and writes with SetPropValue. The text and date subclasses only read and show
 * their control, and do nothing once it is destroyed.
 */
#include "ERP.MGM.Mediators.h"

#include "ClassCaixasDeDialogos.h"
#include "ControlModels.h"

#include <QScopeGuard>

#include <cmath>

namespace {
// Integers take the text form like the user typed it; floats and dates keep a date or number as is,
// since a date's text form is not a number.
Variant ConvertForKind(TPropertyKind kind, const Variant& value)
{
    // For an Integer property, a control text of "42" becomes 42. The setter's own conversion then
    // runs on that integer.
    switch (kind) {
    case TPropertyKind::Integer: return Variant(Variant(value.ToString()).ToInt());
    case TPropertyKind::Int64: return Variant(Variant(value.ToString()).ToInt64());
    case TPropertyKind::Float:
    case TPropertyKind::Currency:
    case TPropertyKind::DateTime:
        // A number or date already has a numeric value, so it is kept. Only text is parsed, using
        // the current format settings. Currency and DateTime leave here as doubles; the setter
        // made by TPropertyTableBuilder converts them to their own kind.
        if (value.IsNumeric() || value.Type() == TVarType::DateTime)
            return Variant(value.ToDouble());
        return Variant(Variant(value.ToString()).ToDouble(TFormatSettings::Current()));
    case TPropertyKind::Text: return Variant(value.ToString());
    case TPropertyKind::Boolean:
    case TPropertyKind::Enumeration:
    // These kinds come back empty, but IsWritable keeps them from ever being written.
    case TPropertyKind::Object: break;
    }
    return {};
}

bool IsWritable(TPropertyKind kind)
{
    return kind != TPropertyKind::Boolean && kind != TPropertyKind::Enumeration && kind != TPropertyKind::Object;
}
} // namespace

TMediatorView::TMediatorView(TClasseBase* Subject, const QString& PropertyName, TBindMode Mode)
    : TObserver(PropertyName), Mode(Mode)
{
    if (Subject)
        Subject->Attach(this);
}

void TMediatorView::Update()
{
    // With no subject, or in one-way-to-model mode, the control keeps whatever it shows.
    if (Mode == bmOneWayToModel || !Subject())
        return;
    Variant value = Subject()->GetPropValue(FPropertyName);
    if (ParseMethod)
        ParseMethod(prsToView, Subject(), value);
    ShowValue(value);
}

void TMediatorView::NotifyChange()
{
    // Writing refreshes this mediator's own control, whose change event comes straight back here.
    if (Mode == bmOneWayToView || !Subject() || FGravando)
        return;
    FGravando = true;
    // Clears the flag on every way out, early returns and exceptions included, so the user's next
    // change is written.
    const auto fimDaGravacao = qScopeGuard([this] { FGravando = false; });
    try {
        // Looked up first, so an unknown property name goes to the message box before the control
        // is read.
        const TPropertyInfo& info = Subject()->PropertyInfo(FPropertyName);
        Variant value = GetViewValue();
        if (value.IsEmpty()) // the control is gone
            return;
        // Validate and then ParseMethod may each rewrite the value in place. A false from Validate
        // drops the value without any message.
        if (!Validate || Validate(value)) {
            if (ParseMethod)
                ParseMethod(prsToModel, Subject(), value);
            if (IsWritable(info.Kind))
                Subject()->SetPropValue(FPropertyName, ConvertForKind(info.Kind, value));
        }
    } catch (const std::exception& e) {
        TCaixasDeDialogo::OkGenerico(TMsgDlgType::mtCustom, ExceptionMessage(e));
    }
}

TTextEditMediatorView::TTextEditMediatorView(TEditModel* Edit, TClasseBase* Subject, const QString& PropertyName,
                                             TBindMode Mode)
    : TMediatorView(Subject, PropertyName, Mode), FEdit(Edit)
{
}

Variant TTextEditMediatorView::GetViewValue() const
{
    // The QPointer turns null once the edit model is destroyed. The empty Variant it then yields
    // makes NotifyChange stop.
    return FEdit ? Variant(FEdit->Text()) : Variant();
}

void TTextEditMediatorView::ShowValue(const Variant& Value)
{
    if (FEdit)
        FEdit->SetText(Value.ToString());
}

TDateEditMediatorView::TDateEditMediatorView(TDateEditModel* DateEdit, TClasseBase* Subject,
                                             const QString& PropertyName, TBindMode Mode)
    : TMediatorView(Subject, PropertyName, Mode), FDateEdit(DateEdit)
{
}

Variant TDateEditMediatorView::GetViewValue() const
{
    return FDateEdit ? Variant(FDateEdit->Date()) : Variant();
}

void TDateEditMediatorView::ShowValue(const Variant& Value)
{
    if (FDateEdit)
        FDateEdit->SetDate(std::trunc(Value.ToDateTime().Value()));
}
