/*
 * Computes one apportionment weight for each non-deleted record of a client packet by evaluating a
 * stored type-3 formula once per record. CalcularFatorRateioItens reads the formula inside one
 * read transaction. For each row it gathers item and sector figures from ITEM and ITEM_SETOR,
 * caching them per item/sector/normal-sector triple, and hands the expression to a small
 * recursive-descent Parser. A name in the expression resolves first to those figures, then to the
 * row's own packet field, which Number converts to a double. Each result passes through ToWeight,
 * so a negative or non-finite value becomes a default Currency.
 */
#include "FormulaRateio.h"

#include "DataPacket.h"
#include "Database.h"
#include "Exceptions.h"

#include <QHash>
#include <QSqlQuery>
#include <QTime>

#include <cmath>

namespace {

// Recursive-descent evaluator: expr := term (('+'|'-') term)*; term := factor (('*'|'/') factor)*;
// factor := number | name | name '(' expr (',' expr)* ')' | '(' expr ')' | '-' factor.
class Parser
{
public:
    // Keeps references to the text and the callback, so both must outlive the Parser;
    // AvaliarExpressaoRateio builds and consumes it within one expression.
    Parser(const QString& text, const std::function<double(const QString&)>& value) : m_text(text), m_value(value) {}

    // Input left over after a complete expression is an error: in "2 3" the parser reads 2, skips
    // the space, and fails at position 3.
    double Parse()
    {
        const double v = Expr();
        Skip();
        if (m_pos < m_text.size())
            Fail("símbolo inesperado");
        return v;
    }

private:
    // The position is 1-based, and [[noreturn]] lets Factor and Function end on a Fail without
    // returning a value.
    [[noreturn]] void Fail(const QString& what) const
    {
        throw Exception(QString("Fórmula de rateio inválida (%1 na posição %2): %3").arg(what).arg(m_pos + 1).arg(m_text));
    }
    void Skip()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }
    // Leading whitespace is skipped even when the character does not match, so after a false
    // result m_text[m_pos] is already the next non-space character.
    bool Accept(QChar c)
    {
        Skip();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // Loops instead of recursing so operators of one level associate to the left: 8-2-1 gives 5,
    // not 7.
    double Expr()
    {
        double v = Term();
        for (;;) {
            if (Accept('+'))
                v += Term();
            else if (Accept('-'))
                v -= Term();
            else
                return v;
        }
    }
    // Same left-to-right loop as Expr but binding tighter: in 1+2*3, Term consumes 2*3 before Expr
    // sees '+', giving 7.
    double Term()
    {
        double v = Factor();
        for (;;) {
            if (Accept('*'))
                v *= Factor();
            else if (Accept('/')) {
                const double d = Factor();
                v = d == 0.0 ? 0.0 : v / d; // a weight of a row without the divisor counts as nothing
            } else
                return v;
        }
    }
    // Every nesting step passes through here: a parenthesis, a unary minus or a function argument.
    // So m_depth caps recursion at 64 levels, and a chain of 65 minus signs fails.
    double Factor()
    {
        if (++m_depth > 64)
            Fail("expressão aninhada demais");
        // The guard restores m_depth on every exit, including when Fail throws.
        struct Leave
        {
            int& d;
            ~Leave() { --d; }
        } leave{m_depth};
        Skip();
        if (m_pos >= m_text.size())
            Fail("fim inesperado");
        if (Accept('-'))
            return -Factor();
        if (Accept('(')) {
            const double v = Expr();
            if (!Accept(')'))
                Fail("falta ')'");
            return v;
        }
        const QChar c = m_text[m_pos];
        if (c.isDigit() || c == '.') {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == '.'))
                ++m_pos;
            bool ok = false;
            const double v = m_text.mid(start, m_pos - start).toDouble(&ok);
            if (!ok)
                Fail("número inválido");
            return v;
        }
        if (c.isLetter() || c == '_') {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == '_'))
                ++m_pos;
            // Names are uppercased, so "peso_item" and "PESO_ITEM" resolve alike, and a name
            // followed by '(' is treated as a function call rather than a value.
            const QString name = m_text.mid(start, m_pos - start).toUpper();
            if (Accept('('))
                return Function(name);
            return m_value(name);
        }
        Fail("símbolo inesperado");
    }
    // Only MAX and MIN with two arguments and SE with three are known. SE picks its second
    // argument when the first is non-zero, so SE(PESO_ITEM, PESO_ITEM, 1) gives 1 for an item of
    // weight 0. Every argument is evaluated, so an unknown name in an unused branch still throws.
    double Function(const QString& name)
    {
        QList<double> args{Expr()};
        while (Accept(','))
            args << Expr();
        if (!Accept(')'))
            Fail("falta ')'");
        if (name == "MAX" && args.size() == 2)
            return std::max(args[0], args[1]);
        if (name == "MIN" && args.size() == 2)
            return std::min(args[0], args[1]);
        if (name == "SE" && args.size() == 3)
            return args[0] != 0.0 ? args[1] : args[2];
        Fail("função desconhecida " + name);
    }

    const QString& m_text;
    const std::function<double(const QString&)>& m_value;
    qsizetype m_pos = 0;
    int m_depth = 0;
};

