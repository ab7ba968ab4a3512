/*
 * Implements the "[code] description" value box, the look settings of pop-up parts, the pop-up
 * window with OK and Cancel, and its one-field edit variant. An edit input owns its edit window: a
 * tap on the box copies the box's value into the window and opens it, OK writes the window's value
 * back through SetValue, and every change of the box's value is mirrored into the window. With
 * ForcarMascara set, code and description are parsed out of each stored value; without it, they
 * come only from InsertValues.
 */
#include "PopupInputs.h"

#include "Exceptions.h"

#include <QRegularExpression>

namespace {

const QRegularExpression& Mascara()
{
    // The whole text must be "[", digits, "] " and at least one more character: "[12] Setor"
    // matches, while "[12] " and "[] x" do not.
    static const QRegularExpression re(QStringLiteral("\\A(?:\\[\\d+\\] .{1}.*)\\z"));
    return re;
}

QString SemBrancosAEsquerda(const QString& s)
{
    // Only leading whitespace is dropped; trailing blanks stay.
    qsizetype i = 0;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    return s.mid(i);
}

} // namespace

TRIVadizaCustomInput::TRIVadizaCustomInput(QObject* parent) : QObject(parent) {}

bool TRIVadizaCustomInput::SatisfazMascara(const QString& prValor)
{
    return Mascara().match(prValor).hasMatch();
}

int TRIVadizaCustomInput::ExtrairCod(const QString& prValor)
{
    // An empty text means no value: it gives the CodVazio marker, not an error.
    if (prValor.isEmpty())
        return CodVazio;
    if (!SatisfazMascara(prValor))
        throw Exception(
            QStringLiteral("Não foi possível extrair um codigo, pois o valor recebido não satisfaz a máscara"));
    // The mask makes the first ']' the one that closes the digits, so mid(1, fim - 1) is exactly
    // those digits: "[12] Setor" gives fim 3 and "12".
    const auto fim = prValor.indexOf(QLatin1Char(']'));
    bool ok = false;
    const int cod = prValor.mid(1, fim - 1).toInt(&ok);
    // Digits that overflow int, such as "[99999999999] x", pass the mask and are refused here.
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(prValor.mid(1, fim - 1)));
    return cod;
}

QString TRIVadizaCustomInput::ExtrairDesc(const QString& prValor)
{
    if (prValor.isEmpty())
        return {};
    if (!SatisfazMascara(prValor))
        throw Exception(QStringLiteral(
            "Não foi possível extrair uma descrição, pois o valor recebido não satisfaz a máscara"));
    // Everything after the first "] ": "[12] Setor A" gives "Setor A".
    return prValor.mid(prValor.indexOf(QStringLiteral("] ")) + 2);
}

void TRIVadizaCustomInput::SetValue(const QString& value)
{
    // Without ForcarMascara the value is stored as given, and Cod and Desc keep what InsertValues
    // last put there.
    if (FForcarMascara) {
        // Both extractions run before anything is stored, so a refused value leaves the input as it was.
        const int cod = ExtrairCod(value);
        const QString desc = ExtrairDesc(value);
        FCod = cod;
        FDesc = desc;
    }
    const QString antigo = FValue;
    FValue = value;
    // ValueChanged is emitted on every call, even with the same text; the change handlers run only
    // when the text differs.
    emit ValueChanged();
    if (antigo != value)
        ChangeValue(antigo);
}

void TRIVadizaCustomInput::ChangeValue(const QString& oldValue)
{
    if (OnChangeValue)
        OnChangeValue(this, oldValue);
}

void TRIVadizaCustomInput::InsertValues(int prCod, const QString& prDesc)
{
    // Without the mask, SetValue leaves Cod and Desc alone, so they are stored here; with the
    // mask, they are parsed back from the formatted text.
    if (!FForcarMascara) {
        FCod = prCod;
        FDesc = prDesc;
    }
    // With ForcarMascara, a blank description gives "[5] ", which fails the mask and throws.
    SetValue(QStringLiteral("[%1] %2").arg(prCod).arg(SemBrancosAEsquerda(prDesc)));
}

void TRIVadizaCustomInput::InsertValues(const QString& prCod, const QString& prDesc)
{
    bool ok = false;
    // Blanks around the code are tolerated and only base 10 is read; the error message quotes the
    // text as it was received.
    const int cod = prCod.trimmed().toInt(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(prCod));
    InsertValues(cod, prDesc);
}

