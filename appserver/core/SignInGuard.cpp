#include "SignInGuard.h"

#include "Database.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace {
qint64 NowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Texts from the request as they may appear in one log line or column.
QString Clean(const QString& text, int size)
{
    QString out = text.left(size);
    for (QChar& c : out)
        if (c.unicode() < 32 || c.unicode() == 127)
            c = '?';
    return out;
}

void Log(const char* what, const QString& login, const QString& address)
{
    std::fprintf(stderr, "sign-in %s: user \"%s\" from %s at %s\n", what, Clean(login, 60).toUtf8().constData(),
                 Clean(address, 64).toUtf8().constData(),
                 QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8().constData());
}
} // namespace

SignInGuard::Stripe& SignInGuard::StripeOf(const QString& login)
{
    return m_stripes[qHash(Clean(login, 60)) % m_stripes.size()];
}

qint64 SignInGuard::LockedForMs(const QString& login, const QString& address, int* failures)
{
    const qint64 now = NowMs();
    const qint64 since = now - qint64(m_limits.WindowSeconds) * 1000;
    // Both counts in one transaction: a sign-in makes few trips to a database that may be busy.
    struct Count
    {
        int N = 0;
        qint64 Last = 0;
    };
    const auto [user, place] = m_db.ReadTransaction([&](QSqlDatabase& db) {
        auto count = [&](const QString& column, const QString& value, bool countedOnly) {
            QSqlQuery q = Database::Exec(db,
                                         "select count(*), max(MOMENTO_FALHA) from APPSERVER_FALHA_LOGIN where " +
                                             column + " = ? and MOMENTO_FALHA > ?" +
                                             (countedOnly ? " and CONTA_FALHA = 'S'" : ""),
                                         {value, int64_t(since)});
            q.next();
            return Count{q.value(0).toInt(), q.value(1).toLongLong()};
        };
        return std::pair(count("USUARIO_FALHA", Clean(login, 60), true), count("ENDERECO_FALHA", Clean(address, 64), false));
    });
    if (failures)
        *failures = user.N;
    // The lock lasts LockSeconds after the failure that reached the limit, doubling for each one after it.
    auto lockedFor = [&](const Count& c, int limit) -> qint64 {
        if (limit <= 0 || c.N < limit)
            return 0;
        const int doublings = std::min(c.N - limit, 20);
        const qint64 lockMs = std::min<qint64>(qint64(m_limits.LockSeconds) * 1000 << doublings,
                                               qint64(m_limits.MaxLockSeconds) * 1000);
        return std::max<qint64>(0, c.Last + lockMs - now);
    };
    return std::max(lockedFor(user, m_limits.UserFailures), lockedFor(place, m_limits.AddressFailures));
}

SignInGuard::Attempt SignInGuard::Begin(const QString& login, const QString& address)
{
    const QString key = Clean(login, 60);
    Stripe& stripe = StripeOf(key);
    std::unique_lock lock(stripe.Mutex);
    int failures = 0;
    for (;;) {
        failures = Check(login, address);
        // Past a lock that ran out, attempts go one at a time: each failure renews the lock.
        if (m_limits.UserFailures <= 0 || stripe.Running.value(key) < std::max(1, m_limits.UserFailures - failures))
            break;
        stripe.Done.wait_for(lock, std::chrono::milliseconds(250));
    }
    ++stripe.Running[key];
    return Attempt(*this, key, failures);
}

int SignInGuard::Check(const QString& login, const QString& address)
{
    int failures = 0;
    if (const qint64 wait = LockedForMs(login, address, &failures); wait > 0) {
        Log("locked", login, address);
        throw Exception(QString("Muitas tentativas de acesso sem sucesso. Tente novamente em %1 s.").arg((wait + 999) / 1000));
    }
    return failures;
}

SignInGuard::Attempt::~Attempt()
{
    if (!m_guard)
        return;
    Stripe& stripe = m_guard->StripeOf(m_login);
    {
        std::lock_guard lock(stripe.Mutex);
        if (--stripe.Running[m_login] <= 0)
            stripe.Running.remove(m_login);
    }
    stripe.Done.notify_all();
}

void SignInGuard::RecordFailure(const QString& login, const QString& address)
{
    Log("failed", login, address);
    m_db.WriteTransaction([&](QSqlDatabase& db) {
        (void)Database::Exec(db,
                             "insert into APPSERVER_FALHA_LOGIN (USUARIO_FALHA, ENDERECO_FALHA, MOMENTO_FALHA) "
                             "values (?, ?, ?)",
                             {Clean(login, 60), Clean(address, 64), int64_t(NowMs())});
    });
}

void SignInGuard::RecordSuccess(const QString& login)
{
    // Devices of one user signing in at once clear the same rows: the later transactions meet an update
    // conflict until the first commits, and then find nothing left to clear. A correct sign-in is not
    // refused for that.
    for (int attempt = 1;; ++attempt) {
        try {
            m_db.WriteTransaction([&](QSqlDatabase& db) {
                (void)Database::Exec(db,
                                     "update APPSERVER_FALHA_LOGIN set CONTA_FALHA = 'N' where USUARIO_FALHA = ? and "
                                     "CONTA_FALHA = 'S' and MOMENTO_FALHA > ?",
                                     {Clean(login, 60), int64_t(NowMs() - qint64(m_limits.WindowSeconds) * 1000)});
            });
            return;
        }
        catch (const EDatabaseError& e) {
            if (attempt >= 5) {
                std::fprintf(stderr, "sign-in: earlier failures of user \"%s\" not cleared: %s\n",
                             Clean(login, 60).toUtf8().constData(), Clean(e.Message(), 300).toUtf8().constData());
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
        }
    }
}
