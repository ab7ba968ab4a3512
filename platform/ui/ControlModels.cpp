/*
 * Property holders behind QML controls. Each setter stores the value and emits its change signal
 * only when the value differs, so bindings are not refreshed for nothing. The date model starts
 * from ::Date(). The time model keeps only the time of day, shows it as text, and parses typed
 * text back.
 */
#include "ControlModels.h"

TControlModel::TControlModel(const QString& name, QObject* parent) : QObject(parent)
{
    setObjectName(name);
}

// The setter compares with ==, so setting the value it already holds emits nothing.
#define VARIZO_SETTER(Class, Setter, Type, member, signal)                                                      \
    void Class::Setter(Type value)                                                                              \
    {                                                                                                           \
        if ((member) == value)                                                                                  \
            return;                                                                                             \
        (member) = value;                                                                                       \
        emit signal();                                                                                          \
    }

VARIZO_SETTER(TControlModel, SetText, const QString&, m_text, textChanged)
VARIZO_SETTER(TControlModel, SetPrompt, const QString&, m_prompt, promptChanged)
VARIZO_SETTER(TControlModel, SetVisible, bool, m_visible, visibleChanged)
VARIZO_SETTER(TControlModel, SetEnabled, bool, m_enabled, enabledChanged)
VARIZO_SETTER(TControlModel, SetColor, const QString&, m_color, colorChanged)
VARIZO_SETTER(TControlModel, SetTag, int, m_tag, tagChanged)
VARIZO_SETTER(TEditModel, SetReadOnly, bool, m_readOnly, readOnlyChanged)
VARIZO_SETTER(TEditModel, SetMaxLength, int, m_maxLength, maxLengthChanged)
VARIZO_SETTER(TEditModel, SetPassword, bool, m_password, passwordChanged)
VARIZO_SETTER(TEditModel, SetNumeric, bool, m_numeric, numericChanged)
VARIZO_SETTER(TEditModel, SetEmail, bool, m_email, emailChanged)
VARIZO_SETTER(TCheckBoxModel, SetIsChecked, bool, m_checked, checkedChanged)

TDateEditModel::TDateEditModel(const QString& name, QObject* parent)
    : TControlModel(name, parent), m_date(::Date())
{
}

void TDateEditModel::SetDate(TDateTime value)
{
    // Compares the underlying Value() of the two TDateTime objects.
    if (m_date.Value() == value.Value())
        return;
    m_date = value;
    emit dateChanged();
}

// ---------------------------------------------------------------- TTimeEditModel

TTimeEditModel::TTimeEditModel(const QString& name, QObject* parent) : TControlModel(name, parent) {}

void TTimeEditModel::SetDate(TDateTime value)
{
    // The date part is dropped, so the same time on another day emits nothing.
    value = TimeOf(value);
    if (m_time.Value() == value.Value())
        return;
    m_time = value;
    emit horaChanged();
}

QString TTimeEditModel::Hora() const
{
    // Hora is the text form of the stored time, built with FormatDateTime.
    return FormatDateTime(QStringLiteral("hh:nn:ss"), m_time);
}

void TTimeEditModel::SetHora(const QString& text)
{
    // Example: " 08:30:00" parses after trimming. "8:30" is invalid, so the signal is emitted
    // without a change, letting a bound field re-read Hora and show the stored time again.
    const QTime time = QTime::fromString(text.trimmed(), QStringLiteral("HH:mm:ss"));
    if (time.isValid())
        SetDate(FromQTime(time));
    else
        emit horaChanged();
}
