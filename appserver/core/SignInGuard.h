#pragma once

#include <QHash>
#include <QString>

#include <array>
#include <condition_variable>
#include <mutex>
#include <utility>

class Database;

// Slows down password guessing: after repeated failed sign-ins of one user name from one address, of
// one user name from anywhere, or from one address, further attempts are refused for a while, the
// wait doubling with each further failure. An address that signed the user in recently is not held
// by the user name's failures from elsewhere, so an outsider's guesses lock the outsider, not the
// operators' own devices. Failures are kept in APPSERVER_FALHA_LOGIN (user, address, time; never the
// password) and sign-ins in APPSERVER_ENTRADA_LOGIN (user, address, last time), so every instance on
// the database and a restarted one see them.
struct SignInLimits
{
    // failures of one user name from one address before the name is locked there; from anywhere,
    // AnywhereFactor times as many lock it for every address that has not signed the user in lately
    int UserFailures = 5;
    static constexpr int AnywhereFactor = 4;
    int AddressFailures = 20;  // failures from one address before it is locked
    int LockSeconds = 30;      // first lock; doubles with each further failure
    int MaxLockSeconds = 900;
    int WindowSeconds = 3600;  // failures older than this no longer count
    int RememberSeconds = 300; // how long a correct password is remembered (PasswordCheck); 0: never
    int KnownAddressSeconds = 30 * 24 * 3600; // how long an address that signed a user in stays known
};

class SignInGuard
{
public:
    SignInGuard(Database& database, SignInLimits limits) : m_db(database), m_limits(limits) {}

    // An attempt in progress. Attempts on one user name, and attempts from one address, run at once
    // only while the failures so far plus the attempts running stay below their limit, so guesses
    // sent in parallel meet the lock exactly where sequential ones would, and correct sign-ins of a
    // shared user still overlap.
    class Attempt
    {
    public:
        Attempt(SignInGuard& guard, QString login, QString address, int failures)
            : m_guard(&guard), m_login(std::move(login)), m_address(std::move(address)), m_failures(failures)
        {
        }
        Attempt(Attempt&& other) noexcept
            : m_guard(std::exchange(other.m_guard, nullptr)), m_login(std::move(other.m_login)),
              m_address(std::move(other.m_address)), m_failures(other.m_failures)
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
        QString m_address;
        int m_failures;
    };

    // Throws the "too many attempts" message when the user name or the address is locked now;
    // otherwise the attempt may check the password.
    [[nodiscard]] Attempt Begin(const QString& login, const QString& address);
    // The same lock check for a password already known to be right, which cannot add a failure and so
    // waits for no running attempt; answers the user's counted failures from this address.
    int Check(const QString& login, const QString& address);
    void RecordFailure(const QString& login, const QString& address);
    // A correct password: the user's earlier failures from this address stop counting (the address's
    // own count keeps them), and the address is known to the user from now on.
    void RecordSuccess(const QString& login, const QString& address, int failures);

private:
    Database& m_db;
    SignInLimits m_limits;
    struct State
    {
        qint64 LockedMs = 0;      // how long the user name or the address stays locked here (0: not locked)
        int UserFailures = 0;     // the user's counted failures from this address
        int AddressFailures = 0;  // the address's failures, whatever the user name
        qint64 KnownSince = 0;    // the address's last sign-in of this user (0: none lately)
    };
    State Read(const QString& login, const QString& address);
    State CheckState(const QString& login, const QString& address);

    struct Stripe
    {
        std::mutex Mutex;
        std::condition_variable Done;
        QHash<QString, int> Running;
    };
    std::array<Stripe, 64> m_stripes;
    Stripe& StripeOf(const QString& login);
    std::mutex m_addressMutex;
    QHash<QString, int> m_addressRunning; // attempts running per address
    QHash<QString, qint64> m_knownWritten; // user + address: when this process last recorded its sign-in
};
