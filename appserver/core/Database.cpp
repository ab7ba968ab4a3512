/*
 * Gives each thread its own Firebird connections through Qt's QIBASE driver: a writer with the
 * configured user, and a reader with the reader user and role. Both are named by the instance's
 * prefix plus the thread id and closed when the thread ends. The static helpers Exec, Select and
 * Scalar run statements through StatementCache, and Select refuses anything Firebird does not
 * report as a plain select. StatementWatch is a background thread that cancels reader statements
 * past their deadline, when their client has gone, or at shutdown; BeginWatch and EndWatch bracket
 * one statement. The rest checks, creates and tunes the database through the raw client API, keeps
 * the reader role's grants, and converts values between Variant and QVariant.
 */
#include "Database.h"
#include "EngineHandles.h"

#include <QAtomicInt>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QThread>
#include <QTime>

#include <ibase.h>

#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
// Gives each Database its own connection-name prefix, so two instances used on one thread never
// share a connection.
QAtomicInt g_databaseCounter;

// Connections this thread opened; closed when the thread ends so the engine sees no stale attachment.
struct ThreadConnections
{
    std::vector<QString> names;
    ~ThreadConnections()
    {
        for (const QString& name : names) {
            {
                // The inner scope drops this handle before removeDatabase, which Qt warns about
                // while copies of the connection are still alive.
                QSqlDatabase db = QSqlDatabase::database(name, false);
                if (db.isOpen())
                    db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
    }
};
// Its destructor runs when the thread exits and closes every connection the thread registered.
thread_local ThreadConnections t_connections;

QString ErrorText(const QSqlError& error)
{
    const QString db = error.databaseText().trimmed();
    // The engine's own message is preferred over the driver's text.
    return db.isEmpty() ? error.text().trimmed() : db;
}

bool IsLocalPath(const QString& path)
{
    // "host:/path" and "host/port:/path" name a server; a plain path is the embedded engine.
    return !path.contains(':');
}

QString StatusMessage(const ISC_STATUS* status)
{
    QString text;
    char buffer[512];
    const ISC_STATUS* p = status;
    // fb_interpret advances p through the status vector; each call yields one line of at most 512
    // bytes, and the lines are joined with newlines.
    while (fb_interpret(buffer, sizeof buffer, &p)) {
        if (!text.isEmpty())
            text += "\n";
        text += QString::fromUtf8(buffer);
    }
    return text;
}

// CHAR columns arrive padded (in UTF8 databases to four bytes a character); trailing blanks never
// carry meaning in this system's data, so texts are read without them.
QString TrimEnd(QString text)
{
    // Only trailing spaces are dropped; tabs and leading blanks stay.
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == ' ')
        --end;
    text.truncate(end);
    return text;
}

// The statement type as Firebird reports it for a prepared statement.
int StatementType(const QSqlQuery& query)
{
    isc_stmt_handle stmt = StatementHandleOf(query);
    if (!stmt)
        throw EDatabaseError("O tipo da instrução SQL não pôde ser verificado.");
    ISC_STATUS_ARRAY status;
    char item = isc_info_sql_stmt_type;
    char buffer[16] = {};
    if (isc_dsql_sql_info(status, &stmt, 1, &item, sizeof buffer, buffer) || buffer[0] != isc_info_sql_stmt_type)
        throw EDatabaseError("O tipo da instrução SQL não pôde ser verificado: " + StatusMessage(status));
    // The reply is the item byte, a 2-byte little-endian length, then the value. For example,
    // bytes 4, 0 after the item give a length of 4, and the type is read from the 4 bytes that
    // follow.
    const auto length = short(isc_vax_integer(buffer + 1, 2));
    return int(isc_vax_integer(buffer + 3, length));
}

QVariantList ToValues(const TVariantArray& binds)
{
    QVariantList values;
    values.reserve(binds.size());
    for (const Variant& b : binds)
        values << Database::FromVariant(b);
    return values;
}

// Forward-only with high precision, so scaled numbers come back as exact text; binds are
// positional, in order.
QSqlQuery Prepare(QSqlDatabase& db, const QString& sql, const QVariantList& binds)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql))
        throw EDatabaseError(ErrorText(q.lastError()));
    for (qsizetype i = 0; i < binds.size(); ++i)
        q.bindValue(int(i), binds[i]);
    return q;
}

