/*
 * Serves, for one sector of a production order, the pieces planned for it and how many have
 * already been logged, as rows packets. PecasPrevistas sums planned quantities per item, variant,
 * color and finish of the sector. PecasPrevistasAlternativas does the same for pieces planned in
 * other sectors whose item lists this sector as an alternative, and adds the normal sector's code
 * and name. Both match planned rows to logged sums through DetailKey strings. They share the
 * planned columns, joins and filter text, so each parameter list must follow that text's order.
 */
#include "Database.h"
#include "ErpMethods.h"
#include "Packets.h"

#include <QHash>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Falls back to status 2 when there is no configuration row or its value is null.
int InactiveStatus(QSqlDatabase& db)
{
    const Variant v = Database::Scalar(db, "select first 1 STATUSINATIVO_CONFIG from CONFIG_SISTEMA");
    return v.IsNull() ? 2 : v.ToInt();
}

// Joins four consecutive integer columns with '/'. A null reads as 0, which lines up with the
// coalesce in Logged, so a planned row with no variant and a logged row with a null variant both
// give "12/0/5/0".
QString DetailKey(const QSqlQuery& q, int first)
{
    return QString("%1/%2/%3/%4")
        .arg(q.value(first).toInt())
        .arg(q.value(first + 1).toInt())
        .arg(q.value(first + 2).toInt())
        .arg(q.value(first + 3).toInt());
}

// Sums of scaled numbers arrive as exact decimal text under the high-precision policy.
Currency CurrencyAt(const QSqlQuery& q, int column)
{
    const QVariant v = q.value(column);
    Currency c;
    if (v.typeId() == QMetaType::QString && Currency::TryParse(v.toString(), c, TFormatSettings::EnUS()))
        return c;
    return v.isNull() ? Currency() : Currency::FromDouble(v.toDouble());
}

// Quantity already logged (production records) per item variant of an order, for the planned pieces of
// a sector: made in that sector in its normal flow, or elsewhere as that sector's alternative.
QHash<QString, Currency> Logged(QSqlDatabase& db, int empresa, int sector, int order)
{
    // Only records with PROCESSO_APONT = 0 count. The sector is bound twice: once for its
    // normal-flow records, where a null FLUXO_APONT counts as flow 0, and once as the normal
    // sector of alternative-flow records.
    QSqlQuery q = Database::Exec(db,
                                 "select ITEM_APONT, coalesce(VARIACAO_APONT, 0), coalesce(COR_APONT, 0), "
                                 "coalesce(ACABAMENTO_APONT, 0), sum(QUANTIDADE_APONT) "
                                 "from PCP_APONTAMENTO "
                                 "where ORDEMPRODUCAO_APONT = ? and EMPRESA_APONT = ? and PROCESSO_APONT = 0 "
                                 "  and ((SETOR_APONT = ? and coalesce(FLUXO_APONT, 0) = 0) "
                                 "    or (FLUXO_APONT = 1 and SETOR_NORMAL_APONT = ?)) "
                                 "group by 1, 2, 3, 4",
                                 {order, empresa, sector, sector});
    QHash<QString, Currency> logged;
    while (q.next())
        logged.insert(DetailKey(q, 0), CurrencyAt(q, 4));
    return logged;
}

const QString PlannedColumns = "P.ITEM_OPPECASETOR, P.VARIACAO_OPPECASETOR, P.COR_OPPECASETOR, "
                               "P.ACABAMENTO_OPPECASETOR, I.DESCRICAO_ITEM, V.DESCRICAO_VARIACAO, C.DESCRICAO_COR, "
                               "A.DESCRICAO_ACABAMENTO";
const QString PlannedJoins = "join PCP_ORDEMPRODUCAO O on O.AUTOINC_OP = P.OP_OPPECASETOR "
                             "left join ITEM I on I.CODIGO_ITEM = P.ITEM_OPPECASETOR "
                             "left join VARIACAO V on V.CODIGO_VARIACAO = P.VARIACAO_OPPECASETOR "
                             "left join COR C on C.CODIGO_COR = P.COR_OPPECASETOR "
                             "left join ACABAMENTO A on A.CODIGO_ACABAMENTO = P.ACABAMENTO_OPPECASETOR ";
// A lot of 0 matches every lot, which is why the lot is bound twice, and orders of company 0 are
// included for any session company.
const QString PlannedFilter = "P.OP_OPPECASETOR = ? and (? = 0 or P.LOTE_OPPECASETOR = ?) "
                              "and P.STATUS_OPPECASETOR <> ? and O.EMPRESA_OP in (0, ?) ";

QList<PacketColumn> Columns(bool alternative)
{
    QList<PacketColumn> c{{"Item", "int32"},
                          {"Variacao", "int32"},
                          {"Cor", "int32"},
                          {"Acabamento", "int32"},
                          {"DESCRICAO_ITEM", "string", 100},
                          {"DESCRICAO_VARIACAO", "string", 60},
                          {"DESCRICAO_COR", "string", 60},
                          {"DESCRICAO_ACABAMENTO", "string", 60},
                          {"QtdePrevista", "currency"},
                          {"QtdeApontada", "currency"}};
    // Alternative rows append the normal sector's code and name, so the packet grows from 10 to 12
    // columns.
    if (alternative)
        c << PacketColumn{"CODIGO_SETOR", "int32"} << PacketColumn{"DESCRICAO_SETOR", "string", 60};
    return c;
}

