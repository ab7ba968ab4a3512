/*
 * Throttles sign-in attempts by user name and client address, using failure rows in
 * APPSERVER_FALHA_LOGIN and recent successes in APPSERVER_ENTRADA_LOGIN. Read counts the failures
 * within the window per user-and-address pair, per user and per address, and turns each count over
 * its limit into a remaining lock time. CheckState throws while any lock remains. Begin also
 * limits how many attempts run at once per user name, through a striped mutex and counter, and per
 * address. The Attempt it returns gives both slots back when destroyed. RecordFailure adds a
 * failure row; RecordSuccess stops the pair's failures from counting and notes the address as
 * known.
 */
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
    // Truncates, then turns each control character into '?', so e.g. "a\nb" becomes "a?b"; the
    // same cleaned text is used both for log lines and as the database key.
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
    // Hashes the cleaned name, the key that Begin and the Attempt destructor both pass, so both
    // reach the same stripe.
    return m_stripes[qHash(Clean(login, 60)) % m_stripes.size()];
}

SignInGuard::State SignInGuard::Read(const QString& login, const QString& address)
{
    const qint64 now = NowMs();
    // Only failures later than this moment, WindowSeconds back, are counted.
    const qint64 since = now - qint64(m_limits.WindowSeconds) * 1000;
    const QString user = Clean(login, 60);
    const QString place = Clean(address, 64);
    struct Count
    {
        int N = 0;
        qint64 Last = 0;
    };
    struct Counts
    {
        Count Pair, User, Place;
        qint64 Known = 0;
    };
    // All in one transaction: a sign-in makes few trips to a database that may be busy.
    const Counts c = m_db.ReadTransaction([&](QSqlDatabase& db) {
        auto count = [&](const QString& where, const TVariantArray& binds) {
            TVariantArray all = binds;
            all.append(int64_t(since));
            // Each count also returns the latest failure time, from which the lock is measured;
            // with no rows, max is NULL and reads as 0.
            QSqlQuery q = Database::Exec(db,
                                         "select count(*), max(MOMENTO_FALHA) from APPSERVER_FALHA_LOGIN where " + where +
                                             " and MOMENTO_FALHA > ?",
                                         all);
            q.next();
            return Count{q.value(0).toInt(), q.value(1).toLongLong()};
        };
        Counts counts;
        // Only the pair and user counts leave out failures that a later success cleared
        // (CONTA_FALHA 'N'); the address count keeps every failure.
        counts.Pair = count("USUARIO_FALHA = ? and ENDERECO_FALHA = ? and CONTA_FALHA = 'S'", {user, place});
        counts.User = count("USUARIO_FALHA = ? and CONTA_FALHA = 'S'", {user});
        counts.Place = count("ENDERECO_FALHA = ?", {place});
        const Variant known = Database::Scalar(db,
                                               "select MOMENTO_ENTRADA from APPSERVER_ENTRADA_LOGIN where "
                                               "USUARIO_ENTRADA = ? and ENDERECO_ENTRADA = ? and MOMENTO_ENTRADA > ?",
                                               {user, place, int64_t(now - qint64(m_limits.KnownAddressSeconds) * 1000)});
        // A sign-in from this address within KnownAddressSeconds gives its time; otherwise this is
        // 0.
        counts.Known = known.IsNullOrEmpty() ? 0 : known.ToInt64();
        return counts;
    });
    // The lock lasts LockSeconds after the failure that reached the limit, doubling for each one after it.
    auto lockedFor = [&](const Count& count, int limit) -> qint64 {
        if (limit <= 0 || count.N < limit)
            return 0;
        // The doublings stop at 20 to keep the shift small; e.g. LockSeconds 30, limit 5 and 7
        // failures give 30000 << 2 = 120000 ms, capped by MaxLockSeconds and counted from the last
        // failure.
        const int doublings = std::min(count.N - limit, 20);
        const qint64 lockMs = std::min<qint64>(qint64(m_limits.LockSeconds) * 1000 << doublings,
                                               qint64(m_limits.MaxLockSeconds) * 1000);
        return std::max<qint64>(0, count.Last + lockMs - now);
    };
    State state;
    state.KnownSince = c.Known;
    // The user name's failures from anywhere do not hold an address that signed the user in lately.
    const bool known = c.Known > 0;
    state.UserFailures = c.Pair.N;
    state.AddressFailures = c.Place.N;
    // The user-wide limit is UserFailures times AnywhereFactor, so failures spread over many
    // addresses still lock the name; the longest of the three locks applies.
    state.LockedMs = std::max({lockedFor(c.Pair, m_limits.UserFailures),
                               known ? 0 : lockedFor(c.User, m_limits.UserFailures * SignInLimits::AnywhereFactor),
                               lockedFor(c.Place, m_limits.AddressFailures)});
    return state;
}