// Converts a packet value for a formula: null or empty gives 0, text that does not parse gives 0,
// and booleans give 1 or 0. A time held as the day fraction 0.5 becomes 43200 seconds, rounded to
// the millisecond.
double Number(const Variant& v, TFieldType type)
{
    if (v.IsNullOrEmpty())
        return 0.0;
    if (type == ftTime)
        return std::round(v.ToDouble() * 86400.0 * 1000.0) / 1000.0; // times count in seconds
    if (type == ftString || type == ftMemo) {
        bool ok = false;
        const double d = v.ToString().toDouble(&ok);
        return ok ? d : 0.0;
    }
    if (type == ftBoolean)
        return v.ToBool() ? 1.0 : 0.0;
    return v.ToDouble();
}

// Database times become seconds since midnight, matching what Number yields for packet time
// fields: 01:30:00 gives 5400.
double Seconds(const QVariant& v)
{
    return v.isNull() ? 0.0 : QTime(0, 0).msecsTo(v.toTime()) / 1000.0;
}

// What a formula may name besides the packet's own fields, read once per item.
struct ItemFacts
{
    QHash<QString, double> Values;
};

// Reads the item's weight, area and volume, then the sector's hourly rate and times. When the
// record has a normal sector that differs from its own, the figures come from the alternative
// entry under the normal sector's ITEM_SETOR row. Missing sector data still inserts zeros. A
// missing ITEM row leaves its three names out, so the formula's lookup falls through to the packet
// fields and throws if the packet lacks them.
ItemFacts ReadFacts(QSqlDatabase& db, int item, int sector, int normalSector)
{
    ItemFacts f;
    QSqlQuery i = Database::Exec(db, "select PESO_ITEM, AREA_ITEM, VOLUMESPORAGRUPAMENTO_ITEM from ITEM where CODIGO_ITEM = ?",
                                 {item});
    if (i.next()) {
        f.Values.insert("PESO_ITEM", i.value(0).toDouble());
        f.Values.insert("AREA_ITEM", i.value(1).toDouble());
        f.Values.insert("VOLUMESPORAGRUPAMENTO_ITEM", i.value(2).toDouble());
    }
    const bool alternative = normalSector != 0 && normalSector != sector;
    QSqlQuery s = alternative
                      ? Database::Exec(db,
                                       "select X.QTDEPRODHORA_ITEM_SETOR_ALT, X.TEMPO_ITEM_SETOR_ALT, "
                                       "X.TEMPOAJUSTES_ITEM_SETOR_ALT from ITEM_SETOR N "
                                       "join ITEM_SETOR_ALTERNATIVO X on X.PRINCIPAL_ITEM_SETOR_ALT = N.AUTOINC_ITEM_SETOR "
                                       "where N.ITEM_ITEM_SETOR = ? and N.SETOR_ITEM_SETOR = ? and X.SETOR_ITEM_SETOR_ALT = ?",
                                       {item, normalSector, sector})
                      : Database::Exec(db,
                                       "select QTDEPRODHORA_ITEM_SETOR, TEMPO_ITEM_SETOR, TEMPOAJUSTES_ITEM_SETOR "
                                       "from ITEM_SETOR where ITEM_ITEM_SETOR = ? and SETOR_ITEM_SETOR = ?",
                                       {item, sector});
    const bool found = s.next();
    f.Values.insert("QTDEPRODHORA_ITEM_SETOR", found ? s.value(0).toDouble() : 0.0);
    f.Values.insert("TEMPO_ITEM_SETOR", found ? Seconds(s.value(1)) : 0.0);
    f.Values.insert("TEMPOAJUSTES_ITEM_SETOR", found ? Seconds(s.value(2)) : 0.0);
    return f;
}

