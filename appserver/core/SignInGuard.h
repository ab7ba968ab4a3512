#pragma once

#include <QHash>
#include <QString>

#include <array>
#include <condition_variable>
#include <mutex>
#include <utility>

class Database;

// Slows down password guessing: after repeated failed sign-ins of one user name, or from one
// address, further attempts are refused for a while, the wait doubling with each further failure.
// Failures are kept in APPSERVER_FALHA_LOGIN (user, address, time; never the password), so every
// instance on the database and a restarted one see them.
struct SignInLimits
{
    int UserFailures = 5;      // failures of one user name before it is locked
    int AddressFailures = 20;  // failures from one address before it is locked
    int LockSeconds = 30;      // first lock; doubles with each further failure
    int MaxLockSeconds = 900;
    int WindowSeconds = 3600;  // failures older than this no longer count
    int RememberSeconds = 300; // how long a correct password is remembered (PasswordCheck); 0: never
};

class SignInGuard
{
public:
    SignInGuard(Database& database, SignInLimits limits) : m_db(database), m_limits(limits) {}

    // An attempt in progress. Attempts on one user name run at once only while the failures so far
    // plus the attempts running stay below the limit, so guesses sent in parallel meet the lock
    // exactly where sequential ones would, and correct sign-ins of a shared user still overlap.
    class Attempt
    {
    public:
        Attempt(SignInGuard& guard, QString login, int failures)
            : m_guard(&guard), m_login(std::move(login)), m_failures(failures)
        {
        }
        Attempt(Attempt&& other) noexcept
            : m_guard(std::exchange(other.m_guard, nullptr)), m_login(std::move(other.m_login)),
              m_failures(other.m_failures)
        {
        }
        Attempt(const Attempt&) = delete;
        Attempt& operator=(const Attempt&) = delete;
        Attempt& operator=(Attempt&&) = delete;
        ~Attempt();
        // The user's counted failures when the attempt began.
        [[nodiscard]] int Failures() const { return m_failures; }

    private:
        SignInGuard* m_guard;
        QString m_login;
        int m_failures;
    };

    // Throws the "too many attempts" message when the user name or the address is locked now;
    // otherwise the attempt may check the password.
    [[nodiscard]] Attempt Begin(const QString& login, const QString& address);
    // The same lock check for a password already known to be right, which cannot add a failure and so
    // waits for no running attempt; answers the user's counted failures.
    int Check(const QString& login, const QString& address);
    void RecordFailure(const QString& login, const QString& address);
    // A correct password: the user's earlier failures stop counting (the address's keep counting).
    void RecordSuccess(const QString& login);

private:
    Database& m_db;
    SignInLimits m_limits;
    // How long the user name or the address stays locked (0: not locked); failures: the user's counted ones.
    qint64 LockedForMs(const QString& login, const QString& address, int* failures);

    struct Stripe
    {
        std::mutex Mutex;
        std::condition_variable Done;
        QHash<QString, int> Running;
    };
    std::array<Stripe, 64> m_stripes;
    Stripe& StripeOf(const QString& login);
};
