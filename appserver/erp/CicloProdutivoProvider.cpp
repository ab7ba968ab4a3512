/*
 * Serves a production cycle with its records to the client as one nested data packet, and writes
 * the client's delta back. For a fetch, the master select and four detail selects are turned into
 * JSON rows by position, following the Column lists. The nested arrays go in the order
 * PacketDefs() builds the field tree, and the result is decoded once into a TDataPacket. For an
 * apply, ApplyCycle walks the cycle rows and checks each against the session's company and the
 * rows it references, then writes it through WriteRow. ApplyRecords then handles the items
 * (process 0 and 1), interruptions (2) and adjustments (3), with their reason and non-conformity
 * details, all inside one write transaction. Each Column list must stay in step with the select it
 * describes, column for column.
 */
#include "CicloProdutivoProvider.h"

#include "AppliedRequests.h"
#include "Audit.h"
#include "DataPacket.h"
#include "Database.h"
#include "ErpMethods.h"
#include "Exceptions.h"
#include "FormulaRateio.h"
#include "KeyReservations.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

#include <cmath>
#include <optional>

namespace {

// One column of a packet dataset. Its position in its list is its position in the matching select,
// because RowJson reads cells by index.
struct Column
{
    QString Name;
    // Picks the packet's field type and the conversion used in both directions, CellJson for
    // reading and ToColumn for writing.
    TFieldType Type;
    // The string length advertised in the packet; 0 for non-string columns.
    int Size = 0;
    bool Own = true; // a column of the dataset's table; the others are joined, read-only
    bool Span = false; // a time span kept as NUMERIC(18,4) seconds; the client reads it as a date-time
};

// A span column is typed ftTime for the client but flagged Span, so CellJson and ToColumn convert
// between seconds and a day-zero date-time.
Column SpanColumn(const char* name)
{
    return {QString::fromLatin1(name), ftTime, 0, true, true};
}

// The dataset's table columns first (in this order in every select), then the joined ones.
const QList<Column> MasterColumns{
    {"CODIGO_CICLOPCP", ftInteger},
    {"EMPRESA_CICLOPCP", ftInteger},
    {"ORDEMPRODUCAO_CICLOPCP", ftInteger},
    {"LOTEPRODUCAO_CICLOPCP", ftInteger},
    {"POSTODETRABALHO_CICLOPCP", ftInteger},
    {"SETOR_CICLOPCP", ftInteger},
    {"RESPONSAVEL_CICLOPCP", ftInteger},
    {"SEQUENCIAL_CICLOPCP", ftInteger},
    {"QTDEPESSOASEQUIPE_CICLOPCP", ftInteger},
    {"FORMULARATEIO_CICLOPCP", ftInteger},
    {"DTEXECUCAO_CICLOPCP", ftDateTime},
    {"DTPREVISTA_CICLOPCP", ftDateTime},
    {"OBSERVACOES_CICLOPCP", ftString, 1000},
    {"HORARIO_INICIO_CICLOPCP", ftTime},
    {"HORARIO_TERMINO_CICLOPCP", ftTime},
    SpanColumn("TEMPO_TOTAL_CICLOPCP"),
    SpanColumn("TEMPOPRODUZINDO_CICLOPCP"),
    SpanColumn("TEMPORETRABALHANDO_CICLOPCP"),
    SpanColumn("TEMPOAJUSTESMAQ_CICLOPCP"),
    SpanColumn("TEMPOINTERRUPCOES_CICLOPCP"),
    SpanColumn("TEMPOINTERRUPCAO_P_CICLOPCP"),
    SpanColumn("TEMPOINTERRUPCAO_T_CICLOPCP"),
    SpanColumn("TEMPOPREVISTOPRODUCAO_CICLOPCP"),
    SpanColumn("TEMPOPREVISTOAJUSTE_CICLOPCP"),
    SpanColumn("TEMPOPREVISTOINTERRUP_CICLOPCP"),
    {"DATAHORAINICIO_CICLOPCP", ftDateTime},
    {"DESCRICAO_SETOR", ftString, 60, false},
    {"TEMPOPADRAOAJUSTE_SETOR", ftTime, 0, false},
    {"DIFERENCIAVARIACAO_SETOR", ftString, 1, false},
    {"DIFERENCIACOR_SETOR", ftString, 1, false},
    {"DIFERENCIAACABAMENTO_SETOR", ftString, 1, false},
    {"DESCRICAO_POSTOTRAB", ftString, 60, false},
    {"SETOR_POSTOTRAB", ftInteger, 0, false},
    {"DESCRICAO_SETORPT", ftString, 60, false},
    {"NOME_RESPONSAVEL", ftString, 120, false},
    {"DESCRICAO_OP", ftString, 100, false},
    {"TURNO_OP", ftInteger, 0, false},
    {"REFERENCIA_LOTE", ftString, 20, false},
    {"DESCRICAO_LOTE", ftString, 60, false},
    {"DESCRICAO_FORMULACOMP", ftString, 60, false},
};
// Left joins keep the cycle even when a referenced row is missing. P.RAZAOSOCIAL_PESSOA fills
// NOME_RESPONSAVEL and SPT.DESCRICAO_SETOR fills DESCRICAO_SETORPT, by position only. Binds:
// company, then code.
const QString MasterSelect =
    "select C.CODIGO_CICLOPCP, C.EMPRESA_CICLOPCP, C.ORDEMPRODUCAO_CICLOPCP, C.LOTEPRODUCAO_CICLOPCP, "
    "C.POSTODETRABALHO_CICLOPCP, C.SETOR_CICLOPCP, C.RESPONSAVEL_CICLOPCP, C.SEQUENCIAL_CICLOPCP, "
    "C.QTDEPESSOASEQUIPE_CICLOPCP, C.FORMULARATEIO_CICLOPCP, C.DTEXECUCAO_CICLOPCP, C.DTPREVISTA_CICLOPCP, "
    "C.OBSERVACOES_CICLOPCP, C.HORARIO_INICIO_CICLOPCP, C.HORARIO_TERMINO_CICLOPCP, C.TEMPO_TOTAL_CICLOPCP, "
    "C.TEMPOPRODUZINDO_CICLOPCP, C.TEMPORETRABALHANDO_CICLOPCP, C.TEMPOAJUSTESMAQ_CICLOPCP, "
    "C.TEMPOINTERRUPCOES_CICLOPCP, C.TEMPOINTERRUPCAO_P_CICLOPCP, C.TEMPOINTERRUPCAO_T_CICLOPCP, "
    "C.TEMPOPREVISTOPRODUCAO_CICLOPCP, C.TEMPOPREVISTOAJUSTE_CICLOPCP, C.TEMPOPREVISTOINTERRUP_CICLOPCP, "
    "C.DATAHORAINICIO_CICLOPCP, "
    "S.DESCRICAO_SETOR, S.TEMPOPADRAOAJUSTE_SETOR, S.DIFERENCIAVARIACAO_SETOR, S.DIFERENCIACOR_SETOR, "
    "S.DIFERENCIAACABAMENTO_SETOR, PT.DESCRICAO_POSTOTRAB, PT.SETOR_POSTOTRAB, SPT.DESCRICAO_SETOR, "
    "P.RAZAOSOCIAL_PESSOA, O.DESCRICAO_OP, O.TURNO_OP, L.REFERENCIA_LOTE, L.DESCRICAO_LOTE, "
    "F.DESCRICAO_FORMULACOMP "
    "from PCP_CICLO_PRODUTIVO C "
    "left join SETOR S on S.CODIGO_SETOR = C.SETOR_CICLOPCP "
    "left join PCP_POSTO_DE_TRABALHO PT on PT.CODIGO_POSTOTRAB = C.POSTODETRABALHO_CICLOPCP "
    "left join SETOR SPT on SPT.CODIGO_SETOR = PT.SETOR_POSTOTRAB "
    "left join PESSOA P on P.CODIGO_PESSOA = C.RESPONSAVEL_CICLOPCP "
    "left join PCP_ORDEMPRODUCAO O on O.AUTOINC_OP = C.ORDEMPRODUCAO_CICLOPCP "
    "left join PCP_LOTE L on L.CODIGO_LOTE = C.LOTEPRODUCAO_CICLOPCP "
    "left join PCP_FORMULA_COMPOSICAO F on F.CODIGO_FORMULACOMP = C.FORMULARATEIO_CICLOPCP "
    "where C.EMPRESA_CICLOPCP = ? and C.CODIGO_CICLOPCP = ?";

// The PCP_APONTAMENTO columns shared by the items, interruptions and adjustments. AUTOINC_APONT
// comes first, so AddDefs and WriteRow treat it as the key.
const QList<Column> ApontColumns{
    {"AUTOINC_APONT", ftInteger},
    {"EMPRESA_APONT", ftInteger},
    {"CICLOPRODUTIVO_APONT", ftInteger},
    {"ORDEMPRODUCAO_APONT", ftInteger},
    {"LOTE_APONT", ftInteger},
    {"SETOR_APONT", ftInteger},
    {"DATA_APONT", ftDateTime},
    {"PROCESSO_APONT", ftInteger},
    {"ITEM_APONT", ftInteger},
    {"VARIACAO_APONT", ftInteger},
    {"COR_APONT", ftInteger},
    {"ACABAMENTO_APONT", ftInteger},
    {"GRADE_APONT", ftInteger},
    {"QUANTIDADE_APONT", ftCurrency},
    {"FLUXO_APONT", ftInteger},
    {"SETOR_NORMAL_APONT", ftInteger},
    {"HORAINICIO_APONT", ftTime},
    {"HORAFIM_APONT", ftTime},
    SpanColumn("TEMPOTOTAL_APONT"),
    {"FATORRATEIOTEMPO_APONT", ftCurrency},
    {"OBSERVACAO_APONT", ftString, 1000},
    {"PREVISTA_APONT", ftString, 1},
};
// Has no leading "select", so each detail select can prefix it and append its own extra
// expressions in the order of its Column list.
const QString ApontSelect =
    "A.AUTOINC_APONT, A.EMPRESA_APONT, A.CICLOPRODUTIVO_APONT, A.ORDEMPRODUCAO_APONT, A.LOTE_APONT, A.SETOR_APONT, "
    "A.DATA_APONT, A.PROCESSO_APONT, A.ITEM_APONT, A.VARIACAO_APONT, A.COR_APONT, A.ACABAMENTO_APONT, "
    "A.GRADE_APONT, A.QUANTIDADE_APONT, A.FLUXO_APONT, A.SETOR_NORMAL_APONT, A.HORAINICIO_APONT, "
    "A.HORAFIM_APONT, A.TEMPOTOTAL_APONT, A.FATORRATEIOTEMPO_APONT, A.OBSERVACAO_APONT, A.PREVISTA_APONT";
// Joins shared by the item and adjustment selects: descriptions and the standard times of the item
// in the cycle's sector (normal flow) or as the alternative of its normal-flow sector.
const QString ItemJoins =
    "join PCP_CICLO_PRODUTIVO C on C.CODIGO_CICLOPCP = A.CICLOPRODUTIVO_APONT "
    "left join ITEM I on I.CODIGO_ITEM = A.ITEM_APONT "
    "left join VARIACAO V on V.CODIGO_VARIACAO = A.VARIACAO_APONT "
    "left join COR CO on CO.CODIGO_COR = A.COR_APONT "
    "left join ACABAMENTO AC on AC.CODIGO_ACABAMENTO = A.ACABAMENTO_APONT "
    "left join SETOR SN on SN.CODIGO_SETOR = A.SETOR_NORMAL_APONT "
    "left join ITEM_SETOR ISN on ISN.ITEM_ITEM_SETOR = A.ITEM_APONT and ISN.SETOR_ITEM_SETOR = C.SETOR_CICLOPCP "
    "left join ITEM_SETOR ISA on ISA.ITEM_ITEM_SETOR = A.ITEM_APONT and ISA.SETOR_ITEM_SETOR = A.SETOR_NORMAL_APONT "
    "left join ITEM_SETOR_ALTERNATIVO ALT on ALT.PRINCIPAL_ITEM_SETOR_ALT = ISA.AUTOINC_ITEM_SETOR "
    "  and ALT.SETOR_ITEM_SETOR_ALT = C.SETOR_CICLOPCP ";
// Example: a record with normal sector 5 in a cycle of sector 7 is alternative flow, so its
// standards come from ALT. A normal sector that is null, 0 or 7 uses ISN, the item's row for the
// cycle's sector.
const QString AlternativeFlow = "coalesce(A.SETOR_NORMAL_APONT, 0) <> 0 and A.SETOR_NORMAL_APONT <> C.SETOR_CICLOPCP";
// The detail row with a null TIPO_APTDET carries the reason of an interruption or adjustment.
// Non-conformities always have a type, so they never match this join; WriteReason relies on the
// same rule.
const QString ReasonJoins = "left join PCP_APONTAMENTO_DET D on D.APONTAMENTO_APTDET = A.AUTOINC_APONT and D.TIPO_APTDET is null "
                            "left join MOTIVO M on M.CODIGO_MOTIVO = D.MOTIVO_FALHA_APTDET ";

// Takes the base list by value, so the shared ApontColumns stays unchanged while each detail list
// gets its extras.
QList<Column> WithExtra(QList<Column> columns, const QList<Column>& extra)
{
    columns.append(extra);
    return columns;
}

// The extras match ItemSelect's trailing expressions one for one.
const QList<Column> ItemColumns = WithExtra(ApontColumns, {
    {"DESCRICAO_ITEM", ftString, 100, false},
    {"DESCRICAO_VARIACAO", ftString, 60, false},
    {"DESCRICAO_COR", ftString, 60, false},
    {"DESCRICAO_ACABAMENTO", ftString, 60, false},
    {"DESCRICAO_SETOR_NORMAL", ftString, 60, false},
    {"QTDEPRODHORA_ITEM_SETOR", ftCurrency, 0, false},
    {"TEMPO_ITEM_SETOR", ftTime, 0, false},
});
// Only processes 0 and 1 are produced items. A missing standard rate reads as 0, a missing
// standard time as 00:00:00, and a missing normal sector as 'INDEFINIDO'.
const QString ItemSelect =
    "select " + ApontSelect + ", I.DESCRICAO_ITEM, V.DESCRICAO_VARIACAO, CO.DESCRICAO_COR, AC.DESCRICAO_ACABAMENTO, "
    "coalesce(SN.DESCRICAO_SETOR, 'INDEFINIDO'), "
    "coalesce(case when " + AlternativeFlow + " then ALT.QTDEPRODHORA_ITEM_SETOR_ALT else ISN.QTDEPRODHORA_ITEM_SETOR end, 0), "
    "coalesce(case when " + AlternativeFlow + " then ALT.TEMPO_ITEM_SETOR_ALT else ISN.TEMPO_ITEM_SETOR end, "
    "  cast('00:00:00' as time)) "
    "from PCP_APONTAMENTO A " + ItemJoins +
    "where A.CICLOPRODUTIVO_APONT = ? and A.PROCESSO_APONT in (0, 1) order by A.AUTOINC_APONT";

// The four extras come from the reason detail row and its MOTIVO, in InterruptionSelect's order.
const QList<Column> InterruptionColumns = WithExtra(ApontColumns, {
    {"MOTIVO_FALHA_APTDET", ftInteger, 0, false},
    {"VALOR_APTDET", ftCurrency, 0, false},
    {"DESCRICAO_MOTIVO", ftString, 60, false},
    {"TIPOINTERRUPCAO_MOTIVO", ftInteger, 0, false},
});
// Process 2 only. Each record has at most one reason row, so each interruption yields one row as
// long as that holds.
const QString InterruptionSelect =
    "select " + ApontSelect + ", D.MOTIVO_FALHA_APTDET, D.VALOR_APTDET, M.DESCRICAO_MOTIVO, M.TIPOINTERRUPCAO_MOTIVO "
    "from PCP_APONTAMENTO A " + ReasonJoins +
    "where A.CICLOPRODUTIVO_APONT = ? and A.PROCESSO_APONT = 2 order by A.AUTOINC_APONT";

// TEMPOAJUSTES_ITEM_SETOR is the item's adjustment time for the flow picked by AlternativeFlow,
// falling back to the sector's standard.
const QList<Column> AdjustmentColumns = WithExtra(ApontColumns, {
    {"MOTIVO_FALHA_APTDET", ftInteger, 0, false},
    {"VALOR_APTDET", ftCurrency, 0, false},
    {"DESCRICAO_MOTIVO", ftString, 60, false},
    {"DESCRICAO_ITEM", ftString, 100, false},
    {"DESCRICAO_VARIACAO", ftString, 60, false},
    {"DESCRICAO_COR", ftString, 60, false},
    {"DESCRICAO_ACABAMENTO", ftString, 60, false},
    {"DESCRICAO_SETOR_NORMAL", ftString, 60, false},
    {"TEMPOAJUSTES_ITEM_SETOR", ftTime, 0, false},
});
// nullif treats an adjustment time of 00:00:00 as unset. The cycle sector's
// TEMPOPADRAOAJUSTE_SETOR then applies, so a zero item time never hides the sector standard.
// Process 3 only.
const QString AdjustmentSelect =
    "select " + ApontSelect + ", D.MOTIVO_FALHA_APTDET, D.VALOR_APTDET, M.DESCRICAO_MOTIVO, I.DESCRICAO_ITEM, "
    "V.DESCRICAO_VARIACAO, CO.DESCRICAO_COR, AC.DESCRICAO_ACABAMENTO, coalesce(SN.DESCRICAO_SETOR, 'INDEFINIDO'), "
    "coalesce(nullif(case when " + AlternativeFlow + " then ALT.TEMPOAJUSTES_ITEM_SETOR_ALT "
    "  else ISN.TEMPOAJUSTES_ITEM_SETOR end, cast('00:00:00' as time)), S.TEMPOPADRAOAJUSTE_SETOR) "
    "from PCP_APONTAMENTO A " + ItemJoins + ReasonJoins +
    "left join SETOR S on S.CODIGO_SETOR = C.SETOR_CICLOPCP "
    "where A.CICLOPRODUTIVO_APONT = ? and A.PROCESSO_APONT = 3 order by A.AUTOINC_APONT";

// APONTAMENTO_APTDET must stay at index 1: FetchCicloProdutivo groups the rows by nc.value(1).
const QList<Column> NonConformityColumns{
    {"AUTOINC_APTDET", ftInteger},
    {"APONTAMENTO_APTDET", ftInteger},
    {"MOTIVO_FALHA_APTDET", ftInteger},
    {"QUANTIDADE_APTDET", ftCurrency},
    {"TIPO_APTDET", ftInteger},
    {"SETOR_OCOR_APTDET", ftInteger},
    {"OBSERVACAO_APTDET", ftString, 1000},
    {"VALOR_APTDET", ftCurrency},
    {"DESCRICAO_MOTIVO", ftString, 60, false},
    {"DESCRICAO_SETOR", ftString, 60, false},
};
// Ordered by record, then key, so each record's array in the fetch keeps a stable order.
const QString NonConformitySelect =
    "select D.AUTOINC_APTDET, D.APONTAMENTO_APTDET, D.MOTIVO_FALHA_APTDET, D.QUANTIDADE_APTDET, D.TIPO_APTDET, "
    "D.SETOR_OCOR_APTDET, D.OBSERVACAO_APTDET, D.VALOR_APTDET, M.DESCRICAO_MOTIVO, S.DESCRICAO_SETOR "
    "from PCP_APONTAMENTO A "
    // "+ 0" keeps the record's key index out of the join, so the engine starts from the cycle's records
    // (by the cycle's index) and reaches their details by theirs, instead of reading every detail row
    // of every cycle and looking its record up.
    "join PCP_APONTAMENTO_DET D on D.APONTAMENTO_APTDET = A.AUTOINC_APONT + 0 "
    "left join MOTIVO M on M.CODIGO_MOTIVO = D.MOTIVO_FALHA_APTDET "
    "left join SETOR S on S.CODIGO_SETOR = D.SETOR_OCOR_APTDET "
    "where A.CICLOPRODUTIVO_APONT = ? and A.PROCESSO_APONT in (0, 1) and D.TIPO_APTDET is not null "
    "order by D.APONTAMENTO_APTDET, D.AUTOINC_APTDET";

// Names of the nested dataset fields. The delta is read by these names and PacketDefs declares
// them, so both must agree with the client.
const QString ItemsField = "SQLDSItensProduzidos";
const QString InterruptionsField = "SQLDSInterrupcoes";
const QString AdjustmentsField = "SQLDSAjustesMaq";
const QString NonConformitiesField = "SQLDSNaoConformidades";

// The same policy the client applies: the key locates, the table's own columns are written.
void AddDefs(TFieldDef& parent, const QList<Column>& columns)
{
    // Only the first column of each list becomes the key (inWhere and inKey), required only if it
    // is the table's own. Other own columns get inUpdate and joined ones get no flags, so WriteRow
    // never writes them. The key is found by comparing addresses with front(), which works because
    // the loop binds by reference.
    for (const Column& c : columns) {
        TFieldDef& def = parent.AddChild(c.Name, c.Type, c.Size, c.Own && &c == &columns.front());
        def.ProviderFlags = &c == &columns.front() ? TProviderFlags(pfInWhere | pfInKey)
                            : c.Own                ? TProviderFlags(pfInUpdate)
                                                   : TProviderFlags();
    }
}

// The tree is master columns, then items (holding non-conformities as their last field), then
// adjustments, then interruptions. FetchCicloProdutivo appends nested arrays in exactly this
// order. Dataset fields get cleared flags so they are never taken for writable columns.
std::vector<TFieldDef> PacketDefs()
{
    TFieldDef root;
    AddDefs(root, MasterColumns);
    TFieldDef& items = root.AddChild(ItemsField, ftDataSet);
    items.ProviderFlags = {};
    AddDefs(items, ItemColumns);
    TFieldDef& nonConformities = items.AddChild(NonConformitiesField, ftDataSet);
    nonConformities.ProviderFlags = {};
    AddDefs(nonConformities, NonConformityColumns);
    TFieldDef& adjustments = root.AddChild(AdjustmentsField, ftDataSet);
    adjustments.ProviderFlags = {};
    AddDefs(adjustments, AdjustmentColumns);
    TFieldDef& interruptions = root.AddChild(InterruptionsField, ftDataSet);
    interruptions.ProviderFlags = {};
    AddDefs(interruptions, InterruptionColumns);
    return root.ChildDefs;
}

// The packet is written in its JSON form (docs/packets.md) and decoded once: much cheaper than
// filling a dataset field by field.
QJsonArray FieldsJson(const std::vector<TFieldDef>& defs)
{
    QJsonArray fields;
    for (const TFieldDef& def : defs) {
        QJsonArray flags;
        if (def.ProviderFlags & pfInUpdate)
            flags.append("inUpdate");
        if (def.ProviderFlags & pfInWhere)
            flags.append("inWhere");
        if (def.ProviderFlags & pfInKey)
            flags.append("inKey");
        // Each flag becomes a name in "flags". Dataset fields carry their own child list under
        // "fields", built recursively.
        QJsonObject f{{"name", def.Name}, {"type", FieldTypeName(def.DataType)}, {"size", def.Size},
                      {"required", def.Required}, {"flags", flags}};
        if (def.DataType == ftDataSet)
            f.insert("fields", FieldsJson(def.ChildDefs));
        fields.append(f);
    }
    return fields;
}

// Scaled numbers arrive as exact decimal text (high-precision policy); asking the query for its
// record to learn the scale would cost a metadata query per call.
std::optional<Currency> CurrencyOf(const QVariant& v)
{
    // A null gives nullopt and so a JSON null. Text that does not parse as US-format decimal also
    // gives nullopt rather than an error. Any other type goes through double.
    if (v.isNull())
        return std::nullopt;
    if (v.typeId() == QMetaType::QString) {
        Currency c;
        if (Currency::TryParse(v.toString(), c, TFormatSettings::EnUS()))
            return c;
        return std::nullopt;
    }
    return Currency::FromDouble(v.toDouble());
}

// The first column of the first row as an integer; Null when there is no row or it is null.
Variant IntScalar(QSqlDatabase& db, const QString& sql, const TVariantArray& binds)
{
    // The value is narrowed with toInt, so callers get an int32 Variant, and a null only when
    // there is no row or the cell is null.
    QSqlQuery q = Database::Exec(db, sql, binds);
    if (!q.next() || q.value(0).isNull())
        return Variant::Null();
    return int32_t(q.value(0).toInt());
}

// A span of whole milliseconds in the packets' date-time text, counted from day 0 (1899-12-30), so
// that a span of a day or more reads on the client as the same date-time span it sent.
QString SpanText(int64_t milliseconds)
{
    // Example: 90,000,000 ms (25 hours) gives 1899-12-31T01:00:00.000. A negative span gives a
    // time before day zero.
    static const QDateTime dayZero(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return dayZero.addMSecs(milliseconds).toString("yyyy-MM-dd'T'HH:mm:ss.zzz");
}

// Null cells stay null whatever the column type. Span columns are converted before the switch,
// because their Type is ftTime while their storage is seconds.
QJsonValue CellJson(const QSqlQuery& q, int index, const Column& column)
{
    const QVariant v = q.value(index);
    if (v.isNull())
        return QJsonValue::Null;
    if (column.Span) {
        // Rounds half away from zero to whole milliseconds, since C++ division truncates. Example:
        // 1.2346 s is raw 12346, plus 5 gives 12351, divided by 10 gives 1235 ms; raw -12346 gives
        // -1235.
        const std::optional<Currency> seconds = CurrencyOf(v);
        // Currency counts ten-thousandths: tenths of a millisecond.
        return seconds ? QJsonValue(SpanText((seconds->Raw() + (seconds->Raw() < 0 ? -5 : 5)) / 10))
                       : QJsonValue(QJsonValue::Null);
    }
    switch (column.Type) {
    case ftInteger: return v.toInt();
    case ftCurrency: {
        const std::optional<Currency> c = CurrencyOf(v);
        return c ? QJsonValue(c->ToString(TFormatSettings::EnUS())) : QJsonValue(QJsonValue::Null);
    }
    // Time columns are sent as a time of day on day zero, the same base SpanText uses.
    case ftTime: return "1899-12-30T" + v.toTime().toString("HH:mm:ss.zzz");
    case ftDateTime: return v.toDateTime().toString("yyyy-MM-dd'T'HH:mm:ss.zzz");
    // Strings, and any type not listed, are sent as text with blanks trimmed at both ends.
    default: return v.toString().trimmed();
    }
}

// Reads cells by position, so the select must return at least as many columns as the list has, in
// the same order.
QJsonArray RowJson(const QSqlQuery& q, const QList<Column>& columns)
{
    QJsonArray row;
    for (int i = 0; i < columns.size(); ++i)
        row.append(CellJson(q, i, columns[i]));
    return row;
}

// One query per detail dataset, bound only by the cycle code; the company was already checked on
// the master select.
QJsonArray DetailJson(QSqlDatabase& db, const QString& sql, const QList<Column>& columns, int cycle)
{
    QJsonArray rows;
    QSqlQuery q = Database::Exec(db, sql, {cycle});
    while (q.next())
        rows.append(RowJson(q, columns));
    return rows;
}

// ---------------------------------------------------------------- applying a delta

// The most pieces one quantity may count: the client's own "no limit".
constexpr int64_t MaxQuantity = 9999999999LL;

// A value written into a column, refused when the column cannot hold it.
QVariant ToColumn(const Variant& value, const Column& c)
{
    // Null or empty becomes a null QVariant, written as SQL NULL even for the quantity and time
    // columns checked below.
    if (value.IsNullOrEmpty())
        return QVariant();
    const QString& column = c.Name;
    // The client sends spans as date-times counted in days. Example: 1.5 days is 129,600,000 ms,
    // which becomes Currency raw 1,296,000,000, that is 129,600 seconds as exact decimal text. The
    // negated comparison also refuses NaN.
    if (c.Span) {
        const double days = value.ToDateTime();
        if (days < 0.0)
            throw EDatabaseError(QString("O tempo do campo %1 não pode ser negativo").arg(column));
        // Bounded far above any real span (a million hours) so the seconds always fit.
        if (!(days < 50000.0))
            throw EDatabaseError(
                QString("O tempo do campo %1 passa do limite de um milhão de horas").arg(column));
        // Rounded to the nearest millisecond, the same precision CellJson sends back.
        const int64_t milliseconds = std::llround(days * MSecsPerDay);
        return Currency::FromRaw(milliseconds * 10).ToString(TFormatSettings::EnUS());
    }
    switch (c.Type) {
    case ftInteger: return value.ToInt();
    case ftCurrency: {
        // The range check applies only to columns whose name starts with QUANTIDADE_; other
        // currency columns accept any value.
        const Currency amount = value.ToCurrency();
        // Counted pieces: never negative, and no more than the client itself takes as "no limit".
        if (c.Name.startsWith("QUANTIDADE_") &&
            (amount < Currency() || amount > Currency::FromInt64(MaxQuantity)))
            throw EDatabaseError(
                QString("A quantidade do campo %1 deve estar entre 0 e %2").arg(column).arg(MaxQuantity));
        return amount.ToString(TFormatSettings::EnUS());
    }
    case ftTime: {
        // The negated range check also refuses NaN. An input of 1.25 (a day and six hours) is
        // refused rather than stored as 06:00.
        const double t = value.ToDateTime();
        // A TIME column holds a time of day; anything else would silently lose whole days.
        if (!(t >= 0.0 && t < 1.0))
            throw EDatabaseError(QString("O valor do campo %1 deve ser um horário do dia").arg(column));
        return ToQTime(TDateTime(t));
    }
    // Date-times are converted without a range check.
    case ftDateTime: return ToQDateTime(value.ToDateTime());
    default: return value.ToString();
    }
}

// State shared by every apply step of one transaction. Db is the open write transaction and
// Empresa the session's company, which is forced into the company columns.
struct ApplyContext
{
    QSqlDatabase& Db;
    int Empresa;
    NewKeys& Inserted; // the keys of the new rows, checked against the user's reservations at the end
};

// A read-only view of one delta row, looking fields up by name on each call. A field missing from
// the packet reads as Null, with no flags and an empty detail, so callers use Has where absence
// matters. It holds a reference to the packet and must not outlive it.
class DeltaRow
{
public:
    DeltaRow(const TDataPacket& packet, int row) : m_packet(packet), m_row(row) {}

    [[nodiscard]] TUpdateStatus Status() const { return m_packet.RowStatus(m_row); }
    [[nodiscard]] int Field(const QString& name) const { return m_packet.FieldIndex(name); }
    [[nodiscard]] bool Has(const QString& name) const { return Field(name) >= 0; }
    [[nodiscard]] Variant Value(const QString& name) const
    {
        const int f = Field(name);
        return f < 0 ? Variant::Null() : m_packet.Value(m_row, f);
    }
    [[nodiscard]] Variant OldValue(const QString& name) const
    {
        const int f = Field(name);
        return f < 0 ? Variant::Null() : m_packet.OldValue(m_row, f);
    }
    [[nodiscard]] TProviderFlags Flags(const QString& name) const
    {
        const int f = Field(name);
        return f < 0 ? TProviderFlags() : m_packet.Fields()[size_t(f)].ProviderFlags;
    }
    // On an inserted row every field counts as changed, so WriteRow writes all present inUpdate
    // columns.
    [[nodiscard]] bool Changed(const QString& name) const
    {
        return Status() == usInserted || !SameValue(Value(name), OldValue(name));
    }
    [[nodiscard]] TDataPacket Detail(const QString& name) const
    {
        const int f = Field(name);
        return f < 0 ? TDataPacket() : m_packet.Detail(m_row, f);
    }
    // The key the row had on the server (its current value for a new row).
    [[nodiscard]] Variant Key(const QString& name) const
    {
        return Status() == usInserted ? Value(name) : OldValue(name);
    }

    // Null and empty are equal to each other only. If either side is a string they compare as
    // text, so 1 equals "1"; otherwise they compare numerically, so 1 equals 1.0.
    static bool SameValue(const Variant& a, const Variant& b)
    {
        if (a.IsNullOrEmpty() || b.IsNullOrEmpty())
            return a.IsNullOrEmpty() == b.IsNullOrEmpty();
        if (a.Type() == TVarType::String || b.Type() == TVarType::String)
            return a.ToString() == b.ToString();
        return a.ToDouble() == b.ToDouble();
    }

private:
    const TDataPacket& m_packet;
    int m_row;
};

// The key of a modified or deleted row is its old value, so a client editing the key column cannot
// redirect the write to another row.
int KeyOf(const DeltaRow& row, const QString& keyField, const QString& what)
{
    if (!row.Has(keyField))
        throw EDatabaseError(what + ": o campo chave " + keyField + " não veio no pacote de alterações");
    const Variant key = row.Key(keyField);
    if (key.IsNullOrEmpty())
        throw EDatabaseError(what + ": registro sem o valor do campo chave " + keyField);
    return key.ToInt();
}

// Writes a row of one of the provider's tables; columns come only from the table's own column list.
void WriteRow(const ApplyContext& ctx, const DeltaRow& row, const QString& table, const QList<Column>& columns,
              int key, const QHash<QString, QVariant>& forced)
{
    // Column names and values are collected in step, so the placeholders bind in the same order.
    QStringList names;
    QVariantList values;
    for (const Column& c : columns) {
        // Joined columns are never written. The key goes only into the insert list or the update's
        // where.
        if (!c.Own || c.Name == columns.front().Name)
            continue;
        // Forced values replace what the client sent. On an update they are written only when they
        // differ from the old value converted the same way, so an update that changes nothing
        // issues no statement.
        if (forced.contains(c.Name)) {
            if (row.Status() == usInserted || forced.value(c.Name) != ToColumn(row.OldValue(c.Name), c)) {
                names << c.Name;
                values << forced.value(c.Name);
            }
            continue;
        }
        // A client column is written only when the delta carries it, flags it inUpdate in its own
        // field definitions, and has changed it.
        if (!row.Has(c.Name) || !(row.Flags(c.Name) & pfInUpdate) || !row.Changed(c.Name))
            continue;
        names << c.Name;
        values << ToColumn(row.Value(c.Name), c);
    }
    QString sql;
    // Inserts put the key first, then one placeholder per column.
    if (row.Status() == usInserted) {
        names.prepend(columns.front().Name);
        values.prepend(key);
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i)
            marks << "?";
        sql = "insert into " + table + " (" + names.join(", ") + ") values (" + marks.join(", ") + ")";
    } else {
        // An update with nothing to set returns early, so the not-found check below never runs for
        // it.
        if (names.isEmpty())
            return;
        QStringList sets;
        for (const QString& n : names)
            sets << n + " = ?";
        sql = "update " + table + " set " + sets.join(", ") + " where " + columns.front().Name + " = ?";
        values << key;
    }
    QSqlQuery q;
    try {
        // The driver's message is re-thrown with the table name in front, so the client knows
        // which table refused the row.
        q = Database::ExecValues(ctx.Db, sql, values);
    } catch (const EDatabaseError& e) {
        throw EDatabaseError(table + ": " + ExceptionMessage(e).trimmed());
    }
    // An update that matched no row means the row is gone. Throwing rolls back the whole
    // transaction instead of silently losing the edit.
    if (row.Status() == usModified && q.numRowsAffected() == 0)
        throw EDatabaseError(QString("%1: o registro de código %2 não foi encontrado (excluído por outro usuário?)")
                                 .arg(table)
                                 .arg(key));
}

// The reason of an interruption or adjustment lives in its one detail row.
void WriteReason(const ApplyContext& ctx, const DeltaRow& row, int apont)
{
    // Only the interruption and adjustment datasets carry MOTIVO_FALHA_APTDET, so for items this
    // does nothing.
    if (!row.Has("MOTIVO_FALHA_APTDET"))
        return;
    // An unchanged reason and value on a modified row leave the detail row alone. Inserted rows
    // always reach the write.
    if (row.Status() == usModified && !row.Changed("MOTIVO_FALHA_APTDET") && !row.Changed("VALOR_APTDET"))
        return;
    const Variant motivo = row.Value("MOTIVO_FALHA_APTDET");
    // Converted only to test for null. The bound value is read again as Currency, and a null value
    // is stored as zero.
    const QVariant valor = ToColumn(row.Value("VALOR_APTDET"), Column{"VALOR_APTDET", ftCurrency});
    // A null reason is stored as code 0, not NULL.
    const int code = motivo.IsNullOrEmpty() ? 0 : motivo.ToInt();
    QSqlQuery q = Database::Exec(ctx.Db,
                                 "update PCP_APONTAMENTO_DET set MOTIVO_FALHA_APTDET = ?, VALOR_APTDET = ? "
                                 "where APONTAMENTO_APTDET = ? and TIPO_APTDET is null",
                                 {code, valor.isNull() ? Variant(Currency()) : Variant(row.Value("VALOR_APTDET").ToCurrency()), apont});
    // The update touched the record's reason row, so it exists. Otherwise one is inserted below.
    if (q.numRowsAffected() > 0)
        return;
    // The new detail key comes from the database generator, not from the client, so it is not
    // added to the reserved-key check.
    const Variant next = IntScalar(ctx.Db, "select gen_id(GEN_PCP_APONTAMENTO_DET, 1) from rdb$database", {});
    (void)Database::Exec(ctx.Db,
                         "insert into PCP_APONTAMENTO_DET (AUTOINC_APTDET, APONTAMENTO_APTDET, MOTIVO_FALHA_APTDET, "
                         "VALOR_APTDET) values (?, ?, ?, ?)",
                         {next.ToInt(), apont, code,
                          valor.isNull() ? Variant(Currency()) : Variant(row.Value("VALOR_APTDET").ToCurrency())});
}

void ApplyNonConformities(const ApplyContext& ctx, const TDataPacket& packet, int apont)
{
    // Unmodified rows are skipped entirely; the ownership check runs only for rows that change
    // something.
    for (int r = 0; r < packet.RowCount(); ++r) {
        const DeltaRow row(packet, r);
        if (row.Status() == usUnmodified)
            continue;
        const int key = KeyOf(row, "AUTOINC_APTDET", "Não conformidade");
        // An existing detail must belong to this record. This stops a delta from editing or
        // deleting another record's non-conformity under this one's name.
        if (row.Status() != usInserted) {
            const Variant owner = IntScalar(ctx.Db, "select APONTAMENTO_APTDET from PCP_APONTAMENTO_DET "
                                                           "where AUTOINC_APTDET = ?", {key});
            if (owner.IsNull())
                throw EDatabaseError(QString("PCP_APONTAMENTO_DET: o registro de código %1 não foi encontrado").arg(key));
            if (owner.ToInt() != apont)
                throw EDatabaseError(QString("A não conformidade de código %1 não pertence ao apontamento %2").arg(key).arg(apont));
        }
        if (row.Status() == usDeleted) {
            (void)Database::Exec(ctx.Db, "delete from PCP_APONTAMENTO_DET where AUTOINC_APTDET = ?", {key});
            continue;
        }
        // Keys of new rows are collected for the reservation check run once, at the end of the
        // apply.
        if (row.Status() == usInserted)
            ctx.Inserted.Add("PCP_APONTAMENTO_DET", key);
        // The owning record is forced, whatever APONTAMENTO_APTDET the client sent.
        WriteRow(ctx, row, "PCP_APONTAMENTO_DET", NonConformityColumns, key, {{"APONTAMENTO_APTDET", apont}});
    }
}

// What a cycle or record may name: orders and lots of the session's company (or of every company,
// 0), and sectors, work stations and formulas that exist (they are shared by the companies).
struct Reference
{
    // The column of the delta row whose value is checked.
    const char* Column;
    const char* Sql; // count of the rows the session's company may use; binds: code (and company)
    const char* What;
    // When set, the session's company is bound as the second parameter. The queries also accept
    // rows of company 0.
    bool ByCompany = false;
};

// Orders and lots are checked against the company; sectors, work stations and formulas only for
// existence.
const QList<Reference> CycleReferences = {
    {"ORDEMPRODUCAO_CICLOPCP", "select count(*) from PCP_ORDEMPRODUCAO where AUTOINC_OP = ? and EMPRESA_OP in (0, ?)",
     "A ordem de produção", true},
    {"LOTEPRODUCAO_CICLOPCP", "select count(*) from PCP_LOTE where CODIGO_LOTE = ? and EMPRESA_LOTE in (0, ?)", "O lote", true},
    {"SETOR_CICLOPCP", "select count(*) from SETOR where CODIGO_SETOR = ?", "O setor"},
    {"POSTODETRABALHO_CICLOPCP",
     "select count(*) from PCP_POSTO_DE_TRABALHO where CODIGO_POSTOTRAB = ?", "O posto de trabalho"},
    {"FORMULARATEIO_CICLOPCP",
     "select count(*) from PCP_FORMULA_COMPOSICAO where CODIGO_FORMULACOMP = ?", "A fórmula de rateio"},
};

// The normal-flow sector goes through the same existence check as the record's own sector.
const QList<Reference> RecordReferences = {
    {"ORDEMPRODUCAO_APONT", "select count(*) from PCP_ORDEMPRODUCAO where AUTOINC_OP = ? and EMPRESA_OP in (0, ?)",
     "A ordem de produção", true},
    {"LOTE_APONT", "select count(*) from PCP_LOTE where CODIGO_LOTE = ? and EMPRESA_LOTE in (0, ?)", "O lote", true},
    {"SETOR_APONT", "select count(*) from SETOR where CODIGO_SETOR = ?", "O setor"},
    {"SETOR_NORMAL_APONT", "select count(*) from SETOR where CODIGO_SETOR = ?", "O setor"},
};

// Refuses a row that names, in a column it sets, something the session's company may not use.
void CheckReferences(const ApplyContext& ctx, const DeltaRow& row, const QList<Reference>& references)
{
    // Only columns the row carries and changes are checked, so an unchanged reference is never
    // checked again.
    for (const Reference& ref : references) {
        if (!row.Has(ref.Column) || !row.Changed(ref.Column))
            continue;
        const Variant value = row.Value(ref.Column);
        // Null, empty and 0 all mean "none" and are not checked.
        if (value.IsNullOrEmpty() || value.ToInt() == 0)
            continue;
        const TVariantArray binds = ref.ByCompany ? TVariantArray{value.ToInt(), ctx.Empresa} : TVariantArray{value.ToInt()};
        // Example: LOTE_APONT 12 in a session of company 3 counts lots with code 12 of company 0
        // or 3; a count of 0 refuses the row.
        if (IntScalar(ctx.Db, ref.Sql, binds).ToInt() == 0)
            throw EDatabaseError(QString("%1 de código %2 não existe ou não pertence à empresa %3.")
                                     .arg(ref.What)
                                     .arg(value.ToInt())
                                     .arg(ctx.Empresa));
    }
}

void ApplyRecords(const ApplyContext& ctx, const TDataPacket& packet, int cycle, const QList<int>& processes,
                  const QString& what)
{
    // Unmodified records are processed too: their ownership is checked and their non-conformities
    // applied, because an unchanged record may carry changed details.
    for (int r = 0; r < packet.RowCount(); ++r) {
        const DeltaRow row(packet, r);
        const int key = KeyOf(row, "AUTOINC_APONT", what);
        // An existing record must belong to this cycle and to the session's company, or the row is
        // refused.
        if (row.Status() != usInserted) {
            QSqlQuery q = Database::Exec(ctx.Db, "select CICLOPRODUTIVO_APONT, EMPRESA_APONT from PCP_APONTAMENTO "
                                                 "where AUTOINC_APONT = ?", {key});
            if (!q.next())
                throw EDatabaseError(QString("PCP_APONTAMENTO: o registro de código %1 não foi encontrado (excluído por "
                                             "outro usuário?)").arg(key));
            if (q.value(0).toInt() != cycle || q.value(1).toInt() != ctx.Empresa)
                throw EDatabaseError(QString("O apontamento de código %1 não pertence ao ciclo produtivo %2").arg(key).arg(cycle));
        }
        // Details are deleted before their record.
        if (row.Status() == usDeleted) {
            (void)Database::Exec(ctx.Db, "delete from PCP_APONTAMENTO_DET where APONTAMENTO_APTDET = ?", {key});
            (void)Database::Exec(ctx.Db, "delete from PCP_APONTAMENTO where AUTOINC_APONT = ?", {key});
            continue;
        }
        // The process must be one this dataset allows, so an interruption row cannot be saved as
        // an item or an adjustment.
        if (row.Status() != usUnmodified) {
            const Variant process = row.Value("PROCESSO_APONT");
            if (process.IsNullOrEmpty() || !processes.contains(process.ToInt()))
                throw EDatabaseError(QString("%1: processo %2 inválido no apontamento de código %3")
                                         .arg(what, process.IsNullOrEmpty() ? "nulo" : process.ToString())
                                         .arg(key));
            // A company sent by the client must be the session's; it is then forced to that value
            // anyway.
            const Variant empresa = row.Value("EMPRESA_APONT");
            if (!empresa.IsNullOrEmpty() && empresa.ToInt() != ctx.Empresa)
                throw EDatabaseError(QString("O apontamento de código %1 é de outra empresa (%2)").arg(key).arg(empresa.ToInt()));
            CheckReferences(ctx, row, RecordReferences);
            if (row.Status() == usInserted)
                ctx.Inserted.Add("PCP_APONTAMENTO", key);
            WriteRow(ctx, row, "PCP_APONTAMENTO", ApontColumns, key,
                     {{"CICLOPRODUTIVO_APONT", cycle}, {"EMPRESA_APONT", ctx.Empresa}});
            // Reasons belong to interruptions and adjustments, the datasets without process 0.
            if (!processes.contains(0))
                WriteReason(ctx, row, key);
        }
        // Only the items dataset carries non-conformities. For inserted records this runs after
        // the record's own insert, so the details can reference it.
        if (processes.contains(0))
            ApplyNonConformities(ctx, row.Detail(NonConformitiesField), key);
    }
}

void ApplyCycle(const ApplyContext& ctx, const TDataPacket& delta)
{
    // Each cycle row is checked, written, and then its three detail datasets are applied.
    for (int r = 0; r < delta.RowCount(); ++r) {
        const DeltaRow row(delta, r);
        const int cycle = KeyOf(row, "CODIGO_CICLOPCP", "Ciclo produtivo");
        // A new cycle may name a company only if it is the session's; an empty one is filled in by
        // WriteRow's forced value.
        if (row.Status() == usInserted) {
            const Variant empresa = row.Value("EMPRESA_CICLOPCP");
            if (!empresa.IsNullOrEmpty() && empresa.ToInt() != ctx.Empresa)
                throw EDatabaseError(QString("Não é possível gravar um ciclo produtivo da empresa %1 na sessão da empresa %2")
                                         .arg(empresa.ToInt())
                                         .arg(ctx.Empresa));
        } else {
            // An existing cycle must exist and belong to the session's company. This covers
            // deletes and unmodified rows that carry detail changes.
            const Variant owner = IntScalar(ctx.Db, "select EMPRESA_CICLOPCP from PCP_CICLO_PRODUTIVO "
                                                           "where CODIGO_CICLOPCP = ?", {cycle});
            if (owner.IsNull())
                throw EDatabaseError(QString("O ciclo produtivo de código %1 não foi encontrado").arg(cycle));
            if (owner.ToInt() != ctx.Empresa)
                throw EDatabaseError(QString("O ciclo produtivo de código %1 não pertence à empresa %2").arg(cycle).arg(ctx.Empresa));
            // A modified cycle may not move to another company.
            if (row.Status() == usModified && row.Changed("EMPRESA_CICLOPCP") &&
                row.Value("EMPRESA_CICLOPCP").ToInt() != ctx.Empresa)
                throw EDatabaseError(QString("O ciclo produtivo de código %1 não pode mudar de empresa").arg(cycle));
        }
        if (row.Status() == usDeleted) {
            // Details, records, then the cycle: deleted by the cascade of the foreign keys, a detail would
            // go after its record, and its trail row would no longer find the record's cycle.
            (void)Database::Exec(ctx.Db,
                                 "delete from PCP_APONTAMENTO_DET where APONTAMENTO_APTDET in "
                                 "(select AUTOINC_APONT from PCP_APONTAMENTO where CICLOPRODUTIVO_APONT = ?)",
                                 {cycle});
            (void)Database::Exec(ctx.Db, "delete from PCP_APONTAMENTO where CICLOPRODUTIVO_APONT = ?", {cycle});
            (void)Database::Exec(ctx.Db, "delete from PCP_CICLO_PRODUTIVO where CODIGO_CICLOPCP = ?", {cycle});
            continue;
        }
        // References are checked before the write so a refused row writes nothing.
        if (row.Status() != usUnmodified) {
            CheckReferences(ctx, row, CycleReferences);
            if (row.Status() == usInserted)
                ctx.Inserted.Add("PCP_CICLO_PRODUTIVO", cycle);
            WriteRow(ctx, row, "PCP_CICLO_PRODUTIVO", MasterColumns, cycle, {{"EMPRESA_CICLOPCP", ctx.Empresa}});
        }
        // Details are applied after the master, so an inserted cycle exists before its records
        // name it. Items come first, then interruptions, then adjustments.
        ApplyRecords(ctx, row.Detail(ItemsField), cycle, {0, 1}, "Item produzido");
        ApplyRecords(ctx, row.Detail(InterruptionsField), cycle, {2}, "Interrupção");
        ApplyRecords(ctx, row.Detail(AdjustmentsField), cycle, {3}, "Ajuste de máquina");
    }
}

int SessionCompany(const CallContext& ctx, const Variant& requested)
{
    // An empty requested company means the session's; any other value must equal it.
    const int empresa = ctx.EmpresaCodigo();
    if (!requested.IsNullOrEmpty() && requested.ToInt() != empresa)
        throw Exception(QString("A empresa %1 não é a empresa da sessão (%2)").arg(requested.ToInt()).arg(empresa));
    return empresa;
}

} // namespace

