/*
 * Declares the value box that shows "[code] description", the pop-up window with OK and Cancel,
 * its one-field edit variant and the look settings they share, all as QML-visible models made by a
 * screen's presenter. Behaviour reaches screens through the std::function hooks, each called with
 * the object as Sender. Protected virtual steps let a subclass add to a tap, open, cancel or
 * change around those hooks. An edit input pairs one box with the edit window it owns.
 */
#pragma once

#include <QColor>
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class TRIVadizaCustomInput;
using TNotifyEvent = std::function<void(QObject* Sender)>;
using TChangeValueNotifyEvent = std::function<void(QObject* Sender, const QString& OldValue)>;
using TChangeAnexoNotifyEvent = std::function<void(QObject* Sender, QObject* OldAnexo)>;

// Value box showing a text (usually "[code] description") with a tappable edit area.
class TRIVadizaCustomInput : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen's presenter")
    Q_PROPERTY(QString Value READ Value NOTIFY ValueChanged)
    Q_PROPERTY(QColor TextColor READ TextColor WRITE SetTextColor NOTIFY StyleChanged)
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE SetBorderColor NOTIFY StyleChanged)
    Q_PROPERTY(QColor BackgroudColor READ BackgroudColor WRITE SetBackgroudColor NOTIFY StyleChanged)
    Q_PROPERTY(bool ForcarMascara READ ForcarMascara WRITE SetForcarMascara NOTIFY StyleChanged)
    Q_PROPERTY(bool enabled READ Enabled WRITE SetEnabled NOTIFY StyleChanged)
    Q_PROPERTY(bool visible READ Visible WRITE SetVisible NOTIFY StyleChanged)
    Q_PROPERTY(int Cod READ Cod NOTIFY ValueChanged)
    Q_PROPERTY(QString Desc READ Desc NOTIFY ValueChanged)

public:
    // What Cod reads when there is no code: the starting value, and what ExtrairCod returns for an
    // empty text.
    static constexpr int CodVazio = -999999;

    explicit TRIVadizaCustomInput(QObject* parent = nullptr);

    [[nodiscard]] QString Value() const { return FValue; }
    // Throws, leaving everything as it was, when ForcarMascara is on and the text fails the mask
    // or its code does not fit an int.
    void SetValue(const QString& value);
    [[nodiscard]] QColor TextColor() const { return FTextColor; }
    void SetTextColor(const QColor& c);
    [[nodiscard]] QColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(const QColor& c);
    [[nodiscard]] QColor BackgroudColor() const { return FBackgroudColor; }
    void SetBackgroudColor(const QColor& c);
    // Any object a screen hangs on the box; it reads null once that object is deleted.
    [[nodiscard]] QObject* Anexo() const { return FAnexo; }
    void SetAnexo(QObject* anexo);
    // When true, each stored value must match the mask, and Cod and Desc are parsed from it.
    [[nodiscard]] bool ForcarMascara() const { return FForcarMascara; }
    void SetForcarMascara(bool v);
    // Cod and Desc are notified through ValueChanged, though without ForcarMascara only
    // InsertValues changes them.
    [[nodiscard]] int Cod() const { return FCod; }
    [[nodiscard]] QString Desc() const { return FDesc; }
    [[nodiscard]] bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v);
    [[nodiscard]] bool Visible() const { return FVisible; }
    void SetVisible(bool v);

    // Store the value as "[code] description", with the description stripped of leading blanks;
    // the text overload throws when the code is not a base-10 integer.
    void InsertValues(int prCod, const QString& prDesc);
    void InsertValues(const QString& prCod, const QString& prDesc);
    // Static helpers: an empty text gives CodVazio or an empty description, and any other text off
    // the mask throws.
    [[nodiscard]] static int ExtrairCod(const QString& prValor);
    [[nodiscard]] static QString ExtrairDesc(const QString& prValor);
    [[nodiscard]] static bool SatisfazMascara(const QString& prValor);

    // Tap on "ButtonEditar" forwarded by the view.
    Q_INVOKABLE void ButtonEditarClick();

    // OnEditClick runs on an enabled tap, OnChangeValue with the previous text after each real
    // change, and OnChangeAnexo with the previous attachment.
    TNotifyEvent OnEditClick;
    TChangeValueNotifyEvent OnChangeValue;
    TChangeAnexoNotifyEvent OnChangeAnexo;

