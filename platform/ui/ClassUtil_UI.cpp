/*
 * Builds and parses the "[code] description" texts that the screens show, using one shared
 * anchored regular expression. FormatarCodDesc produces the form. SatisfazMascara checks it, and
 * ExtrairCod and ExtrairDesc pull out its parts, throwing Exception when the text does not match.
 */
#include "ClassUtil_UI.h"

#include "Exceptions.h"

#include <QRegularExpression>

namespace {
// The pattern must match the whole text: one space after the bracket and at least one description
// character. "[12] Arroz" gives 12 and "Arroz", while "[12] " fails.
const QRegularExpression& Mascara()
{
    // "." stops at a line break, so a description with one fails the mask.
    static const QRegularExpression re(QRegularExpression::anchoredPattern(R"(\[(\d+)\] (.{1}.*))"));
    return re;
}
} // namespace

QString TUtilUI::FormatarCodDesc(qint64 iCod, const QString& sDescricao)
{
    return "[" + QString::number(iCod) + "] " + sDescricao;
}

bool TUtilUI::SatisfazMascara(const QString& Value)
{
    return !Value.isEmpty() && Mascara().match(Value).hasMatch();
}

qint64 TUtilUI::ExtrairCod(const QString& Value)
{
    const auto m = Value.isEmpty() ? QRegularExpressionMatch() : Mascara().match(Value);
    bool ok = false;
    // ok also stays false when the digits overflow qint64, so an oversized code throws like a
    // mismatch.
    const qint64 cod = m.hasMatch() ? m.captured(1).toLongLong(&ok) : 0;
    if (!ok)
        throw Exception("Não foi possível extrair um codigo, pois o valor recebido não satisfaz a máscara");
    return cod;
}

QString TUtilUI::ExtrairDesc(const QString& Value)
{
    const auto m = Value.isEmpty() ? QRegularExpressionMatch() : Mascara().match(Value);
    if (!m.hasMatch())
        throw Exception("Não foi possível extrair uma descrição, pois o valor recebido não satisfaz a máscara");
    return m.captured(2);
}
