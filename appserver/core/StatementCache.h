#pragma once

#include "Variant.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>

#include <optional>

// Read transactions run on the engine's own API so that their selects stay prepared between calls:
// Qt's driver ties a statement to the transaction it first ran in, so every call prepared each of its
// statements again (a third of the server's time under load). Each connection keeps up to
// StatementCache::Limit selects and as many inserts, updates and deletes, keyed by their text, used
// least recently dropped first. The cache of a
// connection goes when the connection is closed or reopened, and every cache when a statement changes
// the schema.
namespace StatementCache {

constexpr int Limit = 64;

enum class Mode
{
    Read,
    Write,
};

// Starts a snapshot transaction (the same parameters as Qt's) on db's attachment; selects run through
// Exec on this connection use it until End. Reading, statements the cache does not take (anything but
// a plain select over the column types it reads) run through Qt's driver in a transaction of its own,
// started when the first one needs it and rolled back with this one. Writing, inserts, updates and
// deletes over those types stay prepared too, and every other statement is refused: a write has one
// transaction.
void Begin(QSqlDatabase& db, Mode mode = Mode::Read);
// Commits a write transaction; End follows it. Throws EDatabaseError.
void Commit(QSqlDatabase& db);
// Rolls back what is still open. Never throws.
void End(QSqlDatabase& db) noexcept;
// True inside Begin/End or a Qt write transaction on this thread.
[[nodiscard]] bool Active();

// While alive, statements on this thread go through Qt's driver as before (a write transaction run
// inside a read one).
class Suspend
{
public:
    Suspend();
    ~Suspend();
    Suspend(const Suspend&) = delete;
    Suspend& operator=(const Suspend&) = delete;

private:
    void* m_saved;
};

// Runs sql, with binds already in Qt's form, on a cached statement when db is inside Begin/End and the
// statement is one the cache can run; otherwise returns nothing and the caller runs it through Qt.
// selectOnly refuses anything but a select with the messages Database::Select gives. Throws
// EDatabaseError on failure.
std::optional<QSqlQuery> Exec(QSqlDatabase& db, const QString& sql, const QVariantList& binds, bool selectOnly);

// Makes sure Qt's driver has a transaction open on db when it is inside Begin/End.
void QtTransactionNeeded(QSqlDatabase& db);

// The connection named is being closed: its statements are released first.
void Forget(const QString& connectionName) noexcept;

// A statement that may change the schema ran: every connection prepares its statements again.
void SchemaChanged();
[[nodiscard]] bool ChangesSchema(const QString& sql);

// q's columns as QSqlQuery::record() gives them, but without the catalogue query Qt's driver runs
// for every scaled (numeric, decimal) column on every call: a scaled column's length is its storage
// size rather than its declared digits, and required status is left unset. Columns of a type the
// cache does not read fall back to QSqlQuery::record().
[[nodiscard]] QSqlRecord Columns(const QSqlQuery& q);

struct Stats
{
    qint64 Prepared = 0; // statements prepared by the cache on this thread
    qint64 Reused = 0;   // runs that found their statement prepared
    int Cached = 0;      // statements held for db's connection now
};
[[nodiscard]] Stats ThreadStats(const QSqlDatabase& db);

} // namespace StatementCache