Variant FetchCicloProdutivo(const CallContext& ctx, const Variant& empresa, int codigo)
{
    // All five selects run in one read transaction, so the master and its details come from the
    // same snapshot.
    const int company = SessionCompany(ctx, empresa);
    return ctx.Db().ReadTransaction([&](QSqlDatabase& db) {
        QJsonArray rows;
        QSqlQuery q = Database::Exec(db, MasterSelect, {company, codigo});
        // An unknown code, or a cycle of another company, gives a packet with its fields and no
        // rows.
        if (q.next()) {
            QJsonArray master = RowJson(q, MasterColumns);
            // Non-conformities by their record, then the records; the nested arrays follow the
            // master's columns in the order of PacketDefs().
            QHash<int, QJsonArray> nonConformities;
            QSqlQuery nc = Database::Exec(db, NonConformitySelect, {codigo});
            while (nc.next())
                nonConformities[nc.value(1).toInt()].append(RowJson(nc, NonConformityColumns));
            QJsonArray items;
            QSqlQuery it = Database::Exec(db, ItemSelect, {codigo});
            while (it.next()) {
                QJsonArray row = RowJson(it, ItemColumns);
                // Appended after the item columns, matching the non-conformity field that
                // PacketDefs adds last to items. A record without non-conformities gets an empty
                // array.
                row.append(nonConformities.value(it.value(0).toInt()));
                items.append(row);
            }
            master.append(items);
            // Adjustments before interruptions, the order of the children in PacketDefs.
            master.append(DetailJson(db, AdjustmentSelect, AdjustmentColumns, codigo));
            master.append(DetailJson(db, InterruptionSelect, InterruptionColumns, codigo));
            rows.append(master);
        }
        // The fields never change: written once, shared by every fetch.
        static const QJsonArray fields = FieldsJson(PacketDefs());
        const QJsonObject packet{{"fields", fields}, {"rows", rows}};
        // The JSON form is decoded into a packet and returned as the variant the client reads.
        return TDataPacket::FromJson(packet).ToVariant();
    });
}