void Run(QSqlQuery& q)
{
    if (!q.exec())
        throw EDatabaseError(ErrorText(q.lastError()));
}
} // namespace

class StatementWatch
{
public:
    // m_thread is the last member, so the mutex, map and flags exist before Loop starts running.
    StatementWatch() : m_thread([this] { Loop(); }) {}
    // The stop flag is set under the lock, then the loop is woken and joined, so no check is still
    // running when the members are destroyed.
    ~StatementWatch()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    int Begin(isc_db_handle handle, int limitMs, std::function<bool()> clientGone)
    {
        std::lock_guard lock(m_mutex);
        // Once CancelAll has run, no new statement is accepted.
        if (m_closing)
            throw EDatabaseError("O servidor está encerrando; a consulta não foi executada.");
        const int id = ++m_next;
        Entry& e = m_entries[id];
        e.Handle = handle;
        e.LimitMs = limitMs;
        // A limit of 0 or less sets no deadline; only the client-gone callback and shutdown can
        // cancel the statement.
        e.Deadline = limitMs > 0 ? Clock::now() + std::chrono::milliseconds(limitMs) : Clock::time_point::max();
        e.ClientGone = std::move(clientGone);
        return id;
    }

    // What became of the statement: 0 ran to its end, otherwise why it was cancelled.
    enum Outcome { Ran, TimedOut, ClientLeft, ShutDown };
    std::pair<Outcome, int> End(int id)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_entries.find(id);
        // An id that is not in the map counts as a statement that ran to its end, with no limit.
        if (it == m_entries.end())
            return {Ran, 0};
        const std::pair<Outcome, int> outcome{it->second.Cancelled, it->second.LimitMs};
        m_entries.erase(it);
        return outcome;
    }

    void CancelAll()
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
        // Entries already cancelled keep their first reason, since Cancel ignores them.
        for (auto& [id, e] : m_entries)
            Cancel(e, ShutDown);
    }

private:
    using Clock = std::chrono::steady_clock;
    struct Entry
    {
        isc_db_handle Handle = 0;
        int LimitMs = 0;
        Clock::time_point Deadline;
        std::function<bool()> ClientGone;
        Outcome Cancelled = Ran;
    };

    // Called with the mutex held, so the statement cannot end and its connection be reused meanwhile.
    static void Cancel(Entry& e, Outcome why)
    {
        // Each entry is cancelled at most once, and an entry with no attachment handle is never
        // cancelled.
        if (e.Cancelled != Ran || !e.Handle)
            return;
        e.Cancelled = why;
        ISC_STATUS_ARRAY status;
        // fb_cancel_raise makes the running statement fail with a cancel error; the status of the
        // cancel call itself is not read.
        fb_cancel_operation(status, &e.Handle, fb_cancel_raise);
    }

    void Loop()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            // Wakes every 100 ms or when notified. For each running entry, the deadline is tested
            // first and the client-gone callback second, both under the mutex.
            m_wake.wait_for(lock, std::chrono::milliseconds(100));
            const auto now = Clock::now();
            for (auto& [id, e] : m_entries) {
                if (e.Cancelled != Ran)
                    continue;
                if (now >= e.Deadline)
                    Cancel(e, TimedOut);
                else if (e.ClientGone && e.ClientGone())
                    Cancel(e, ClientLeft);
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::map<int, Entry> m_entries;
    int m_next = 0;
    bool m_stop = false;
    bool m_closing = false;
    std::thread m_thread;
};

Database::Database(DatabaseSettings settings)
    : m_settings(std::move(settings)), m_connectionPrefix(QString("appserver-db%1-").arg(g_databaseCounter.fetchAndAddOrdered(1)))
{
    m_readerPrefix = m_connectionPrefix + "rd-";
}

Database::~Database()
{
    // Closes only the connection of the thread that destroys the object; other threads'
    // connections close when those threads end.
    CloseThreadConnection();
}