SignInGuard::Attempt SignInGuard::Begin(const QString& login, const QString& address)
{
    const QString key = Clean(login, 60);
    const QString place = Clean(address, 64);
    Stripe& stripe = StripeOf(key);
    // The stripe mutex is held across CheckState, so the running count and the state read stay
    // together; the waits below release it.
    std::unique_lock lock(stripe.Mutex);
    State state;
    for (;;) {
        state = CheckState(login, address);
        // Past a lock that ran out, attempts go one at a time: each failure renews the lock. The
        // attempts running from the address count against its limit as the failures they may become.
        const bool userFree = m_limits.UserFailures <= 0 ||
                              stripe.Running.value(key) < std::max(1, m_limits.UserFailures - state.UserFailures);
        if (userFree) {
            std::lock_guard addressLock(m_addressMutex);
            if (m_limits.AddressFailures <= 0 ||
                m_addressRunning.value(place) < std::max(1, m_limits.AddressFailures - state.AddressFailures)) {
                // The address slot is taken only when the user slot is free as well, so an attempt
                // that is still waiting holds neither.
                ++m_addressRunning[place];
                break;
            }
        }
        // The wait is timed because address slots freed under other user names notify only their
        // own stripe; the state is reread after each wake, so a lock that began meanwhile throws.
        stripe.Done.wait_for(lock, std::chrono::milliseconds(userFree ? 100 : 250));
    }
    ++stripe.Running[key];
    return Attempt(*this, key, place, state.UserFailures);
}

SignInGuard::State SignInGuard::CheckState(const QString& login, const QString& address)
{
    const State state = Read(login, address);
    if (state.LockedMs > 0) {
        Log("locked", login, address);
        throw Exception(
            QString("Muitas tentativas de acesso sem sucesso. Tente novamente em %1 s.").arg((state.LockedMs + 999) / 1000));
    }
    return state;
}

int SignInGuard::Check(const QString& login, const QString& address)
{
    return CheckState(login, address).UserFailures;
}

SignInGuard::Attempt::~Attempt()
{
    // An Attempt without a guard holds no slots, so there is nothing to give back.
    if (!m_guard)
        return;
    {
        std::lock_guard lock(m_guard->m_addressMutex);
        // Counts that reach zero are removed, so the maps hold only names and addresses with
        // attempts running.
        if (--m_guard->m_addressRunning[m_address] <= 0)
            m_guard->m_addressRunning.remove(m_address);
    }
    Stripe& stripe = m_guard->StripeOf(m_login);
    {
        std::lock_guard lock(stripe.Mutex);
        if (--stripe.Running[m_login] <= 0)
            stripe.Running.remove(m_login);
    }
    // Wakes the waiters of this stripe once the slots are back; waiters on other stripes see the
    // freed address at their next timeout.
    stripe.Done.notify_all();
}

void SignInGuard::RecordFailure(const QString& login, const QString& address)
{
    Log("failed", login, address);
    // The cleaned, truncated texts are stored, matching the keys that Read queries.
    m_db.WriteTransaction([&](QSqlDatabase& db) {
        (void)Database::Exec(db,
                             "insert into APPSERVER_FALHA_LOGIN (USUARIO_FALHA, ENDERECO_FALHA, MOMENTO_FALHA) "
                             "values (?, ?, ?)",
                             {Clean(login, 60), Clean(address, 64), int64_t(NowMs())});
    });
}

void SignInGuard::RecordSuccess(const QString& login, const QString& address, int failures)
{
    const QString user = Clean(login, 60);
    const QString place = Clean(address, 64);
    const qint64 now = NowMs();
    // The address's sign-in is recorded at most once an hour per process: a sign-in writes nothing more
    // than it must.
    bool record = false;
    {
        std::lock_guard lock(m_addressMutex);
        const QString key = user + '\n' + place;
        // m_knownWritten starts empty, so value() gives 0 and the first success of each
        // user-and-address pair in this process always writes.
        if (now - m_knownWritten.value(key) > 3600 * 1000) {
            m_knownWritten.insert(key, now);
            record = true;
        }
    }
    // With no counted failures and the address already written within the hour, there is nothing
    // to write.
    if (failures <= 0 && !record)
        return;
    // Devices of one user signing in at once write the same rows: the later transactions meet an update
    // conflict until the first commits, and then find nothing left to do. A correct sign-in is not
    // refused for that.
    for (int attempt = 1;; ++attempt) {
        try {
            m_db.WriteTransaction([&](QSqlDatabase& db) {
                // Failures of this pair within the window stop counting, so the pair and user
                // locks no longer see them, while the address count still does.
                if (failures > 0)
                    (void)Database::Exec(db,
                                         "update APPSERVER_FALHA_LOGIN set CONTA_FALHA = 'N' where USUARIO_FALHA = ? and "
                                         "ENDERECO_FALHA = ? and CONTA_FALHA = 'S' and MOMENTO_FALHA > ?",
                                         {user, place, int64_t(now - qint64(m_limits.WindowSeconds) * 1000)});
                if (record)
                    (void)Database::Exec(db,
                                         "update or insert into APPSERVER_ENTRADA_LOGIN (USUARIO_ENTRADA, ENDERECO_ENTRADA, "
                                         "MOMENTO_ENTRADA) values (?, ?, ?) matching (USUARIO_ENTRADA, ENDERECO_ENTRADA)",
                                         {user, place, int64_t(now)});
            });
            return;
        }
        catch (const EDatabaseError& e) {
            // After the fifth try the success is only logged, never thrown, so a right password
            // still signs in; the waits between tries are 20, 40, 60 and 80 ms, and errors other
            // than EDatabaseError reach the caller.
            if (attempt >= 5) {
                std::fprintf(stderr, "sign-in: user \"%s\" from %s not recorded: %s\n", user.toUtf8().constData(),
                             place.toUtf8().constData(), Clean(e.Message(), 300).toUtf8().constData());
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
        }
    }
}