signals:
    void ValueChanged();
    void StyleChanged();

protected:
    // The edit input overrides these to open its window after OnEditClick and to mirror each
    // change into it.
    virtual void EditClick();
    virtual void ChangeValue(const QString& oldValue);

private:
    QString FValue;
    QColor FTextColor{0xFF000000u};
    QColor FBorderColor{0xFF808080u};
    QColor FBackgroudColor{0xFFFFFFFFu};
    QPointer<QObject> FAnexo;
    int FCod = CodVazio;
    QString FDesc;
    bool FForcarMascara = false;
    bool FEnabled = true;
    bool FVisible = true;
};

// Look of one button or of the title bar of a pop-up window.
class TRIVadizaDialogSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen's presenter")
    Q_PROPERTY(QColor FillColor READ FillColor WRITE SetFillColor NOTIFY Changed)
    Q_PROPERTY(QColor StrokeColor READ StrokeColor WRITE SetStrokeColor NOTIFY Changed)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE SetFontColor NOTIFY Changed)
    Q_PROPERTY(QString Text READ Text WRITE SetText NOTIFY Changed)
public:
    // Text and fill are given per part; stroke and font colour start from the defaults below.
    TRIVadizaDialogSettings(const QString& text, QColor fill, QObject* parent);
    [[nodiscard]] QColor FillColor() const { return FFillColor; }
    void SetFillColor(const QColor& c);
    [[nodiscard]] QColor StrokeColor() const { return FStrokeColor; }
    void SetStrokeColor(const QColor& c);
    [[nodiscard]] QColor FontColor() const { return FFontColor; }
    void SetFontColor(const QColor& c);
    [[nodiscard]] QString Text() const { return FText; }
    void SetText(const QString& t);
signals:
    void Changed();

private:
    QColor FFillColor;
    QColor FStrokeColor{0x00000000u};
    QColor FFontColor{0xFFFFFFFFu};
    QString FText;
};
using TRIVadizaButtonDialogSettings = TRIVadizaDialogSettings;
using TRIVadizaBarDialogSettings = TRIVadizaDialogSettings;

// Pop-up window with a title bar, a content area and OK / Cancel buttons; hidden until opened.
class TRIVadizaEmptyDialog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen's presenter")
    Q_PROPERTY(bool visible READ Visible NOTIFY VisibleChanged)
    Q_PROPERTY(QColor WindowColor READ WindowColor WRITE SetWindowColor NOTIFY StyleChanged)
    Q_PROPERTY(bool LockedBackground READ LockedBackground WRITE SetLockedBackground NOTIFY StyleChanged)
    Q_PROPERTY(bool ResizeWithScreen READ ResizeWithScreen WRITE SetResizeWithScreen NOTIFY StyleChanged)
    Q_PROPERTY(TRIVadizaDialogSettings* ConfirmButtonSettings READ ConfirmButtonSettings CONSTANT)
    Q_PROPERTY(TRIVadizaDialogSettings* CancelButtonSettings READ CancelButtonSettings CONSTANT)
    Q_PROPERTY(TRIVadizaDialogSettings* BarSettings READ BarSettings CONSTANT)

public:
    explicit TRIVadizaEmptyDialog(QObject* parent = nullptr);

    // Read-only to QML: only Open, Close and the button taps change it.
    [[nodiscard]] bool Visible() const { return FVisible; }
    [[nodiscard]] QColor WindowColor() const { return FWindowColor; }
    void SetWindowColor(const QColor& c);
    [[nodiscard]] bool LockedBackground() const { return FLockedBackground; }
    void SetLockedBackground(bool v);
    [[nodiscard]] bool ResizeWithScreen() const { return FResizeWithScreen; }
    void SetResizeWithScreen(bool v);
    [[nodiscard]] TRIVadizaDialogSettings* ConfirmButtonSettings() const { return FConfirmButtonSettings; }
    [[nodiscard]] TRIVadizaDialogSettings* CancelButtonSettings() const { return FCancelButtonSettings; }
    [[nodiscard]] TRIVadizaDialogSettings* BarSettings() const { return FBarSettings; }

    // Open runs OnOpen and then shows the window; Close runs OnClose and then hides it.
    virtual void Open();
    virtual void Close();

    // Entry points the view calls for OK, for Cancel and for a tap on the backdrop.
    Q_INVOKABLE void ButtonOKClick();
    Q_INVOKABLE void ButonCancelarClick();
    Q_INVOKABLE void RectangleBackgroundClick();

    // Each hook runs with the window as Sender; OnClickOk and OnClickCancel run before the window
    // hides.
    TNotifyEvent OnClickOk;
    TNotifyEvent OnClickCancel;
    TNotifyEvent OnOpen;
    TNotifyEvent OnClose;