// The server's own tables: the reader role never gets select on them, and any privilege it holds
// there is revoked.
QStringList Database::ServerOwnTables()
{
    return {"USUARIO", "USUARIO_EMPRESA", "APPSERVER_SESSAO", "APPSERVER_FALHA_LOGIN", "SCHEMA_SCRIPT", "AUDITORIA",
            "APPSERVER_APLICACAO", "APPSERVER_MANUTENCAO", "APPSERVER_RESERVA",
            "APPSERVER_ENTRADA_LOGIN"};
}

void Database::EnsureReaderGrants()
{
    const QString role = m_reader.Role.trimmed().toUpper();
    // The role is spliced into DDL, so it must be an unquoted identifier: a letter or underscore,
    // then up to 62 letters, digits, '_' or '$'.
    static const QRegularExpression identifier("^[A-Z_][A-Z0-9_$]{0,62}$");
    if (!identifier.match(role).hasMatch())
        throw EDatabaseError("Nome de papel inválido para o usuário de leitura: " + role);
    // DDL runs one statement per transaction so each one is committed before the next needs it.
    auto run = [this](const QString& sql) { WriteTransaction([&](QSqlDatabase& db) { (void)Exec(db, sql); }); };
    auto count = [this](const QString& sql, const TVariantArray& binds) {
        return WriteTransaction([&](QSqlDatabase& db) { return Scalar(db, sql, binds).ToInt(); });
    };
    if (count("select count(*) from RDB$ROLES where RDB$ROLE_NAME = ?", {role}) == 0)
        run("create role " + role);
    // The embedded engine trusts whatever user name an attachment gives, so the role goes to every
    // name there; on a Firebird server only the configured reader user may take it.
    const bool embedded = IsLocalPath(m_settings.Path);
    const QString grantee = embedded ? QString("PUBLIC") : m_reader.User.trimmed().toUpper();
    // The grant is skipped when no reader user is configured on a server, or when the grant
    // already exists. Privilege 'M' is role membership.
    if (!grantee.isEmpty() &&
        count("select count(*) from RDB$USER_PRIVILEGES where RDB$RELATION_NAME = ? and RDB$USER = ? and "
              "RDB$PRIVILEGE = 'M'",
              {role, grantee}) == 0)
        run("grant " + role + " to " + (grantee == "PUBLIC" ? grantee : "\"" + grantee + "\""));
    // A database first set up on the embedded engine granted the role to every name; on a server that
    // would let any of the server's users read the ERP tables.
    if (!embedded && count("select count(*) from RDB$USER_PRIVILEGES where RDB$RELATION_NAME = ? and RDB$USER = "
                           "'PUBLIC' and RDB$PRIVILEGE = 'M'",
                           {role}) > 0)
        run("revoke " + role + " from PUBLIC");
    const QStringList own = ServerOwnTables();
    const QStringList relations = WriteTransaction([&](QSqlDatabase& db) {
        QStringList names;
        // Lists the user tables and views that lack select ('S') for the role, so each run only
        // grants what is missing.
        QSqlQuery q = Exec(db, "select trim(RDB$RELATION_NAME) from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                               "and not exists (select 1 from RDB$USER_PRIVILEGES p where p.RDB$RELATION_NAME = "
                               "RDB$RELATIONS.RDB$RELATION_NAME and p.RDB$USER = ? and p.RDB$PRIVILEGE = 'S')",
                           {role});
        while (q.next())
            names.append(q.value(0).toString());
        return names;
    });
    // Names containing a double quote are skipped, since they cannot be put between quotes as they
    // are.
    for (const QString& name : relations)
        if (!own.contains(name) && !name.contains('"'))
            run("grant select on \"" + name + "\" to role " + role);
    // Whatever an older setup granted on the server's own tables is taken back.
    for (const QString& name : own)
        if (count("select count(*) from RDB$USER_PRIVILEGES where RDB$RELATION_NAME = ? and RDB$USER = ?", {name, role}) > 0)
            run("revoke all on \"" + name + "\" from role " + role);
}

void Database::CancelAllReaders()
{
    // Without a watch, no reader statement ever started, so there is nothing to cancel.
    if (m_watch)
        m_watch->CancelAll();
}

QSqlDatabase Database::ReaderConnection()
{
    // One reader connection per thread, named with the thread id in hex after the reader prefix.
    const QString name = m_readerPrefix + QString::number(quintptr(QThread::currentThreadId()), 16);
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            return db;
        // A connection that exists but is closed is reopened under the same name.
        if (!db.open())
            throw EDatabaseError("Não foi possível abrir o banco de dados: " + ErrorText(db.lastError()));
        return db;
    }
    static QAtomicInt readerCounter;
    QSqlDatabase db = QSqlDatabase::addDatabase("QIBASE", name);
    t_connections.names.push_back(name);
    db.setDatabaseName(m_settings.Path);
    QString user = m_reader.User.trimmed();
    // With no reader user configured, each new connection gets a generated name built from the
    // process id and a counter.
    if (user.isEmpty())
        user = QString("VARIZO_LEITOR_%1_%2").arg(getpid()).arg(readerCounter.fetchAndAddOrdered(1));
    db.setUserName(user);
    if (!m_reader.Password.isEmpty())
        db.setPassword(m_reader.Password);
    // The role is taken at attach time through the connection parameters, together with the UTF8
    // character set.
    db.setConnectOptions("ISC_DPB_LC_CTYPE=UTF8;ISC_DPB_SQL_ROLE_NAME=" + m_reader.Role.trimmed().toUpper());
    if (!db.open())
        throw EDatabaseError("Não foi possível abrir o banco de dados: " + ErrorText(db.lastError()));
    return db;
}