int SelecionarCicloProdutivo(const CallContext& ctx, int empresa, int codigo)
{
    // Runs the same five selects as the fetch, with the company bound as given, and reads every
    // value without building a packet. It returns the total row count across all five.
    return ctx.Db().ReadTransaction([&](QSqlDatabase& db) {
        int linhas = 0;
        auto ler = [&linhas](QSqlQuery q) {
            const int colunas = q.record().count();
            while (q.next()) {
                ++linhas;
                for (int i = 0; i < colunas; ++i)
                    (void)q.value(i);
            }
        };
        ler(Database::Exec(db, MasterSelect, {empresa, codigo}));
        ler(Database::Exec(db, NonConformitySelect, {codigo}));
        ler(Database::Exec(db, ItemSelect, {codigo}));
        ler(Database::Exec(db, AdjustmentSelect, {codigo}));
        ler(Database::Exec(db, InterruptionSelect, {codigo}));
        return linhas;
    });
}

ProviderResult ApplyCicloProdutivo(const CallContext& ctx, const Variant& delta)
{
    // An empty result, with no errors, means the apply is stored or was stored before.
    ProviderResult result;
    // A repetition of a stored apply (its answer was lost) answers as the first one did, storing
    // nothing; only a stored apply is remembered, so a failed one may simply run again.
    if (WasApplied(ctx))
        return result;
    try {
        // Decoding happens before the transaction opens. A malformed delta is caught below and
        // reported as an error.
        const TDataPacket packet = TDataPacket::FromVariant(delta);
        // Inside one transaction: the audit session is marked first so every trail row carries it.
        // New keys are checked against reservations only after all rows are written, and the apply
        // is remembered only when everything before it succeeded, so it commits with the data.
        ctx.Db().PreparedWriteTransaction([&](QSqlDatabase& db) {
            MarkAuditSession(db, ctx);
            NewKeys inserted;
            ApplyCycle(ApplyContext{db, ctx.EmpresaCodigo(), inserted}, packet);
            inserted.Check(db, ctx);
            RememberApplied(db, ctx);
        });
    } catch (const std::exception& e) {
        // The repetition may have arrived while the first one was still running: it then fails on
        // the rows the first one stored, and the first one's id is there now.
        if (WasApplied(ctx))
            return result;
        // Failures are reported in the result rather than thrown, with one error and its message.
        result.ErrorCount = 1;
        result.Messages << ExceptionMessage(e);
    }
    return result;
}

