#pragma once

#include <QString>

#include <array>
#include <mutex>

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
};

class SignInGuard
{
public:
    SignInGuard(Database& database, SignInLimits limits) : m_db(database), m_limits(limits) {}

    // Attempts on one user name run one at a time, so that parallel guesses all see the failures
    // before them; hold the lock from CheckAllowed to the Record call.
    [[nodiscard]] std::unique_lock<std::mutex> Serialize(const QString& login);

    // Throws the "too many attempts" message when the user name or the address is locked now.
    void CheckAllowed(const QString& login, const QString& address);
    void RecordFailure(const QString& login, const QString& address);
    // A correct password: the user's earlier failures stop counting (the address's keep counting).
    void RecordSuccess(const QString& login);

private:
    Database& m_db;
    SignInLimits m_limits;
    std::array<std::mutex, 64> m_stripes;
};