void Database::CloseReaderConnection()
{
    const QString name = m_readerPrefix + QString::number(quintptr(QThread::currentThreadId()), 16);
    if (!QSqlDatabase::contains(name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // Dropped from the thread's list, so the thread-exit cleanup does not handle it again.
    std::erase(t_connections.names, name);
}

int Database::BeginWatch(QSqlDatabase& db, int limitMs, std::function<bool()> clientGone)
{
    {
        // The static mutex makes only one thread create the watch; Begin itself runs outside this
        // lock.
        static std::mutex mutex;
        std::lock_guard lock(mutex);
        if (!m_watch)
            m_watch = std::make_unique<StatementWatch>();
    }
    return m_watch->Begin(AttachmentHandleOf(db), limitMs, std::move(clientGone));
}

void Database::EndWatch(int id, bool failed)
{
    // Needs BeginWatch to have run first, since that creates m_watch.
    const auto [outcome, limitMs] = m_watch->End(id);
    if (outcome == StatementWatch::Ran)
        return;
    // A cancel that arrived after the statement ended would hit the connection's next statement.
    CloseReaderConnection();
    static const char* const reasons[] = {"", "time limit", "client went away", "shutdown"};
    std::fprintf(stderr, "reading statement cancelled: %s\n", reasons[outcome]);
    // A statement that succeeded despite a cancel keeps its result; the cancel is only logged.
    if (!failed)
        return;
    switch (outcome) {
    case StatementWatch::TimedOut:
        // The limit is shown in seconds, so 2500 ms reads "2.5 s".
        throw EDatabaseError(QString("A consulta excedeu o tempo limite de %1 s e foi cancelada.").arg(limitMs / 1000.0));
    case StatementWatch::ClientLeft: throw EDatabaseError("A consulta foi cancelada: o cliente desconectou.");
    default: throw EDatabaseError("A consulta foi cancelada: o servidor está encerrando.");
    }
}

bool Database::Exists() const
{
    if (IsLocalPath(m_settings.Path))
        return QFileInfo::exists(m_settings.Path);
    // On a server only an attach tells: a missing file fails to open with an I/O error. Any other
    // failure (a wrong password, a server that is down) counts as existing, so the next step reports it.
    const QByteArray path = m_settings.Path.toUtf8();
    const QByteArray user = m_settings.User.toUtf8();
    const QByteArray password = m_settings.Password.toUtf8();
    QByteArray dpb;
    // The parameter block is a version byte, then for each item a tag, a one-byte length and the
    // bytes; a password is added only when one is set.
    dpb.append(char(isc_dpb_version1));
    dpb.append(char(isc_dpb_user_name)).append(char(user.size())).append(user);
    if (!password.isEmpty())
        dpb.append(char(isc_dpb_password)).append(char(password.size())).append(password);
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    if (isc_attach_database(status, short(path.size()), path.constData(), &db, short(dpb.size()), dpb.constData()) == 0) {
        isc_detach_database(status, &db);
        return true;
    }
    // status[1] holds the primary error code, and only an I/O error means the file is missing.
    return status[1] != isc_io_error;
}

void Database::Create() const
{
    // Only a local file is checked beforehand; on a server, CREATE DATABASE itself fails if the
    // file exists.
    if (IsLocalPath(m_settings.Path) && QFileInfo::exists(m_settings.Path))
        throw EDatabaseError("O banco de dados já existe: " + m_settings.Path);
    // Quotes are doubled, so "a'b" becomes 'a''b'.
    auto quoted = [](QString s) { return "'" + s.replace('\'', "''") + "'"; };
    QString sql = "CREATE DATABASE " + quoted(m_settings.Path) + " USER " + quoted(m_settings.User);
    if (!m_settings.Password.isEmpty())
        sql += " PASSWORD " + quoted(m_settings.Password);
    sql += " PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8";
    const QByteArray utf8 = sql.toUtf8();
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // With zero handles, the statement creates the database and attaches to it; the attachment is
    // then detached.
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, utf8.constData(), SQL_DIALECT_V6, nullptr))
        throw EDatabaseError("Não foi possível criar o banco de dados " + m_settings.Path + ": " + StatusMessage(status));
    isc_detach_database(status, &db);
}

