#pragma once

#include "StatementCache.h"
#include "Variant.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

struct DatabaseSettings
{
    // A local file path opens the embedded engine; "host:/path" or "host/port:/path" a Firebird server.
    QString Path = "erp.fdb";
    QString User = "SYSDBA";
    QString Password; // not needed by the embedded engine
};

// The reading channel (the statements clients send) attaches as a user that holds only the reader
// role, which may select from the ERP tables and nothing else.
struct ReaderSettings
{
    // Empty with the embedded engine: each connection takes a name of its own (the engine trusts the
    // name and applies its grants), so the monitoring tables show it nothing but itself.
    QString User;
    QString Password;
    QString Role = "VARIZO_LEITURA";
};

// Running reading statements, each with its deadline; a watch thread cancels the ones that run out
// of time or whose client went away, and every one at shutdown.
class StatementWatch;

// The server's Firebird database. Shared by all worker threads; each thread gets its own
// QSqlDatabase connection on first use, closed when the thread ends.
class Database
{
public:
    explicit Database(DatabaseSettings settings);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    [[nodiscard]] const DatabaseSettings& Settings() const { return m_settings; }
    void SetReader(ReaderSettings reader) { m_reader = std::move(reader); }

    // Creates the database file (UTF8, page size 8192); fails when it exists or cannot be made.
    void Create() const;
    // Forced writes make every commit wait for the disk; off trades durability for speed (tests, demos).
    void SetForcedWrites(bool on) const;
    // True when the embedded file exists; on a server, unless attaching finds no such file.
    [[nodiscard]] bool Exists() const;

    // This thread's open connection, in auto-commit mode between transactions. Throws EDatabaseError.
    [[nodiscard]] QSqlDatabase Connection();

    // Runs fn inside a read-write transaction on this thread's connection: committed when fn
    // returns, rolled back when it throws (the exception propagates).
    template <class Fn>
    auto WriteTransaction(Fn&& fn) -> decltype(fn(std::declval<QSqlDatabase&>()));

    // As WriteTransaction, with fn's statements kept prepared on the connection for the next call, as
    // reads keep theirs (StatementCache.h): for the writes every device repeats. Only selects and plain
    // inserts, updates and deletes may run in it; anything else is refused (EDatabaseError). Inside
    // another transaction on this thread it runs as WriteTransaction.
    template <class Fn>
    auto PreparedWriteTransaction(Fn&& fn) -> decltype(fn(std::declval<QSqlDatabase&>()));

    // Runs fn inside a transaction that is always rolled back, so nothing fn runs can change data.
    // Queries run through Select() inside it are refused unless they are select statements. Its selects
    // stay prepared on the connection for the next call (StatementCache.h).
    template <class Fn>
    auto ReadTransaction(Fn&& fn) -> decltype(fn(std::declval<QSqlDatabase&>()));

    // Runs fn on this thread's reading connection (the reader user, see ReaderSettings) inside a
    // transaction that is always rolled back. The statement is cancelled when it runs longer than
    // limitMs (0: no limit) or clientGone answers true; the error then says so.
    template <class Fn>
    auto ReaderTransaction(int limitMs, std::function<bool()> clientGone, Fn&& fn)
        -> decltype(fn(std::declval<QSqlDatabase&>()));

    // Cancels every running reading statement and refuses new ones (shutdown).
    void CancelAllReaders();

    // Creates the reader role when missing and grants it select on every table and view except the
    // server's own (users, sessions, sign-in failures, applied scripts, the audit trail). Idempotent; run by --init and
    // at start-up so that tables added later are readable too.
    void EnsureReaderGrants();
    // Tables the reading channel never sees.
    [[nodiscard]] static QStringList ServerOwnTables();

    // Closes every connection of this thread (used before the process ends).
    void CloseThreadConnection();