void TRIVadizaCustomInput::SetTextColor(const QColor& c)
{
    // These style setters signal even when the value is unchanged.
    FTextColor = c;
    emit StyleChanged();
}
void TRIVadizaCustomInput::SetBorderColor(const QColor& c)
{
    FBorderColor = c;
    emit StyleChanged();
}
void TRIVadizaCustomInput::SetBackgroudColor(const QColor& c)
{
    FBackgroudColor = c;
    emit StyleChanged();
}
void TRIVadizaCustomInput::SetForcarMascara(bool v)
{
    FForcarMascara = v;
    emit StyleChanged();
}
void TRIVadizaCustomInput::SetEnabled(bool v)
{
    FEnabled = v;
    emit StyleChanged();
}
void TRIVadizaCustomInput::SetVisible(bool v)
{
    FVisible = v;
    emit StyleChanged();
}

void TRIVadizaCustomInput::SetAnexo(QObject* anexo)
{
    // FAnexo is a QPointer, so antigo is null when the old object has already been deleted.
    QObject* antigo = FAnexo;
    FAnexo = anexo;
    if (antigo != anexo && OnChangeAnexo)
        OnChangeAnexo(this, antigo);
}

void TRIVadizaCustomInput::ButtonEditarClick()
{
    // Taps are ignored while disabled, so neither the handler nor an edit input's window runs.
    if (FEnabled)
        EditClick();
}

void TRIVadizaCustomInput::EditClick()
{
    if (OnEditClick)
        OnEditClick(this);
}

TRIVadizaDialogSettings::TRIVadizaDialogSettings(const QString& text, QColor fill, QObject* parent)
    : QObject(parent), FFillColor(fill), FText(text)
{
}
void TRIVadizaDialogSettings::SetFillColor(const QColor& c)
{
    FFillColor = c;
    emit Changed();
}
void TRIVadizaDialogSettings::SetStrokeColor(const QColor& c)
{
    FStrokeColor = c;
    emit Changed();
}
void TRIVadizaDialogSettings::SetFontColor(const QColor& c)
{
    FFontColor = c;
    emit Changed();
}
void TRIVadizaDialogSettings::SetText(const QString& t)
{
    FText = t;
    emit Changed();
}

TRIVadizaEmptyDialog::TRIVadizaEmptyDialog(QObject* parent)
    : QObject(parent),
      FConfirmButtonSettings(new TRIVadizaDialogSettings(QStringLiteral("OK"), QColor(0xFF808080u), this)),
      FCancelButtonSettings(new TRIVadizaDialogSettings(QStringLiteral("Cancelar"), QColor(0xFF808080u), this)),
      FBarSettings(new TRIVadizaDialogSettings(QStringLiteral("TRIVadizaEmptyDialog"), QColor(0xFF000000u), this))
{
}

void TRIVadizaEmptyDialog::SetVisible(bool v)
{
    if (FVisible == v)
        return;
    FVisible = v;
    emit VisibleChanged();
}
void TRIVadizaEmptyDialog::SetWindowColor(const QColor& c)
{
    FWindowColor = c;
    emit StyleChanged();
}
void TRIVadizaEmptyDialog::SetLockedBackground(bool v)
{
    FLockedBackground = v;
    emit StyleChanged();
}
void TRIVadizaEmptyDialog::SetResizeWithScreen(bool v)
{
    FResizeWithScreen = v;
    emit StyleChanged();
}

void TRIVadizaEmptyDialog::Open()
{
    // OnOpen runs before the window shows, so a handler sees it still hidden.
    OpenNotification();
    SetVisible(true);
}

void TRIVadizaEmptyDialog::Close()
{
    CloseNotification();
    SetVisible(false);
}

void TRIVadizaEmptyDialog::ButtonOKClick()
{
    ClickOk();
}
void TRIVadizaEmptyDialog::ButonCancelarClick()
{
    ClickCancel();
}
void TRIVadizaEmptyDialog::RectangleBackgroundClick()
{
    ClickBackground();
}

void TRIVadizaEmptyDialog::ClickOk()
{
    // ClickOk and ClickCancel hide the window without CloseNotification, so OnClose runs only
    // through Close(). A handler that throws leaves the window visible.
    if (OnClickOk)
        OnClickOk(this);
    SetVisible(false);
}

