/*
 * Implements a keyed one-way text cipher and static helpers around it. Pass keeps a running value
 * seeded from the key's characters. For each text character it adds the character modulo 255, XORs
 * the result with the next key character in cycle and emits it as two upper-case hex digits.
 * Encrypt makes one pass with the given or stored key. In advanced mode it makes a second pass
 * over that hex output with the default key. Codifica builds a fresh cipher on each call, so
 * nothing carries between calls; decoding always fails.
 */
#include "ClassRorUdiruVurida.h"

#include "Exceptions.h"
#include "SharedKeys.h"

TRorUdiruVurida::TRorUdiruVurida(QObject* AOwner) : FDefaultKey(TChavesCompartilhadas::Get().ChavePadraoCifra)
{
    (void)AOwner;
}

void TRorUdiruVurida::SetKey(const QString& Value)
{
    if (Value != FKey)
        FKey = Value;
}

QString TRorUdiruVurida::Pass(const QString& text, const QString& key) const
{
    // An empty key takes its starting value from the default key but cycles over zero characters,
    // so every character is combined with the default key's first character.
    const QString& startKey = key.isEmpty() ? FDefaultKey : key;
    const QString& cycleKey = key.isEmpty() ? FDefaultKey : key;
    // n is the cycle length; j runs 1..n and wraps back to 1.
    const qsizetype n = key.isEmpty() ? 0 : key.size();

    uint32_t s = 0;
    if (!startKey.isEmpty()) {
        s = startKey[0].unicode();
        for (QChar c : startKey)
            s ^= c.unicode();
    }
    qsizetype j = 0;
    QString out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        s = (s + c.unicode()) % 255;
        if (j < n)
            ++j;
        else
            j = 1;
        const uint32_t k = cycleKey.isEmpty() ? 0 : cycleKey[j - 1].unicode();
        s ^= k;
        out += QString::number(s, 16).toUpper().rightJustified(2, '0');
    }
    return out;
}

QString TRorUdiruVurida::Encrypt(const QString& strCrypt, const QString& StrKey) const
{
    if (strCrypt.isEmpty())
        return QString();
    // An empty StrKey falls back to the key stored by SetKey, which Codifica always sets.
    const QString& k = StrKey.isEmpty() ? FKey : StrKey;
    QString once = Pass(strCrypt, k);
    if (FMode == TCryptMode::cyptSingle)
        return once;
    return Pass(once, FDefaultKey);
}

QString TRorUdiruVurida::Decrypt(const QString& strCrypt, const QString& StrKey) const
{
    (void)StrKey;
    if (strCrypt.isEmpty())
        return QString();
    try {
        // The inner throw is caught at once and replaced, so callers only ever see the second
        // message.
        throw Exception("Método de desencriptar não implementado");
    } catch (const Exception&) {
        throw Exception(QString("-- ZarOzozu9 --") + QChar('\r') +
                        "A seqüência de caracteres informada com o conteúdo criptografado não é válida." +
                        QChar('\r') + "Não obedece o padrão criptográfico necessário.");
    }
}

QString TFuncoesCriptografia::Codifica(const QString& sTexto, const QString& sChave, TCryptMode Modo)
{
    if (sTexto.isEmpty())
        return QString();
    TRorUdiruVurida cifra;
    cifra.SetKey(sChave);
    cifra.SetMode(Modo);
    return cifra.Encrypt(sTexto);
}

QString TFuncoesCriptografia::DeCodifica(const QString& sTextoCod, const QString& sChave, TCryptMode Modo)
{
    if (sTextoCod.isEmpty())
        return QString();
    TRorUdiruVurida cifra;
    cifra.SetKey(sChave);
    cifra.SetMode(Modo);
    return cifra.Decrypt(sTextoCod);
}
