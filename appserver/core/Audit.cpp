/*
 * Generates and maintains Firebird triggers that add one AUDITORIA row for each insert, update and
 * delete on the listed tables, and decodes the change text those rows hold. EnsureAuditTriggers
 * reads each table's non-computed, non-blob columns from the system tables and builds the trigger
 * body with TriggerSql. DropAuditTriggers removes every non-system trigger whose name starts with
 * the prefix. The triggers take the user, company, session and device from transaction context
 * variables that MarkAuditSession sets, so it must run in the write transaction before the audited
 * statements. AuditChanges reverses the escaping that Encoded writes into the trigger.
 */
#include "Audit.h"

#include "Database.h"
#include "Exceptions.h"
#include "MethodRegistry.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Marks the triggers this code owns: DropAuditTriggers drops any user trigger whose name starts
// with it.
const char* const TriggerPrefix = "AUD_";

bool IsIdentifier(const QString& name)
{
    // Only upper-case names of at most 63 characters pass. Table, key, column and trigger names
    // are pasted into SQL text unquoted, and anything else is kept out of the generated
    // statements.
    static const QRegularExpression identifier("^[A-Z_][A-Z0-9_$]{0,62}$");
    return identifier.match(name).hasMatch();
}

// A column value as the stored text: null as \N, the separators escaped.
QString Encoded(const QString& value, bool text)
{
    // CHAR values are padded with blanks, so text is trimmed of trailing blanks. A null stays null
    // through the cast and the replaces, and coalesce turns it into \N.
    const QString asText = text ? "trim(trailing from cast(" + value + " as varchar(1000)))" : "cast(" + value + " as varchar(64))";
    if (!text)
        return "coalesce(" + asText + ", '\\N')";
    // The backslash is escaped first so the \t, \n and \r written afterwards are not doubled. For
    // example, a\b<TAB>c is stored as a\\b\tc.
    return "coalesce(replace(replace(replace(replace(" + asText +
           R"(, '\', '\\'), ascii_char(9), '\t'), ascii_char(10), '\n'), ascii_char(13), '\r'), '\N'))";
}

// An empty expression in AuditedTable becomes a SQL null in the inserted row.
QString OrNull(const QString& expression)
{
    return expression.isEmpty() ? QString("null") : expression;
}