void RegisterCicloProdutivo(MethodRegistry& methods)
{
    // The parameters are the company, then the cycle code.
    ProviderHandlers handlers;
    handlers.Params = {{"EMPRESA_CICLOPCP", ParamType::Int32}, {"CODIGO_CICLOPCP", ParamType::Int32}};
    handlers.Fetch = [](const CallContext& ctx, const TVariantArray& params) {
        const Variant empresa = params.size() > 0 ? params[0] : Variant::Null();
        const Variant codigo = params.size() > 1 ? params[1] : Variant::Null();
        // A missing code becomes -1, which returns an empty packet unless a cycle has that code.
        return FetchCicloProdutivo(ctx, empresa, codigo.IsNullOrEmpty() ? -1 : codigo.ToInt());
    };
    // The integer argument of the handler is ignored.
    handlers.ApplyUpdates = [](const CallContext& ctx, const Variant& delta, int) { return ApplyCicloProdutivo(ctx, delta); };
    methods.RegisterProvider("TSMCadPCP_CicloProdutivo.DSPCadastro", handlers);

    // A null formula is passed to CalcularFatorRateioItens as 0.
    methods.Register("TSMCadPCP_CicloProdutivo.CalcularFatorRateioItens",
                     {{"ItensProduzidos", ParamType::Variant}, {"FormulaRateio", ParamType::Int32}}, ParamType::Variant,
                     [](const CallContext& ctx, const TVariantArray& a) {
                         return CalcularFatorRateioItens(ctx, a[0], a[1].IsNullOrEmpty() ? 0 : a[1].ToInt());
                     });
}