void Database::SetForcedWrites(bool on) const
{
    const QByteArray path = m_settings.Path.toUtf8();
    const QByteArray user = m_settings.User.toUtf8();
    const QByteArray password = m_settings.Password.toUtf8();
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    dpb.append(char(isc_dpb_user_name)).append(char(user.size())).append(user);
    if (!password.isEmpty())
        dpb.append(char(isc_dpb_password)).append(char(password.size())).append(password);
    // The force-write item carries a one-byte value: 1 turns synchronous writes on, 0 turns them
    // off.
    dpb.append(char(isc_dpb_force_write)).append(char(1)).append(char(on ? 1 : 0));
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    if (isc_attach_database(status, short(path.size()), path.constData(), &db, short(dpb.size()), dpb.constData()))
        throw EDatabaseError("Não foi possível abrir o banco de dados " + m_settings.Path + ": " + StatusMessage(status));
    isc_detach_database(status, &db);
}

QSqlDatabase Database::Connection()
{
    const QString name = m_connectionPrefix + QString::number(quintptr(QThread::currentThreadId()), 16);
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            return db;
        // The cached statements belong to the old attachment, so they are forgotten before the
        // reopen.
        StatementCache::Forget(name);
        if (!db.open())
            throw EDatabaseError("Não foi possível abrir o banco de dados: " + ErrorText(db.lastError()));
        return db;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase("QIBASE", name);
    t_connections.names.push_back(name);
    db.setDatabaseName(m_settings.Path);
    db.setUserName(m_settings.User);
    if (!m_settings.Password.isEmpty())
        db.setPassword(m_settings.Password);
    db.setConnectOptions("ISC_DPB_LC_CTYPE=UTF8");
    if (!db.open())
        throw EDatabaseError("Não foi possível abrir o banco de dados: " + ErrorText(db.lastError()));
    return db;
}