QString TriggerSql(const AuditedTable& table, const QList<std::pair<QString, int>>& columns)
{
    // The changed columns in one expression: one statement of the trigger's language per row
    // rather than one per column, each of which copied the growing text again.
    QStringList changed, deleted;
    for (const auto& [name, type] : columns) {
        const bool text = type == 14 || type == 37; // CHAR, VARCHAR
        // A deleted record's values are all old ones: no comparison, and no new value to encode.
        deleted << "iif(old." + name + " is null, '', '" + name + "' || ascii_char(9) || " +
                       Encoded("old." + name, text) + " || ascii_char(9) || '\\N' || ascii_char(10))";
        // "is distinct from" treats null to null as unchanged. On an insert old.* is null, so each
        // non-null column is listed with \N as its old value. Each entry is NAME TAB old TAB new
        // LF.
        changed << "iif(new." + name + " is distinct from old." + name + ", '" + name + "' || ascii_char(9) || " +
                       Encoded("old." + name, text) + " || ascii_char(9) || " + Encoded("new." + name, text) +
                       " || ascii_char(10), '')";
    }
    // The session's company set by MarkAuditSession wins. Without it the table's own Company
    // expression is used, or null.
    const QString company = "coalesce(cast(rdb$get_context('USER_TRANSACTION', 'VARIZO_EMPRESA') as integer), " +
                            OrNull(table.Company) + ")";
    // The session's device lines were put in the transaction's context when they fit there (see
    // MarkAuditSession); longer ones are read from the session.
    const QString device = "coalesce(rdb$get_context('USER_TRANSACTION', 'VARIZO_DISPOSITIVO'), "
                           "(select DISPOSITIVO_SESSAO from APPSERVER_SESSAO where GUID_SESSAO = "
                           "rdb$get_context('USER_TRANSACTION', 'VARIZO_SESSAO')))";
    // The 4-character prefix plus at most 27 characters of the table keeps the trigger name within
    // 31 characters. An update whose compared columns all stayed equal, for example one that
    // touched only blobs, exits without an audit row. The key is taken from old.* when new.* is
    // null on a delete. Operations are stored as I, A or E.
    return "create or alter trigger " + QString(TriggerPrefix) + table.Table.left(27) + " for " + table.Table +
           " active after insert or update or delete position 32000 as\n"
           "declare variable CAMPOS varchar(8000);\n"
           "begin\n"
           "  if (deleting) then CAMPOS = " + (deleted.isEmpty() ? QString("''") : deleted.join("\n    || ")) + ";\n"
           "  else CAMPOS = " + (changed.isEmpty() ? QString("''") : changed.join("\n    || ")) + ";\n"
           "  if (CAMPOS = '' and updating) then exit;\n"
           "  insert into AUDITORIA (TABELA_AUDIT, CHAVE_AUDIT, OPERACAO_AUDIT, CAMPOS_AUDIT, USUARIO_AUDIT, "
           "EMPRESA_AUDIT, DISPOSITIVO_AUDIT, MOMENTO_AUDIT, CICLO_AUDIT, REGISTRO_AUDIT, TIPO_AUDIT)\n"
           "  values ('" + table.Table + "', coalesce(new." + table.Key + ", old." + table.Key +
           "), iif(inserting, 'I', iif(updating, 'A', 'E')), :CAMPOS, "
           "coalesce(rdb$get_context('USER_TRANSACTION', 'VARIZO_USUARIO'), current_user), " + company + ", " +
           device + ", current_timestamp, " +
           OrNull(table.Cycle) + ", " + OrNull(table.Record) + ", " + OrNull(table.Kind) + ");\n"
           "end";
}

} // namespace

void DropAuditTriggers(Database& db)
{
    // The names are read first and each drop runs afterwards in its own transaction.
    const QStringList names = db.WriteTransaction([](QSqlDatabase& conn) {
        QStringList found;
        QSqlQuery q = Database::Exec(conn, "select trim(RDB$TRIGGER_NAME) from RDB$TRIGGERS where "
                                           "coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$TRIGGER_NAME starting with ?",
                                     {QString(TriggerPrefix)});
        while (q.next())
            found << q.value(0).toString();
        return found;
    });
    // A name that is not a plain identifier is skipped, because it would be concatenated into the
    // drop statement.
    for (const QString& name : names)
        if (IsIdentifier(name))
            db.WriteTransaction([&](QSqlDatabase& conn) { (void)Database::Exec(conn, "drop trigger " + name); });
}

void EnsureAuditTriggers(Database& db, const QList<AuditedTable>& tables)
{
    // AUDITORIA must exist, otherwise the triggers' insert would have no table to write to.
    const int trail = db.WriteTransaction([](QSqlDatabase& conn) {
        return Database::Scalar(conn, "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'AUDITORIA'").ToInt();
    });
    if (trail == 0)
        return; // a database made from other scripts (--schema-dir)
    for (const AuditedTable& table : tables) {
        // An invalid table or key name stops the whole run with an exception instead of being
        // skipped.
        if (!IsIdentifier(table.Table) || !IsIdentifier(table.Key))
            throw EDatabaseError("Tabela auditada com nome inválido: " + table.Table);
        const QList<std::pair<QString, int>> columns = db.WriteTransaction([&](QSqlDatabase& conn) {
            QList<std::pair<QString, int>> found;
            QSqlQuery q = Database::Exec(conn,
                                         "select trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE from RDB$RELATION_FIELDS rf "
                                         "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                         "where rf.RDB$RELATION_NAME = ? and f.RDB$COMPUTED_BLR is null "
                                         "order by rf.RDB$FIELD_POSITION",
                                         {table.Table});
            // Type 261 (blob) columns and names that are not plain identifiers are left out of the
            // comparison.
            while (q.next())
                if (q.value(1).toInt() != 261 && IsIdentifier(q.value(0).toString())) // blobs are not compared
                    found.append({q.value(0).toString(), q.value(1).toInt()});
            return found;
        });
        // Also empty when every column was filtered out; no trigger is made then.
        if (columns.isEmpty())
            continue; // the table is not in this database
        // Run unprepared: Qt would take the body's :CAMPOS for a named parameter.
        db.WriteTransaction([&](QSqlDatabase& conn) {
            // exec with the SQL string runs it directly, so the reported error is the database's
            // own text.
            QSqlQuery q(conn);
            if (!q.exec(TriggerSql(table, columns)))
                throw EDatabaseError(table.Table + ": " + q.lastError().databaseText().trimmed());
        });
    }
}