signals:
    void VisibleChanged();
    void StyleChanged();

protected:
    virtual void ClickOk();
    virtual void ClickCancel();
    virtual void ClickBackground();
    virtual void OpenNotification();
    virtual void CloseNotification();
    // Signals only on a real change.
    void SetVisible(bool v);

private:
    bool FVisible = false;
    QColor FWindowColor{0xFFFFFFFFu};
    bool FLockedBackground = false;
    bool FResizeWithScreen = false;
    TRIVadizaDialogSettings* FConfirmButtonSettings;
    TRIVadizaDialogSettings* FCancelButtonSettings;
    TRIVadizaDialogSettings* FBarSettings;
};

// Kinds of on-screen keyboard the edit window can ask for; NumberPad, DecimalNumberPad and
// PhonePad count as numeric.
enum class TVirtualKeyboardType
{
    Default,
    NumberPad,
    NumbersAndPunctuation,
    PhonePad,
    Alphabet,
    URL,
    NamePhonePad,
    EmailAddress,
    DecimalNumberPad,
};

// Pop-up window holding one edit field ("EditValor").
class TRIVadizaEditDialog : public TRIVadizaEmptyDialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen's presenter")
    Q_PROPERTY(QString Value READ Value WRITE SetValue NOTIFY ValueChanged)
    Q_PROPERTY(bool Numerico READ Numerico NOTIFY StyleChanged)
    Q_PROPERTY(int FocoEditValor READ FocoEditValor NOTIFY FocoEditValorChanged)

public:
    explicit TRIVadizaEditDialog(QObject* parent = nullptr);

    [[nodiscard]] QString Value() const { return FValue; }
    // Signals only on a real change.
    void SetValue(const QString& v);
    // The value when the window was last opened or closed, which Cancel restores.
    [[nodiscard]] QString ValorAplicado() const { return FValorAplicado; }
    [[nodiscard]] TVirtualKeyboardType KeyboardType() const { return FKeyboardType; }
    void SetKeyboardType(TVirtualKeyboardType t);
    [[nodiscard]] bool Numerico() const;
    // Grows each time the edit field is asked to take the focus.
    [[nodiscard]] int FocoEditValor() const { return FFocoEditValor; }

    // Shows the window, then asks for the focus on its edit field.
    void Open() override;
    void Editar();

signals:
    void ValueChanged();
    void FocoEditValorChanged();

protected:
    // Cancel first puts back the value from opening.
    void ClickCancel() override;
    void OpenNotification() override;
    void CloseNotification() override;

private:
    QString FValue;
    QString FValorAplicado;
    TVirtualKeyboardType FKeyboardType = TVirtualKeyboardType::Default;
    int FFocoEditValor = 0;
};

// Value box whose edit area opens a pop-up edit window.
class TRIVadizaEditInput : public TRIVadizaCustomInput
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen's presenter")
    Q_PROPERTY(TRIVadizaEditDialog* Dialog READ Dialog CONSTANT)

public:
    explicit TRIVadizaEditInput(QObject* parent = nullptr);

    [[nodiscard]] TRIVadizaEditDialog* Dialog() const { return FDialog; }
    [[nodiscard]] QColor ColorBar() const;
    void SetColorBar(const QColor& c);
    [[nodiscard]] QString TextBar() const;
    void SetTextBar(const QString& t);
    [[nodiscard]] TVirtualKeyboardType KeyboardType() const;
    void SetKeyboardType(TVirtualKeyboardType t);
    // Asks the window's edit field to take the focus, whether or not the window is open.
    void Editar();

protected:
    void EditClick() override;
    void ChangeValue(const QString& oldValue) override;

private:
    // Made in the constructor as a child, so it lives and dies with the box; its OnClickOk is set
    // there.
    TRIVadizaEditDialog* FDialog;
};
