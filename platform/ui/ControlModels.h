#pragma once

#include "DateTime.h"

#include <QDate>
#include <QObject>
#include <QString>

// What a screen's behaviour reads and writes of one control. The QML view binds to these and
// forwards the user's events to the presenter; the presenter never touches QML items.
// The object name is the control's name (EdtUsuario, BtnVoltar...), so views and scripts find it.
class TControlModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ Text WRITE SetText NOTIFY textChanged)
    Q_PROPERTY(QString prompt READ Prompt WRITE SetPrompt NOTIFY promptChanged)
    Q_PROPERTY(bool visible READ Visible WRITE SetVisible NOTIFY visibleChanged)
    Q_PROPERTY(bool enabled READ Enabled WRITE SetEnabled NOTIFY enabledChanged)
    Q_PROPERTY(QString color READ Color WRITE SetColor NOTIFY colorChanged)
    Q_PROPERTY(int tag READ Tag WRITE SetTag NOTIFY tagChanged)

public:
    explicit TControlModel(const QString& name, QObject* parent = nullptr);

    [[nodiscard]] const QString& Text() const { return m_text; }
    void SetText(const QString& value);
    [[nodiscard]] const QString& Prompt() const { return m_prompt; }
    void SetPrompt(const QString& value);
    [[nodiscard]] bool Visible() const { return m_visible; }
    void SetVisible(bool value);
    [[nodiscard]] bool Enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    // A colour name or "#rrggbb"; empty means the view's default.
    [[nodiscard]] const QString& Color() const { return m_color; }
    void SetColor(const QString& value);
    [[nodiscard]] int Tag() const { return m_tag; }
    void SetTag(int value);

    // Asks the view to move the keyboard focus to this control.
    Q_INVOKABLE void SetFocus() { emit focusRequested(); }

signals:
    void textChanged();
    void promptChanged();
    void visibleChanged();
    void enabledChanged();
    void colorChanged();
    void tagChanged();
    void focusRequested();

private:
    QString m_text;
    QString m_prompt;
    bool m_visible = true;
    bool m_enabled = true;
    QString m_color;
    int m_tag = 0;
};

class TLabelModel : public TControlModel
{
    Q_OBJECT
public:
    using TControlModel::TControlModel;
};

class TButtonModel : public TControlModel
{
    Q_OBJECT
public:
    using TControlModel::TControlModel;
};

// An edit: text and prompt from the base, plus what the view needs to offer the right keyboard.
class TEditModel : public TControlModel
{
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly NOTIFY readOnlyChanged)
    Q_PROPERTY(int maxLength READ MaxLength WRITE SetMaxLength NOTIFY maxLengthChanged)
    Q_PROPERTY(bool password READ Password WRITE SetPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool numeric READ Numeric WRITE SetNumeric NOTIFY numericChanged)
    Q_PROPERTY(bool email READ Email WRITE SetEmail NOTIFY emailChanged)

public:
    using TControlModel::TControlModel;

    [[nodiscard]] bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value);
    [[nodiscard]] int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int value);
    [[nodiscard]] bool Password() const { return m_password; }
    void SetPassword(bool value);
    [[nodiscard]] bool Numeric() const { return m_numeric; }
    void SetNumeric(bool value);
    // The e-mail keyboard (with "@"); an edit asks for digits or for an e-mail, not both.
    [[nodiscard]] bool Email() const { return m_email; }
    void SetEmail(bool value);

signals:
    void readOnlyChanged();
    void maxLengthChanged();
    void passwordChanged();
    void numericChanged();
    void emailChanged();
    // The user finished editing (Enter or leaving the field); the view emits it through Exit().
    void exited();

public:
    Q_INVOKABLE void Exit() { emit exited(); }

private:
    bool m_readOnly = false;
    int m_maxLength = 0;
    bool m_password = false;
    bool m_numeric = false;
    bool m_email = false;
};

// A date editor: the date is a TDateTime (days); the view sees it as a QDate.
class TDateEditModel : public TControlModel
{
    Q_OBJECT
    Q_PROPERTY(QDate date READ QtDate WRITE SetQtDate NOTIFY dateChanged)

public:
    explicit TDateEditModel(const QString& name, QObject* parent = nullptr);

    [[nodiscard]] TDateTime Date() const { return m_date; }
    void SetDate(TDateTime value);
    [[nodiscard]] QDate QtDate() const { return ToQDate(m_date); }
    void SetQtDate(const QDate& value) { SetDate(FromQDate(value)); }

signals:
    void dateChanged();

private:
    TDateTime m_date;
};

// A time-of-day editor: the time is a day fraction; the view edits it as "hh:nn:ss". A text that
// is not a time keeps the value and tells the view to show it again.
class TTimeEditModel : public TControlModel
{
    Q_OBJECT
    Q_PROPERTY(QString hora READ Hora WRITE SetHora NOTIFY horaChanged)

public:
    explicit TTimeEditModel(const QString& name, QObject* parent = nullptr);

    [[nodiscard]] TDateTime Date() const { return m_time; }
    void SetDate(TDateTime value);
    [[nodiscard]] QString Hora() const;
    void SetHora(const QString& text);

signals:
    void horaChanged();

private:
    TDateTime m_time = 0;
};

class TCheckBoxModel : public TControlModel
{
    Q_OBJECT
    Q_PROPERTY(bool checked READ IsChecked WRITE SetIsChecked NOTIFY checkedChanged)

public:
    using TControlModel::TControlModel;

    [[nodiscard]] bool IsChecked() const { return m_checked; }
    void SetIsChecked(bool value);

signals:
    void checkedChanged();

private:
    bool m_checked = false;
};