// The order must match Columns(): four codes, four descriptions, then the planned and logged
// quantities.
TVariantArray Row(const QSqlQuery& q, const Currency& planned, const Currency& logged)
{
    return {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
            q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7).toString(),
            planned, logged};
}

Variant PecasPrevistas(const CallContext& ctx, int sector, int order, int lot, bool onlyPlanned)
{
    return ctx.Db().ReadTransaction([&](QSqlDatabase& db) {
        const int empresa = ctx.EmpresaCodigo();
        QSqlQuery q = Database::Exec(db,
                                     "select " + PlannedColumns + ", sum(P.QUANTIDADE_OPPECASETOR) "
                                     "from PCP_ORDEMPRODUCAO_PECA_SETOR P " + PlannedJoins +
                                     "where P.SETOR_OPPECASETOR = ? and " + PlannedFilter +
                                     "group by 1, 2, 3, 4, 5, 6, 7, 8 order by 1, 2, 3, 4",
                                     {sector, order, lot, lot, InactiveStatus(db), empresa});
        QList<TVariantArray> rows;
        // With onlyPlanned the Logged query is skipped and the map stays empty, so every
        // QtdeApontada is a default Currency.
        const QHash<QString, Currency> logged = onlyPlanned ? QHash<QString, Currency>() : Logged(db, empresa, sector, order);
        while (q.next())
            rows.append(Row(q, CurrencyAt(q, 8), logged.value(DetailKey(q, 0))));
        return MakeRowsPacket(Columns(false), rows);
    });
}

Variant PecasPrevistasAlternativas(const CallContext& ctx, int sector, int order, int lot)
{
    return ctx.Db().ReadTransaction([&](QSqlDatabase& db) {
        const int empresa = ctx.EmpresaCodigo();
        const int inactive = InactiveStatus(db);
        // Rows come from the normal sectors of items whose ITEM_SETOR entry has an alternative in
        // this sector. The sector itself is excluded, and so are inactive normal sectors.
        QSqlQuery q = Database::Exec(db,
                                     "select " + PlannedColumns + ", sum(P.QUANTIDADE_OPPECASETOR), "
                                     "S.CODIGO_SETOR, S.DESCRICAO_SETOR "
                                     "from PCP_ORDEMPRODUCAO_PECA_SETOR P " + PlannedJoins +
                                     "join SETOR S on S.CODIGO_SETOR = P.SETOR_OPPECASETOR "
                                     "join ITEM_SETOR N on N.ITEM_ITEM_SETOR = P.ITEM_OPPECASETOR "
                                     "  and N.SETOR_ITEM_SETOR = P.SETOR_OPPECASETOR "
                                     "join ITEM_SETOR_ALTERNATIVO X on X.PRINCIPAL_ITEM_SETOR_ALT = N.AUTOINC_ITEM_SETOR "
                                     "where X.SETOR_ITEM_SETOR_ALT = ? and P.SETOR_OPPECASETOR <> ? and " + PlannedFilter +
                                     "and S.STATUS_SETOR <> ? "
                                     "group by 1, 2, 3, 4, 5, 6, 7, 8, 10, 11 order by 1, 2, 3, 4, 10",
                                     {sector, sector, order, lot, lot, inactive, empresa, inactive});
        QList<TVariantArray> rows;
        QHash<int, QHash<QString, Currency>> loggedBySector;
        while (q.next()) {
            // Logged runs once per normal sector and is cached. Its sums count that sector's own
            // normal-flow records plus the alternative-flow records that point back to it.
            const int normal = q.value(9).toInt();
            if (!loggedBySector.contains(normal))
                loggedBySector.insert(normal, Logged(db, empresa, normal, order));
            TVariantArray row = Row(q, CurrencyAt(q, 8), loggedBySector[normal].value(DetailKey(q, 0)));
            row << normal << q.value(10).toString();
            rows.append(row);
        }
        return MakeRowsPacket(Columns(true), rows);
    });
}

} // namespace

void RegisterPecasPrevistas(MethodRegistry& methods)
{
    methods.Register("TSMCadPCP_OrdemProducaoPecaSetor.GetPecasPrevistasParaSetor",
                     {{"CodSetor", ParamType::Int32},
                      {"CodOP", ParamType::Int32},
                      {"CodLote", ParamType::Int32},
                      {"SomenteQuantidadePrevista", ParamType::Bool}},
                     ParamType::Variant, [](const CallContext& ctx, const TVariantArray& a) {
                         // Null arguments become 0, and a null SomenteQuantidadePrevista becomes
                         // false.
                         return PecasPrevistas(ctx, a[0].IsNull() ? 0 : a[0].ToInt(), a[1].IsNull() ? 0 : a[1].ToInt(),
                                               a[2].IsNull() ? 0 : a[2].ToInt(), !a[3].IsNull() && a[3].ToBool());
                     });
    methods.Register("TSMCadPCP_OrdemProducaoPecaSetor.GetPecasPrevistasAlternativasParaSetor",
                     {{"CodSetor", ParamType::Int32}, {"CodOP", ParamType::Int32}, {"CodLote", ParamType::Int32}},
                     ParamType::Variant, [](const CallContext& ctx, const TVariantArray& a) {
                         return PecasPrevistasAlternativas(ctx, a[0].IsNull() ? 0 : a[0].ToInt(),
                                                           a[1].IsNull() ? 0 : a[1].ToInt(),
                                                           a[2].IsNull() ? 0 : a[2].ToInt());
                     });
}
