/*
 * Cuts text before, after or between occurrences of a substring. Unless the search is
 * case-sensitive, both texts are upper-cased with the current locale before searching. Positions
 * are found on those prepared copies but the original text is sliced, and the original comes back
 * unchanged when there is no match. ApenasNumero checks Unicode numeric categories.
 */
#include "ClassFuncoesString.h"

#include <QLocale>

namespace {
QString Prepare(const QString& s, bool sensitive)
{
    return sensitive ? s : QLocale().toUpper(s);
}

// Position of the n-th occurrence, searching from the front or the back; -1 when absent.
qsizetype Find(const QString& text, const QString& sub, bool fromBack, int occurrence)
{
    if (sub.isEmpty() || occurrence < 1)
        return -1;
    // Starting at size or -1 makes the first step search from the last character or from index 0.
    // Each later step starts one before or after the previous match, so overlapping hits count:
    // "aa" in "aaa" is found at 0, then 1.
    qsizetype pos = fromBack ? text.size() : -1;
    for (int i = 0; i < occurrence; ++i) {
        if (fromBack) {
            pos = pos - 1 < 0 ? -1 : text.lastIndexOf(sub, pos - 1);
        } else {
            pos = text.indexOf(sub, pos + 1);
        }
        if (pos < 0)
            return -1;
    }
    return pos;
}
} // namespace

bool TFuncoesString::ApenasNumero(const QString& sTexto)
{
    const int count = int(sTexto.size() % 256);
    for (int i = 0; i < count; ++i) {
        switch (sTexto[i].category()) {
        case QChar::Number_DecimalDigit:
        case QChar::Number_Letter:
        case QChar::Number_Other: break;
        default: return false;
        }
    }
    return true;
}

QString TFuncoesString::CorteAte(const QString& sTexto, const QString& sSubString, bool bSensitive,
                                 bool TrasPraFrente, int pOcorrencia)
{
    const qsizetype pos = Find(Prepare(sTexto, bSensitive), Prepare(sSubString, bSensitive), TrasPraFrente,
                               pOcorrencia);
    if (pos < 0)
        return sTexto;
    return sTexto.left(pos);
}

QString TFuncoesString::CorteApos(const QString& sTexto, const QString& sSubString, bool bSensitive,
                                  bool TrasPraFrente)
{
    const qsizetype pos = Find(Prepare(sTexto, bSensitive), Prepare(sSubString, bSensitive), TrasPraFrente, 1);
    if (pos < 0)
        return sTexto;
    // The cut skips the matched substring itself, so "ab=cd" cut after "=" gives "cd".
    return sTexto.mid(pos + sSubString.size());
}

QString TFuncoesString::CorteEntre(const QString& sTexto, const QString& sSubString_1, const QString& sSubString_2,
                                   bool bSensitive, bool bTrasPraFrente)
{
    // Cuts at sSubString_2 first, then after sSubString_1 in what remains: "x[a]y" with "[" and
    // "]" becomes "x[a", then "a".
    return CorteApos(CorteAte(sTexto, sSubString_2, bSensitive, bTrasPraFrente, 1), sSubString_1, bSensitive,
                     bTrasPraFrente);
}