void TRIVadizaEmptyDialog::ClickCancel()
{
    if (OnClickCancel)
        OnClickCancel(this);
    SetVisible(false);
}

void TRIVadizaEmptyDialog::ClickBackground()
{
    // With a locked background, a tap outside the window does nothing; otherwise it counts as
    // Cancel.
    if (!FLockedBackground)
        ClickCancel();
}

void TRIVadizaEmptyDialog::OpenNotification()
{
    if (OnOpen)
        OnOpen(this);
}

void TRIVadizaEmptyDialog::CloseNotification()
{
    if (OnClose)
        OnClose(this);
}

TRIVadizaEditDialog::TRIVadizaEditDialog(QObject* parent) : TRIVadizaEmptyDialog(parent) {}

void TRIVadizaEditDialog::SetValue(const QString& v)
{
    if (FValue == v)
        return;
    FValue = v;
    emit ValueChanged();
}

void TRIVadizaEditDialog::SetKeyboardType(TVirtualKeyboardType t)
{
    FKeyboardType = t;
    emit StyleChanged();
}

bool TRIVadizaEditDialog::Numerico() const
{
    return FKeyboardType == TVirtualKeyboardType::NumberPad || FKeyboardType == TVirtualKeyboardType::DecimalNumberPad
           || FKeyboardType == TVirtualKeyboardType::PhonePad;
}

void TRIVadizaEditDialog::Open()
{
    TRIVadizaEmptyDialog::Open();
    Editar();
}

void TRIVadizaEditDialog::Editar()
{
    // The view watches the counter, not its value: each increase is one request to focus the edit
    // field.
    ++FFocoEditValor;
    emit FocoEditValorChanged();
}

void TRIVadizaEditDialog::OpenNotification()
{
    // The value at opening, and again at closing, is the one Cancel goes back to.
    FValorAplicado = FValue;
    TRIVadizaEmptyDialog::OpenNotification();
}

void TRIVadizaEditDialog::CloseNotification()
{
    FValorAplicado = FValue;
    TRIVadizaEmptyDialog::CloseNotification();
}

void TRIVadizaEditDialog::ClickCancel()
{
    // The value is restored before the base class runs OnClickCancel and hides, so that handler
    // sees the value from opening.
    SetValue(FValorAplicado);
    TRIVadizaEmptyDialog::ClickCancel();
}

TRIVadizaEditInput::TRIVadizaEditInput(QObject* parent)
    : TRIVadizaCustomInput(parent), FDialog(new TRIVadizaEditDialog(this))
{
    // OK stores the window's text in the box; with ForcarMascara, a text off the mask throws here,
    // before the window hides.
    FDialog->OnClickOk = [this](QObject*) { SetValue(FDialog->Value()); };
}

// The bar's look lives in the window's bar settings; these accessors pass straight through.
QColor TRIVadizaEditInput::ColorBar() const
{
    return FDialog->BarSettings()->FillColor();
}
void TRIVadizaEditInput::SetColorBar(const QColor& c)
{
    FDialog->BarSettings()->SetFillColor(c);
}
QString TRIVadizaEditInput::TextBar() const
{
    return FDialog->BarSettings()->Text();
}
void TRIVadizaEditInput::SetTextBar(const QString& t)
{
    FDialog->BarSettings()->SetText(t);
}
TVirtualKeyboardType TRIVadizaEditInput::KeyboardType() const
{
    return FDialog->KeyboardType();
}
void TRIVadizaEditInput::SetKeyboardType(TVirtualKeyboardType t)
{
    FDialog->SetKeyboardType(t);
}

void TRIVadizaEditInput::Editar()
{
    FDialog->Editar();
}

void TRIVadizaEditInput::EditClick()
{
    // OnEditClick runs first, so a handler may change the value before it is copied into the
    // window; Open then records that copy as the value Cancel restores.
    TRIVadizaCustomInput::EditClick();
    FDialog->SetValue(Value());
    FDialog->Open();
}

void TRIVadizaEditInput::ChangeValue(const QString& oldValue)
{
    TRIVadizaCustomInput::ChangeValue(oldValue);
    // Keeps the window showing the box's value; the window's SetValue signals only on a real
    // change.
    FDialog->SetValue(Value());
}