void MarkAuditSession(QSqlDatabase& db, const CallContext& ctx)
{
    // Without a session nothing is set; the triggers then fall back to current_user and the
    // table's Company expression.
    const SessionInfo* session = ctx.Session();
    if (!session)
        return;
    // The select list runs when the row is fetched.
    QSqlQuery q = Database::Exec(db,
                         "select rdb$set_context('USER_TRANSACTION', 'VARIZO_USUARIO', ?), "
                         "rdb$set_context('USER_TRANSACTION', 'VARIZO_EMPRESA', ?), "
                         "rdb$set_context('USER_TRANSACTION', 'VARIZO_SESSAO', ?), "
                         "rdb$set_context('USER_TRANSACTION', 'VARIZO_DISPOSITIVO', ?) from rdb$database",
                         {session->UsuarioNome.left(63), session->EmpresaCodigo, session->Guid,
                          // A context value holds 255 bytes: longer device lines stay out, and the
                          // triggers read them from the session.
                          session->Dispositivo.toUtf8().size() <= 255 ? Variant(session->Dispositivo) : Variant()});
    // Fetching the row is what runs the set_context calls. A missing row means the marks were not
    // set, so the call throws.
    if (!q.next())
        throw EDatabaseError("Não foi possível marcar a transação com a sessão.");
}

int PurgeAudit(Database& db, const QDateTime& before)
{
    return db.WriteTransaction([&](QSqlDatabase& conn) {
        // Sets the purge flag in this transaction's context before the delete.
        QSqlQuery mark = Database::Exec(conn, "select rdb$set_context('USER_TRANSACTION', 'VARIZO_EXPURGO_AUDITORIA', 'S') "
                                              "from rdb$database");
        (void)mark.next(); // the select list runs when the row is fetched
        // The bound is sent as text at second precision, formatted from the QDateTime as it
        // stands, with no time-zone conversion.
        QSqlQuery q = Database::Exec(conn, "delete from AUDITORIA where MOMENTO_AUDIT < cast(? as timestamp)",
                                     {before.toString("yyyy-MM-dd HH:mm:ss")});
        return q.numRowsAffected();
    });
}

QJsonArray AuditChanges(const QString& stored)
{
    auto decode = [](const QString& value) -> QJsonValue {
        if (value == "\\N")
            return QJsonValue::Null;
        QString out;
        out.reserve(value.size());
        for (qsizetype i = 0; i < value.size(); ++i) {
            const QChar c = value[i];
            if (c != '\\' || i + 1 == value.size()) {
                out += c;
                continue;
            }
            const QChar next = value[++i];
            out += next == 't' ? QChar('\t') : next == 'n' ? QChar('\n') : next == 'r' ? QChar('\r') : next;
        }
        return out;
    };
    QJsonArray changes;
    // Escaped values cannot hold a raw tab or line break, so these splits are unambiguous. Lines
    // without exactly three parts are ignored.
    for (const QString& line : stored.split('\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split('\t');
        if (parts.size() != 3)
            continue;
        changes.append(QJsonArray{parts[0], decode(parts[1]), decode(parts[2])});
    }
    return changes;
}
