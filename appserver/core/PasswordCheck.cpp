/*
 * Runs password hash checks on a fixed pool of worker threads fed by a first-in-first-out queue.
 * For each user name it keeps an HMAC of the last correct check, so a repeat within the remembered
 * time skips the hash. Verify hands the hash to the pool through RunOnPool and blocks on the
 * future. Remembered and Forget work on the cache under their own mutex. Turn serialises checks of
 * one user name through a separate set and condition variable. The destructor lets the workers run
 * whatever is queued, then joins them.
 */
#include "PasswordCheck.h"

#include "Exceptions.h"
#include "Passwords.h"

#include <QDateTime>
#include <QMessageAuthenticationCode>

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <algorithm>

namespace {
QByteArray RandomKey()
{
    // 32 random bytes form the HMAC-SHA256 key for the object's whole life; if the generator
    // fails, the constructor throws rather than going on with unset bytes.
    QByteArray key(32, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), int(key.size())) != 1)
        throw Exception("Falha do gerador de números aleatórios");
    return key;
}

qint64 NowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Beyond this many user names the expired entries are dropped, and all of them if that is not enough.
constexpr qsizetype MaxRemembered = 10000;
} // namespace

// A negative rememberSeconds counts as 0, which turns remembering off; the seconds are widened to
// 64 bits before multiplying by 1000.
PasswordCheck::PasswordCheck(int threads, int rememberSeconds)
    : m_key(RandomKey()), m_rememberMs(qint64(std::max(0, rememberSeconds)) * 1000)
{
    // hardware_concurrency may report 0, so at least one worker always starts; e.g. threads 0 on
    // an 8-core machine gives 8 workers.
    const int count = threads > 0 ? threads : int(std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 0; i < count; ++i)
        m_threads.emplace_back([this] { Loop(); });
}

PasswordCheck::~PasswordCheck()
{
    {
        std::lock_guard lock(m_mutex);
        // The flag is set under the mutex, so a worker between checking the predicate and going to
        // sleep cannot miss the wake-up.
        m_stopping = true;
    }
    m_ready.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

void PasswordCheck::Loop()
{
    for (;;) {
        std::packaged_task<bool()> job;
        {
            std::unique_lock lock(m_mutex);
            m_ready.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            // This is reached only with m_stopping set: workers keep taking jobs until the queue
            // is empty, so callers already waiting on a future still get their answer.
            if (m_queue.empty())
                return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // The job runs outside the lock so other workers can take jobs meanwhile; an exception
        // from the job is stored in its future and rethrown by get() in RunOnPool.
        job();
    }
}

bool PasswordCheck::RunOnPool(std::function<bool()> job)
{
    std::packaged_task<bool()> task(std::move(job));
    std::future<bool> result = task.get_future();
    {
        std::lock_guard lock(m_mutex);
        // Once stopping, nothing new is queued, because the workers may already have drained the
        // queue and exited.
        if (m_stopping)
            throw Exception("O servidor está encerrando.");
        m_queue.push_back(std::move(task));
    }
    m_ready.notify_one();
    // Blocks the caller until a worker has run the job, which is what lets callers' lambdas
    // capture their locals by reference.
    return result.get();
}

QByteArray PasswordCheck::Mac(const QString& login, const QString& password, const QString& stored) const
{
    // Each part carries its length, so no two different triples read as the same text.
    QByteArray message;
    // Sizes are UTF-8 byte counts; e.g. login "ana", password "x", stored "h" give the message
    // "3:ana1:x1:h".
    for (const QString& part : {login, password, stored}) {
        const QByteArray bytes = part.toUtf8();
        message += QByteArray::number(bytes.size()) + ':' + bytes;
    }
    return QMessageAuthenticationCode::hash(message, m_key, QCryptographicHash::Sha256);
}

bool PasswordCheck::Remembered(const QString& login, const QString& password, const QString& stored)
{
    if (m_rememberMs <= 0)
        return false;
    Known known;
    {
        std::lock_guard lock(m_knownMutex);
        const auto it = m_known.constFind(login);
        if (it == m_known.constEnd())
            return false;
        // The entry is copied out, so the HMAC and the comparison run without holding the lock.
        known = *it;
    }
    if (known.Until < NowMs())
        return false;
    const QByteArray mac = Mac(login, password, stored);
    // The size check keeps CRYPTO_memcmp within both buffers, and its time does not depend on
    // where the bytes differ.
    return mac.size() == known.Mac.size() && CRYPTO_memcmp(mac.constData(), known.Mac.constData(), size_t(mac.size())) == 0;
}

bool PasswordCheck::Verify(const QString& login, const QString& password, const QString& stored)
{
    const bool right = RunOnPool([&] { return VerifyPassword(password, stored); });
    // A wrong password leaves any earlier entry in place; only Forget drops it.
    if (right && m_rememberMs > 0) {
        const qint64 now = NowMs();
        Known known{Mac(login, password, stored), now + m_rememberMs};
        std::lock_guard lock(m_knownMutex);
        // At the limit, expired entries go first; if 10000 or more are still live, the whole map
        // is cleared, so it stays bounded at the cost of extra hashes later.
        if (m_known.size() >= MaxRemembered) {
            for (auto it = m_known.begin(); it != m_known.end();)
                it = it->Until < now ? m_known.erase(it) : std::next(it);
            if (m_known.size() >= MaxRemembered)
                m_known.clear();
        }
        // insert replaces any earlier entry for the login, which renews its time.
        m_known.insert(login, known);
    }
    return right;
}

void PasswordCheck::Equalize(const QString& password)
{
    // The dummy hash is made once, on the first call, with HashPassword's default iteration count,
    // so each call costs a full check of that count.
    static const QString dummy = HashPassword("dummy");
    (void)RunOnPool([&] { return VerifyPassword(password, dummy); });
}

void PasswordCheck::Forget(const QString& login)
{
    std::lock_guard lock(m_knownMutex);
    m_known.remove(login);
}

PasswordCheck::Turn::Turn(PasswordCheck& check, QString login) : m_check(check), m_login(std::move(login))
{
    std::unique_lock lock(m_check.m_turnMutex);
    // Waits while another Turn holds the same login; the destructor's notify_all wakes every
    // waiter, and each one rechecks its own name.
    m_check.m_turnFree.wait(lock, [this] { return !m_check.m_turns.contains(m_login); });
    m_check.m_turns.insert(m_login);
}

PasswordCheck::Turn::~Turn()
{
    {
        std::lock_guard lock(m_check.m_turnMutex);
        m_check.m_turns.remove(m_login);
    }
    m_check.m_turnFree.notify_all();
}
