/*
 * Reads the two shop-floor bar codes from text. The cycle code is walked as segments, each led by
 * a letter. The item code is split at the first position of each fixed letter, and its quantity is
 * checked by LerQuantidade before Currency parses it.
 */
#include "CodigosDeBarras.h"

TCodigoDeBarrasDoCiclo TCodigoDeBarrasDoCiclo::Ler(const QString& Texto)
{
    TCodigoDeBarrasDoCiclo r;
    static const QString letras = QStringLiteral("OLSP");
    qsizetype i = 0;
    // Anything before the first O, L, S or P is ignored.
    while (i < Texto.size() && !letras.contains(Texto.at(i)))
        ++i;
    while (i < Texto.size()) {
        const QChar letra = Texto.at(i);
        qsizetype fim = i + 1;
        while (fim < Texto.size() && !letras.contains(Texto.at(fim)))
            ++fim;
        // In "O12L" the final L ends the loop, so Lote stays 0. A letter in the middle with no
        // digits, as in "OL5", is read as 0.
        if (fim == i + 1 && fim == Texto.size())
            break; // a letter at the very end adds nothing
        bool ok = false;
        int valor = Texto.mid(i + 1, fim - i - 1).toInt(&ok);
        // An empty number or one with other characters counts as 0, yet the letter still sets
        // ComOrdemOuLote when it is O or L.
        if (!ok)
            valor = 0;
        if (letra == u'O' || letra == u'L')
            r.ComOrdemOuLote = true;
        (letra == u'O' ? r.OrdemDeProducao : letra == u'L' ? r.Lote : letra == u'S' ? r.Setor : r.Processo) = valor;
        i = fim;
    }
    return r;
}

bool TCodigoDeBarrasDoItem::LerQuantidade(const QString& Texto, Currency& Quantidade)
{
    // Labels are printed without regard to the device's number settings, so the mark may be either
    // one; a label never groups thousands, which keeps "2.5" from meaning 25.
    qsizetype marca = -1;
    for (qsizetype i = 0; i < Texto.size(); ++i) {
        const QChar c = Texto.at(i);
        if (c == u'.' || c == u',') {
            // A second mark, or a mark at the start or end, fails: "2.5" passes, while ".5", "5."
            // and "1.5.3" do not.
            if (marca >= 0 || i == 0 || i == Texto.size() - 1)
                return false;
            marca = i;
        } else if (c.unicode() < u'0' || c.unicode() > u'9') {
            return false;
        }
    }
    if (Texto.isEmpty())
        return false;
    QString normalizado = Texto;
    if (marca >= 0)
        normalizado[marca] = u'.';
    return Currency::TryParse(normalizado, Quantidade, TFormatSettings::EnUS());
}

std::optional<TCodigoDeBarrasDoItem> TCodigoDeBarrasDoItem::Ler(const QString& Texto)
{
    // The shortest valid text, "BI1V1C1A1G1Q1", has 13 characters.
    if (Texto.size() <= 12 || Texto.at(0) != QLatin1Char('B') || Texto.at(1) != QLatin1Char('I'))
        return std::nullopt;
    const qsizetype v = Texto.indexOf(QLatin1Char('V'));
    const qsizetype c = Texto.indexOf(QLatin1Char('C'));
    const qsizetype a = Texto.indexOf(QLatin1Char('A'));
    const qsizetype g = Texto.indexOf(QLatin1Char('G'));
    const qsizetype q = Texto.indexOf(QLatin1Char('Q'));
    // Every number between two letters has at least one character, and so has the quantity.
    if (v < 3 || c < v + 2 || a < c + 2 || g < a + 2 || q < g + 2 || q >= Texto.size() - 1)
        return std::nullopt;
    bool ok[5] = {};
    TCodigoDeBarrasDoItem item;
    item.CodigoItem = Texto.mid(2, v - 2).toInt(&ok[0]);
    item.CodigoVariacao = Texto.mid(v + 1, c - v - 1).toInt(&ok[1]);
    item.CodigoCor = Texto.mid(c + 1, a - c - 1).toInt(&ok[2]);
    item.CodigoAcabamento = Texto.mid(a + 1, g - a - 1).toInt(&ok[3]);
    item.CodigoGrade = Texto.mid(g + 1, q - g - 1).toInt(&ok[4]);
    for (bool b : ok)
        if (!b)
            return std::nullopt;
    if (!LerQuantidade(Texto.mid(q + 1), item.Quantidade))
        return std::nullopt;
    // Only the item code and the quantity must be above zero. The variation, colour, finish and
    // grade codes may be 0.
    if (item.CodigoItem <= 0 || !(item.Quantidade > Currency(0)))
        return std::nullopt;
    return item;
}
