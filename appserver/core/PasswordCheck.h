#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

// Checks sign-in passwords against their stored PBKDF2 hashes.
//
// The hashes run on a few threads of their own (one per core by default), first asked first
// served: fifty devices signing in at once get their answers one after another instead of all
// together at the end, and the calls of signed-in devices keep their share of the processor.
//
// A correct check is remembered for a short while, so that many devices signing in as the same
// operator (a shift starting, a network coming back) do not hash once each. What is kept per user
// name is an HMAC, under a key made at random when the server starts, of the user name, the password
// as sent and the stored hash: never the password or the hash themselves. A new password (a new
// stored hash) no longer matches; a failed sign-in of the user forgets it.
class PasswordCheck
{
public:
    // threads 0: one per core; rememberSeconds 0: nothing is remembered.
    explicit PasswordCheck(int threads = 0, int rememberSeconds = 300);
    ~PasswordCheck();
    PasswordCheck(const PasswordCheck&) = delete;
    PasswordCheck& operator=(const PasswordCheck&) = delete;

    // True when this password was found right for this user name and this very stored hash within
    // the remembered time. Costs no hash.
    [[nodiscard]] bool Remembered(const QString& login, const QString& password, const QString& stored);
    // The full check, on the hashing threads; remembers the password when it is right.
    [[nodiscard]] bool Verify(const QString& login, const QString& password, const QString& stored);
    // Spends a check's time on a user name that does not exist (the answer then takes as long).
    void Equalize(const QString& password);
    // Forgets what was remembered for the user name.
    void Forget(const QString& login);

    // Checks of one user name take turns: a device sending a password that is not remembered waits
    // while another check of the same name runs (that one may make it remembered) instead of hashing
    // the same password again.
    class Turn
    {
    public:
        Turn(PasswordCheck& check, QString login);
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        ~Turn();

    private:
        PasswordCheck& m_check;
        QString m_login;
    };

private:
    bool RunOnPool(std::function<bool()> job);
    [[nodiscard]] QByteArray Mac(const QString& login, const QString& password, const QString& stored) const;
    void Loop();

    const QByteArray m_key;
    const qint64 m_rememberMs;

    struct Known
    {
        QByteArray Mac;
        qint64 Until = 0;
    };
    std::mutex m_knownMutex;
    QHash<QString, Known> m_known;

    std::mutex m_turnMutex;
    std::condition_variable m_turnFree;
    QSet<QString> m_turns;

    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::packaged_task<bool()>> m_queue;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