void Database::CloseThreadConnection()
{
    const QString name = m_connectionPrefix + QString::number(quintptr(QThread::currentThreadId()), 16);
    // The cache is cleared even when no connection of that name exists.
    StatementCache::Forget(name);
    if (!QSqlDatabase::contains(name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name);
    std::erase(t_connections.names, name);
}

void Database::Begin(QSqlDatabase& db)
{
    if (!db.transaction())
        throw EDatabaseError("Não foi possível iniciar a transação: " + ErrorText(db.lastError()));
}

void Database::Commit(QSqlDatabase& db)
{
    if (!db.commit())
        throw EDatabaseError("Não foi possível confirmar a transação: " + ErrorText(db.lastError()));
}

void Database::Rollback(QSqlDatabase& db) noexcept
{
    // The result is ignored, so a failed rollback never throws here.
    db.rollback();
}

QSqlQuery Database::Exec(QSqlDatabase& db, const QString& sql, const TVariantArray& binds)
{
    return ExecValues(db, sql, ToValues(binds));
}

QSqlQuery Database::ExecValues(QSqlDatabase& db, const QString& sql, const QVariantList& binds)
{
    // A cached statement is reused when it can be; the false marks this as not limited to selects.
    if (std::optional<QSqlQuery> cached = StatementCache::Exec(db, sql, binds, false))
        return std::move(*cached);
    StatementCache::QtTransactionNeeded(db);
    // A statement that changes the schema tells the cache before it runs.
    if (StatementCache::ChangesSchema(sql))
        StatementCache::SchemaChanged();
    QSqlQuery q = Prepare(db, sql, binds);
    Run(q);
    return q;
}

QSqlQuery Database::Select(QSqlDatabase& db, const QString& sql, const TVariantArray& binds)
{
    const QVariantList values = ToValues(binds);
    if (std::optional<QSqlQuery> cached = StatementCache::Exec(db, sql, values, true))
        return std::move(*cached);
    StatementCache::QtTransactionNeeded(db);
    QSqlQuery q = Prepare(db, sql, values);
    // The type is checked after prepare and before exec, so a non-select never runs. A select with
    // lock is refused with its own message.
    const int type = StatementType(q);
    if (type == isc_info_sql_stmt_select_for_upd)
        throw EDatabaseError("Consultas com bloqueio (with lock) não podem ser executadas por este método.");
    if (type != isc_info_sql_stmt_select)
        throw EDatabaseError("Somente consultas (select) podem ser executadas por este método.");
    Run(q);
    return q;
}

Variant Database::Scalar(QSqlDatabase& db, const QString& sql, const TVariantArray& binds)
{
    QSqlQuery q = Exec(db, sql, binds);
    if (!q.next())
        return Variant::Null();
    // The first column's precision is passed as the scale, so scaled numbers become Currency.
    return ToVariant(q.value(0), StatementCache::Columns(q).field(0).precision());
}

Variant Database::ToVariant(const QVariant& value, int scale)
{
    if (!value.isValid() || value.isNull())
        return Variant::Null();
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Short:
    case QMetaType::UShort:
    // 8-, 16- and 32-bit signed and 16-bit unsigned integers become int; the wider or unsigned
    // 32-bit ones become int64.
    case QMetaType::Int: return value.toInt();
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return int64_t(value.toLongLong());
    case QMetaType::Float:
    case QMetaType::Double: return value.toDouble();
    case QMetaType::QDateTime: return FromQDateTime(value.toDateTime());
    case QMetaType::QDate: return FromQDate(value.toDate());
    case QMetaType::QTime: return FromQTime(value.toTime());
    case QMetaType::QByteArray: return value.toByteArray();
    case QMetaType::QString:
        // Scaled text is parsed with en-US separators; if it cannot be parsed, it is returned as
        // trimmed text.
        if (scale > 0) {
            // Scaled numbers arrive as exact decimal text under the high-precision policy.
            Currency c;
            if (Currency::TryParse(value.toString(), c, TFormatSettings::EnUS()))
                return c;
        }
        return TrimEnd(value.toString());
    // Any other type is returned as its text, without the trailing-space trim.
    default: return value.toString();
    }
}

QVariant Database::FromVariant(const Variant& value)
{
    switch (value.Type()) {
    case TVarType::Empty:
    // Empty and Null both bind as SQL NULL.
    case TVarType::Null: return QVariant();
    case TVarType::Bool: return value.ToBool();
    case TVarType::Int8:
    case TVarType::Int16:
    case TVarType::Int32: return value.ToInt();
    case TVarType::Int64: return qlonglong(value.ToInt64());
    case TVarType::Double: return value.ToDouble();
    // Currency is bound as en-US decimal text, the same form ToVariant parses back.
    case TVarType::Currency: return value.ToCurrency().ToString(TFormatSettings::EnUS());
    case TVarType::DateTime: return ToQDateTime(value.ToDateTime());
    case TVarType::String: return value.ToString();
    case TVarType::Bytes: return value.ToBytes();
    case TVarType::Array:
    case TVarType::Packet: break;
    }
    // Arrays and packets have no column form and are refused.
    throw EDatabaseError("Um valor do tipo " + value.TypeName() + " não pode ser gravado no banco de dados.");
}
