/*
 * Hands out blocks of record keys from a table's sequence and checks the keys an apply stores
 * against the recorded blocks. ReserveKeys validates the increment and the table name, confirms
 * the GEN_ sequence exists and enforces the session's budget for the period. It then advances the
 * sequence and records the block in APPSERVER_RESERVA, all in one prepared write transaction.
 * NewKeys::Check later reads the blocks overlapping a table's keys, along with the sequence's
 * current value, to refuse keys not yet handed out or covered only by another company's blocks.
 */
#include "KeyReservations.h"

#include "Database.h"
#include "MethodRegistry.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {
std::mutex knownMutex;
// Names are only added once found in RDB$GENERATORS, so each sequence is looked up in the catalog
// at most once per process (barring concurrent first calls).
QSet<QString> knownSequences;

bool Known(const QString& name)
{
    std::lock_guard lock(knownMutex);
    return knownSequences.contains(name);
}

void Remember(const QString& name)
{
    std::lock_guard lock(knownMutex);
    knownSequences.insert(name);
}
} // namespace

int64_t ReserveKeys(const CallContext& ctx, const QString& table, int increment)
{
    if (increment < 1)
        throw Exception("O acréscimo deve ser maior que zero.");
    // A block this size covers any batch of records; a larger step would only push the sequence
    // towards the end of the codes' range.
    if (increment > MaxKeyBlock)
        throw Exception(QString("O acréscimo deve ser de no máximo %1.").arg(MaxKeyBlock));
    // A letter or underscore followed by at most 58 letters, digits, underscores or dollar signs,
    // so the name with GEN_ added stays within 63 characters. The match is on the trimmed text,
    // and the sequence name uses its upper-case form.
    static const QRegularExpression identifier("^[A-Za-z_][A-Za-z0-9_$]{0,58}$");
    const QString upper = table.trimmed().toUpper();
    const QString name = "GEN_" + upper;
    if (!identifier.match(table.trimmed()).hasMatch())
        throw Exception("Não existe gerador de códigos para a tabela \"" + table + "\".");
    const SessionInfo* session = ctx.Session();
    if (!session)
        throw Exception("Conexão não autenticada");
    return ctx.Db().PreparedWriteTransaction([&](QSqlDatabase& db) {
        if (!Known(name)) {
            // Only a cache miss queries the catalog, comparing the upper-case GEN_ form of the
            // name.
            if (Database::Scalar(db, "select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME = ?", {name}).ToInt() == 0)
                throw Exception("Não existe gerador de códigos para a tabela \"" + table + "\".");
            Remember(name);
        }
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // Sums the sizes of this session's blocks reserved within the last KeyBudgetPeriodMs: a
        // block 101 to 200 counts 100, and no block counts 0.
        const int64_t used = Database::Scalar(db,
                                              "select coalesce(sum(ULTIMO_RESERVA - PRIMEIRO_RESERVA + 1), 0) from "
                                              "APPSERVER_RESERVA where SESSAO_RESERVA = ? and MOMENTO_RESERVA > ?",
                                              {session->Guid, int64_t(now - KeyBudgetPeriodMs)})
                                 .ToInt64();
        // With the budget of 100,000, a session that has used 99,000 may still reserve 1,000 but
        // not 1,001.
        if (used + increment > SessionKeyBudget)
            throw Exception("Esta conexão já reservou códigos demais na última hora. Tente novamente mais tarde.");
        // The name is a checked identifier that names an existing sequence, so quoting it is safe.
        // The sequence is not moved when the block would pass the range; when another instance moved
        // it past meanwhile, the block is not handed out.
        const QString exhausted = QString("Os códigos da tabela %1 chegaram ao limite.").arg(upper);
        // Step 0 reads the sequence without moving it. With a current value of 2,147,483,000 and
        // an increment of 1,000 the test is 2,147,483,000 > 2,147,482,647, so the call is refused
        // before the sequence is advanced.
        if (Database::Scalar(db, QString("select gen_id(\"%1\", 0) from RDB$DATABASE").arg(name)).ToInt64() >
            MaxKeyValue - increment)
            throw Exception(exhausted);
        const int64_t last =
            Database::Scalar(db, QString("select gen_id(\"%1\", %2) from RDB$DATABASE").arg(name).arg(increment)).ToInt64();
        // The block is last - increment + 1 through last: with last 5,000 and an increment of 100,
        // keys 4,901 to 5,000. A first key below 1 is refused as well.
        if (last > MaxKeyValue || last - increment + 1 < 1)
            throw Exception(exhausted);
        (void)Database::Exec(db,
                             "insert into APPSERVER_RESERVA (TABELA_RESERVA, PRIMEIRO_RESERVA, ULTIMO_RESERVA, "
                             "USUARIO_RESERVA, EMPRESA_RESERVA, SESSAO_RESERVA, MOMENTO_RESERVA) values (?, ?, ?, ?, ?, ?, ?)",
                             {upper, int64_t(last - increment + 1), last, session->UsuarioCodigo, session->EmpresaCodigo,
                              session->Guid, int64_t(now)});
        // Old reservations go with a reservation now and then (at most every ten minutes per process).
        static std::atomic<qint64> lastPurge = 0;
        qint64 previous = lastPurge.load();
        // Among threads that see an old lastPurge, compare_exchange_strong lets one do the delete;
        // the others find previous no longer matches and skip it.
        if (now - previous > qint64{10} * 60 * 1000 && lastPurge.compare_exchange_strong(previous, now))
            (void)Database::Exec(db, "delete from APPSERVER_RESERVA where MOMENTO_RESERVA < ?",
                                 {int64_t(now - ReservationLifetimeMs)});
        return last;
    });
}

void NewKeys::Check(QSqlDatabase& db, const CallContext& ctx) const
{
    for (auto it = m_keys.constBegin(); it != m_keys.constEnd(); ++it) {
        const QList<int64_t>& keys = it.value();
        if (keys.isEmpty())
            continue;
        // The lowest and highest keys bound the query to blocks overlapping that span.
        const auto [low, high] = std::minmax_element(keys.begin(), keys.end());
        struct Block
        {
            int64_t First, Last;
            bool Own;
        };
        QList<Block> blocks;
        QSqlQuery q = Database::Exec(db,
                                     "select PRIMEIRO_RESERVA, ULTIMO_RESERVA, EMPRESA_RESERVA from APPSERVER_RESERVA "
                                     "where TABELA_RESERVA = ? and ULTIMO_RESERVA >= ? and PRIMEIRO_RESERVA <= ?",
                                     {it.key(), *low, *high});
        // Own marks blocks of the caller's company; EmpresaCodigo is 0 for a call without a
        // session.
        while (q.next())
            blocks.append({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toInt() == ctx.EmpresaCodigo()});
        // The table names come from the provider's own list; each has its sequence.
        const int64_t handedOut =
            Database::Scalar(db, QString("select gen_id(GEN_%1, 0) from RDB$DATABASE").arg(it.key())).ToInt64();
        for (const int64_t key : keys) {
            bool own = false;
            bool others = false;
            for (const Block& b : blocks)
                if (key >= b.First && key <= b.Last)
                    (b.Own ? own : others) = true;
            // A key is refused above the sequence's current value, or when only other companies'
            // blocks cover it; one covering block of the caller's company is enough.
            if (key > handedOut || (others && !own))
                throw EDatabaseError(QString("%1: o código %2 não foi reservado nesta empresa.").arg(it.key()).arg(key));
        }
    }
}