Currency ToWeight(double w)
{
    if (!std::isfinite(w) || w < 0.0)
        return Currency();
    return Currency::FromDouble(w);
}

} // namespace

double AvaliarExpressaoRateio(const QString& expression, const std::function<double(const QString& name)>& value)
{
    return Parser(expression, value).Parse();
}

Variant CalcularFatorRateioItens(const CallContext& ctx, const Variant& itens, int formula)
{
    const TDataPacket packet = TDataPacket::FromVariant(itens);
    QList<int> rows; // the records the client walks: every row but the deleted ones
    for (int r = 0; r < packet.RowCount(); ++r)
        if (packet.RowStatus(r) != usDeleted)
            rows << r;
    TVariantArray weights;
    // Equal weights need no database: every remaining row simply gets 1.
    if (formula == 0) {
        for (qsizetype i = 0; i < rows.size(); ++i)
            weights << Variant(Currency::FromDouble(1.0));
        return Variant(weights);
    }
    // All lookups share one read transaction. Any exception from a formula, such as an unknown
    // name, leaves the whole call, so no weights are returned.
    return ctx.Db().ReadTransaction([&](QSqlDatabase& db) {
        QSqlQuery f = Database::Exec(db,
                                     "select TIPO_FORMULACOMP, EXPRESSAO_FORMULACOMP from PCP_FORMULA_COMPOSICAO "
                                     "where CODIGO_FORMULACOMP = ?",
                                     {formula});
        if (!f.next())
            throw Exception(QString("A fórmula de rateio de código %1 não existe").arg(formula));
        if (f.value(0).toInt() != 3)
            throw Exception(QString("A fórmula de código %1 não é uma fórmula de rateio de tempo (tipo 3)").arg(formula));
        // A blank stored expression becomes "1", which then yields a weight of 1 per row like any
        // other formula.
        const QString expression = f.value(1).toString().trimmed().isEmpty() ? "1" : f.value(1).toString();
        QHash<QString, ItemFacts> facts;
        const auto field = [&](const QString& name) { return packet.FieldIndex(name); };
        const auto intAt = [&](int row, const QString& name) {
            const int i = field(name);
            const Variant v = i < 0 ? Variant::Null() : packet.Value(row, i);
            return v.IsNullOrEmpty() ? 0 : v.ToInt();
        };
        for (int r : rows) {
            const int item = intAt(r, "ITEM_APONT"), sector = intAt(r, "SETOR_APONT"),
                      normal = intAt(r, "SETOR_NORMAL_APONT");
            // Rows that share item, sector and normal sector read their figures once; ten rows of
            // item 7 in sector 3 with no normal sector all use the key "7/3/0".
            const QString key = QString("%1/%2/%3").arg(item).arg(sector).arg(normal);
            if (!facts.contains(key))
                facts.insert(key, ReadFacts(db, item, sector, normal));
            const ItemFacts& fact = facts[key];
            // The cached figures take precedence over packet fields of the same name.
            const double w = AvaliarExpressaoRateio(expression, [&](const QString& name) {
                if (fact.Values.contains(name))
                    return fact.Values.value(name);
                const int i = field(name);
                if (i < 0)
                    throw Exception(QString("A fórmula de rateio %1 usa o campo desconhecido %2").arg(formula).arg(name));
                return Number(packet.Value(r, i), packet.Fields()[size_t(i)].DataType);
            });
            weights << Variant(ToWeight(w));
        }
        return Variant(weights);
    });
}