    // Prepared query with positional "?" parameters bound from Variants; throws EDatabaseError with
    // Firebird's message on failure.
    [[nodiscard]] static QSqlQuery Exec(QSqlDatabase& db, const QString& sql, const TVariantArray& binds = {});
    // As Exec, with values already in Qt's form.
    [[nodiscard]] static QSqlQuery ExecValues(QSqlDatabase& db, const QString& sql, const QVariantList& binds);
    // As Exec, but refuses anything but a select statement before executing it.
    [[nodiscard]] static QSqlQuery Select(QSqlDatabase& db, const QString& sql, const TVariantArray& binds = {});
    // The first column of the first row, or Null when there is no row.
    [[nodiscard]] static Variant Scalar(QSqlDatabase& db, const QString& sql, const TVariantArray& binds = {});

    // Conversions between Qt's values and Variant: integers keep their width, NUMERIC/DECIMAL with
    // a scale becomes Currency (four decimals), timestamps and dates become TDateTime (local time).
    [[nodiscard]] static Variant ToVariant(const QVariant& value, int scale = 0);
    [[nodiscard]] static QVariant FromVariant(const Variant& value);

private:
    [[nodiscard]] QSqlDatabase ReaderConnection();
    void CloseReaderConnection();
    // Registers the reading connection's statement; returns an id for EndWatch.
    int BeginWatch(QSqlDatabase& db, int limitMs, std::function<bool()> clientGone);
    // Unregisters; throws the cancellation message when the statement was cancelled.
    void EndWatch(int id, bool failed);
    void Begin(QSqlDatabase& db);
    void Commit(QSqlDatabase& db);
    void Rollback(QSqlDatabase& db) noexcept;

    DatabaseSettings m_settings;
    ReaderSettings m_reader;
    QString m_connectionPrefix;
    QString m_readerPrefix;
    std::unique_ptr<StatementWatch> m_watch;
};

template <class Fn>
auto Database::WriteTransaction(Fn&& fn) -> decltype(fn(std::declval<QSqlDatabase&>()))
{
    const StatementCache::Suspend writing;
    QSqlDatabase db = Connection();
    Begin(db);
    try
    {
        if constexpr (std::is_void_v<decltype(fn(db))>)
        {
            fn(db);
            Commit(db);
        }
        else
        {
            auto result = fn(db);
            Commit(db);
            return result;
        }
    }
    catch (...)
    {
        Rollback(db);
        throw;
    }
}

template <class Fn>
auto Database::PreparedWriteTransaction(Fn&& fn) -> decltype(fn(std::declval<QSqlDatabase&>()))
{
    if (StatementCache::Active())
        return WriteTransaction(std::forward<Fn>(fn));
    QSqlDatabase db = Connection();
    StatementCache::Begin(db, StatementCache::Mode::Write);
    try
    {
        if constexpr (std::is_void_v<decltype(fn(db))>)
        {
            fn(db);
            StatementCache::Commit(db);
            StatementCache::End(db);
        }
        else
        {
            auto result = fn(db);
            StatementCache::Commit(db);
            StatementCache::End(db);
            return result;
        }
    }
    catch (...)
    {
        StatementCache::End(db);
        throw;
    }
}

template <class Fn>
auto Database::ReadTransaction(Fn&& fn) -> decltype(fn(std::declval<QSqlDatabase&>()))
{
    QSqlDatabase db = Connection();
    StatementCache::Begin(db);
    try
    {
        if constexpr (std::is_void_v<decltype(fn(db))>)
        {
            fn(db);
            StatementCache::End(db);
        }
        else
        {
            auto result = fn(db);
            StatementCache::End(db);
            return result;
        }
    }
    catch (...)
    {
        StatementCache::End(db);
        throw;
    }
}

template <class Fn>
auto Database::ReaderTransaction(int limitMs, std::function<bool()> clientGone, Fn&& fn)
    -> decltype(fn(std::declval<QSqlDatabase&>()))
{
    QSqlDatabase db = ReaderConnection();
    Begin(db);
    const int watch = BeginWatch(db, limitMs, std::move(clientGone));
    try
    {
        if constexpr (std::is_void_v<decltype(fn(db))>)
        {
            fn(db);
            Rollback(db);
            EndWatch(watch, false);
        }
        else
        {
            auto result = fn(db);
            Rollback(db);
            EndWatch(watch, false);
            return result;
        }
    }
    catch (...)
    {
        Rollback(db);
        EndWatch(watch, true);
        throw;
    }
}
