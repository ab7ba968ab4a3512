/*
 * Declares which cycle tables are audited and serves one cycle's audit history as a rows packet.
 * RegisterHistoricoCiclo fills modules.AuditedTables with SQL expressions over the trigger's new
 * and old rows for each table, and registers the HistoricoCiclo method. HistoricoCiclo checks the
 * cycle's owning company against the session's company. It then reads the AUDITORIA rows tagged
 * with that cycle and company and turns each stored field list into the changes JSON.
 */
#include "Audit.h"
#include "Database.h"
#include "ErpMethods.h"
#include "Exceptions.h"
#include "Packets.h"
#include "ServerModules.h"

#include <QJsonDocument>
#include <QSqlQuery>

namespace {

// Detail rows carry no cycle or company of their own, so these subqueries reach them through the
// parent production record. The coalesce lets them work when only the new row (insert) or only the
// old row (delete) exists.
const QString RecordCycle = "(select CICLOPRODUTIVO_APONT from PCP_APONTAMENTO where AUTOINC_APONT = "
                            "coalesce(new.APONTAMENTO_APTDET, old.APONTAMENTO_APTDET))";
const QString RecordCompany = "(select EMPRESA_APONT from PCP_APONTAMENTO where AUTOINC_APONT = "
                              "coalesce(new.APONTAMENTO_APTDET, old.APONTAMENTO_APTDET))";

// One row per change, newest first; ALTERACOES_AUDIT is [[column, old, new], ...] as JSON text with
// the database's own text of each value (numbers with their decimals, "HH:MM:SS.ssss" times).
Variant HistoricoCiclo(const CallContext& ctx, int ciclo)
{
    const int empresa = ctx.EmpresaCodigo();
    return ctx.Db().ReadTransaction([&](QSqlDatabase& db) {
        const Variant owner = Database::Scalar(db, "select EMPRESA_CICLOPCP from PCP_CICLO_PRODUTIVO where CODIGO_CICLOPCP = ?",
                                               {ciclo});
        // A cycle that no longer exists gives a null owner and passes, so the history of a deleted
        // cycle can still be read; the rows are still filtered by the session's company.
        if (!owner.IsNull() && owner.ToInt() != empresa)
            throw Exception(QString("O ciclo produtivo de código %1 não pertence à empresa %2.").arg(ciclo).arg(empresa));
        QList<TVariantArray> rows;
        QSqlQuery q = Database::Exec(db,
                                     "select CODIGO_AUDIT, MOMENTO_AUDIT, TABELA_AUDIT, CHAVE_AUDIT, OPERACAO_AUDIT, "
                                     "REGISTRO_AUDIT, TIPO_AUDIT, USUARIO_AUDIT, DISPOSITIVO_AUDIT, CAMPOS_AUDIT "
                                     "from AUDITORIA where CICLO_AUDIT = ? and EMPRESA_AUDIT = ? "
                                     "order by CODIGO_AUDIT desc",
                                     {ciclo, empresa});
        while (q.next()) {
            // AuditChanges turns the stored CAMPOS_AUDIT text into the JSON value serialized here
            // in compact form.
            const QString changes =
                QString::fromUtf8(QJsonDocument(AuditChanges(q.value(9).toString())).toJson(QJsonDocument::Compact));
            // OPERACAO_AUDIT is trimmed to fit its one-character packet column.
            rows.append({Database::ToVariant(q.value(0)), Database::ToVariant(q.value(1)), q.value(2).toString(),
                         Database::ToVariant(q.value(3)), q.value(4).toString().trimmed(), Database::ToVariant(q.value(5)),
                         Database::ToVariant(q.value(6)), q.value(7).toString(), q.value(8).toString(), changes});
        }
        return MakeRowsPacket({{"CODIGO_AUDIT", "int64"},
                               {"MOMENTO_AUDIT", "datetime"},
                               {"TABELA_AUDIT", "string", 63},
                               {"CHAVE_AUDIT", "int64"},
                               {"OPERACAO_AUDIT", "string", 1},
                               {"REGISTRO_AUDIT", "int32"},
                               {"TIPO_AUDIT", "int32"},
                               {"USUARIO_AUDIT", "string", 63},
                               {"DISPOSITIVO_AUDIT", "memo"},
                               {"ALTERACOES_AUDIT", "memo"}},
                              rows);
    });
}

} // namespace

void RegisterHistoricoCiclo(ServerModules& modules)
{
    // On the cycle table the fourth and fifth expressions are empty. The production record table
    // gives its own key and PROCESSO_APONT there, and the detail table gives its parent record and
    // TIPO_APTDET.
    modules.AuditedTables = {
        {"PCP_CICLO_PRODUTIVO", "CODIGO_CICLOPCP", "coalesce(new.CODIGO_CICLOPCP, old.CODIGO_CICLOPCP)", "", "",
         "coalesce(new.EMPRESA_CICLOPCP, old.EMPRESA_CICLOPCP)"},
        {"PCP_APONTAMENTO", "AUTOINC_APONT", "coalesce(new.CICLOPRODUTIVO_APONT, old.CICLOPRODUTIVO_APONT)",
         "coalesce(new.AUTOINC_APONT, old.AUTOINC_APONT)", "coalesce(new.PROCESSO_APONT, old.PROCESSO_APONT)",
         "coalesce(new.EMPRESA_APONT, old.EMPRESA_APONT)"},
        // A detail's kind: null the reason of an interruption or adjustment, 0..2 a non-conformity.
        {"PCP_APONTAMENTO_DET", "AUTOINC_APTDET", RecordCycle,
         "coalesce(new.APONTAMENTO_APTDET, old.APONTAMENTO_APTDET)", "coalesce(new.TIPO_APTDET, old.TIPO_APTDET)",
         RecordCompany},
    };
    modules.Methods.Register("TSMCadPCP_CicloProdutivo.HistoricoCiclo", {{"CodigoCiclo", ParamType::Int32}},
                             ParamType::Variant, [](const CallContext& ctx, const TVariantArray& a) {
                                 // A null or empty code becomes 0.
                                 return HistoricoCiclo(ctx, a[0].IsNullOrEmpty() ? 0 : a[0].ToInt());
                             });
}
