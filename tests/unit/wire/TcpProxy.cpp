/*
 * A TCP relay on a loopback port that forwards each accepted connection to a target port, so tests
 * can inject network faults. The accept thread opens one upstream socket per client and starts one
 * pump thread per pair. Pump copies data both ways at once; PumpDelayed queues each chunk for a
 * timed sender per direction. The test thread arms faults through atomics and m_mutex: m_dropNext
 * closes the next link that sends data, and CutNext cuts the next matching request and runs an
 * optional callback. The destructor stops accepting, shuts down every open socket so the pumps
 * return, then joins them.
 */
#include "TcpProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

TcpProxy::TcpProxy(int targetPort) : m_targetPort(targetPort)
{
    // The listening socket is bound to port 0 on loopback so the kernel picks a free port, which
    // getsockname then reads back.
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listen, 16) != 0)
        throw std::runtime_error("proxy: cannot listen");
    socklen_t len = sizeof addr;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    m_acceptThread = std::thread([this] { AcceptLoop(); });
}

TcpProxy::~TcpProxy()
{
    // m_stop is set before the listening socket closes so the accept loop, which polls with a 100
    // ms timeout, exits instead of retrying.
    m_stop = true;
    ::shutdown(m_listen, SHUT_RDWR);
    ::close(m_listen);
    m_acceptThread.join();
    // Shutting down every relayed socket makes each pump's recv return, so every pump reaches
    // Release and ends.
    CloseAll();
    // Pump threads are moved out under the lock and joined without it, because each pump needs
    // m_mutex in Release before it can finish.
    std::list<std::thread> pumps;
    {
        std::lock_guard lock(m_mutex);
        pumps.swap(m_pumps);
    }
    for (std::thread& t : pumps)
        t.join();
}

void TcpProxy::CloseAll()
{
    std::lock_guard lock(m_mutex);
    // This only shuts sockets down; closing them is left to each pump's Release.
    for (int s : m_sockets)
        ::shutdown(s, SHUT_RDWR);
}

// Arms a single cut; calling again before it fires replaces the match, the callback and the kind.
// An empty match applies to the next request of any content.
void TcpProxy::CutNext(Cut where, std::string match, std::function<void()> atCut)
{
    std::lock_guard lock(m_mutex);
    m_cutMatch = std::move(match);
    m_atCut = std::move(atCut);
    m_cutNext = int(where);
}

// The callback is taken out under the lock and run without it, so it fires at most once and may
// itself call into the proxy.
void TcpProxy::RunAtCut()
{
    std::function<void()> action;
    {
        std::lock_guard lock(m_mutex);
        action.swap(m_atCut);
    }
    if (action)
        action();
}

// Decides whether this client chunk takes the armed cut; the match is searched within this one
// chunk only. linkCut holds the kind for this link, so a link takes one cut at a time, and the
// exchange lets only one link claim the cut when several match at once. Returns true only for
// BeforeRequest, where the chunk is dropped and the link closed at once; the caller handles other
// kinds later.
bool TcpProxy::TakeCut(const char* data, size_t size, int& linkCut)
{
    if (m_cutNext == NoCut || linkCut != NoCut)
        return false;
    {
        std::lock_guard lock(m_mutex);
        if (!m_cutMatch.empty() && std::string_view(data, size).find(m_cutMatch) == std::string_view::npos)
            return false;
    }
    linkCut = m_cutNext.exchange(NoCut);
    if (linkCut == NoCut)
        return false;
    ++m_cuts;
    if (linkCut == int(Cut::BeforeRequest))
        RunAtCut();
    return linkCut == int(Cut::BeforeRequest);
}

void TcpProxy::AcceptLoop()
{
    while (!m_stop) {
        pollfd p{m_listen, POLLIN, 0};
        // The timeout lets the loop notice m_stop within about 100 ms.
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int client = ::accept(m_listen, nullptr, nullptr);
        if (client < 0)
            continue;
        const int upstream = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(uint16_t(m_targetPort));
        // If the upstream connect fails, the client is closed at once and sees a dropped
        // connection.
        if (::connect(upstream, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(upstream);
            ::close(client);
            continue;
        }
        // Like the client and the server themselves: without it a request written in two pieces waits
        // for the peer's delayed acknowledgement at each hop.
        int noDelay = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
        ::setsockopt(upstream, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
        ++m_accepted;
        std::lock_guard lock(m_mutex);
        m_sockets.push_back(client);
        m_sockets.push_back(upstream);
        // m_delayed is read when a connection is accepted, so changing it affects only later
        // connections.
        if (m_delayed)
            m_pumps.emplace_back([this, client, upstream] { PumpDelayed(client, upstream); });
        else
            m_pumps.emplace_back([this, client, upstream] { Pump(client, upstream); });
    }
}

// Relays one pair until either side closes, a fault ends the link or the proxy stops. Index 0
// carries client data upstream and index 1 carries answers back.
void TcpProxy::Pump(int client, int upstream)
{
    int linkCut = NoCut;
    char buffer[16384];
    pollfd fds[2] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}};
    bool open = true;
    while (open && !m_stop) {
        if (::poll(fds, 2, 100) <= 0)
            continue;
        for (int i = 0; i < 2 && open; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            // A recv of 0 or an error ends the link; this is how a shutdown from CloseAll stops
            // it.
            const ssize_t n = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                open = false;
                break;
            }
            // The drop flag is consumed by the first client data on any link, which is then closed
            // without forwarding anything.
            if (i == 0 && m_dropNext.exchange(false)) {
                ++m_dropped;
                open = false;
                break;
            }
            ssize_t pass = n;
            if (i == 0 && TakeCut(buffer, size_t(n), linkCut)) {
                open = false;
                break;
            }
            // The answer chunk after a cut request runs the callback. AfterRequest then closes
            // with nothing passed; other kinds pass half and close. For example, a 1000-byte chunk
            // passes 500 bytes, and a 1-byte chunk still passes 1.
            if (i == 1 && linkCut != NoCut && linkCut != int(Cut::None)) {
                // The answer of the cut request: none of it, or its first half, reaches the client.
                RunAtCut();
                if (linkCut == int(Cut::AfterRequest)) {
                    open = false;
                    break;
                }
                pass = std::max<ssize_t>(1, n / 2);
                open = false;
            }
            const int to = i == 0 ? upstream : client;
            ssize_t sent = 0;
            // send may write less than asked, so it loops until the whole chunk is out; any
            // failure ends the link.
            while (sent < pass) {
                const ssize_t k = ::send(to, buffer + sent, size_t(pass - sent), MSG_NOSIGNAL);
                if (k <= 0) {
                    open = false;
                    break;
                }
                sent += k;
            }
            // Cut::None cuts nothing: the callback runs after the request has gone out, and
            // linkCut is reset so this link can take a later cut.
            if (i == 0 && linkCut == int(Cut::None)) {
                linkCut = NoCut;
                RunAtCut();
            }
        }
    }
    Release(client, upstream);
}

// The pair is removed from m_sockets under the same lock CloseAll uses before it is closed, so
// CloseAll cannot reach these descriptors once they are closed.
void TcpProxy::Release(int client, int upstream)
{
    std::lock_guard lock(m_mutex);
    m_sockets.remove(client);
    m_sockets.remove(upstream);
    ::shutdown(client, SHUT_RDWR);
    ::shutdown(upstream, SHUT_RDWR);
    ::close(client);
    ::close(upstream);
}

// Follows the same fault rules as Pump, but each chunk goes to a sender thread for its direction.
// The sender forwards the chunk m_delayUs microseconds after it was read.
void TcpProxy::PumpDelayed(int client, int upstream)
{
    using Clock = std::chrono::steady_clock;
    // One queue per direction; a sender per direction passes each chunk on when its time comes, so
    // chunks keep their order and a long answer streams instead of waiting once per chunk.
    struct Direction
    {
        int To = -1;
        std::deque<std::pair<Clock::time_point, std::string>> Chunks;
        std::thread Sender;
    };
    std::mutex mutex;
    std::condition_variable changed;
    bool closing = false;
    bool failed = false;
    Direction dirs[2];
    dirs[0].To = upstream;
    dirs[1].To = client;
    for (Direction& d : dirs) {
        // Each sender waits for its front chunk to come due and sends it with the lock released.
        // It returns when its queue is empty and the link is closing or failed. A failed send sets
        // failed, which ends the reader loop at its next check and lets the other sender return
        // once its own queue is empty.
        d.Sender = std::thread([&, pd = &d] {
            std::unique_lock lock(mutex);
            for (;;) {
                if (pd->Chunks.empty()) {
                    if (closing || failed)
                        return;
                    changed.wait(lock);
                    continue;
                }
                const auto due = pd->Chunks.front().first;
                if (Clock::now() < due) {
                    // wait_until also wakes on notify, so a new chunk or closing is seen; either
                    // way the loop checks the front again.
                    changed.wait_until(lock, due);
                    continue;
                }
                const std::string chunk = std::move(pd->Chunks.front().second);
                pd->Chunks.pop_front();
                // Releasing the lock during send lets the reader keep queueing while a slow peer
                // blocks.
                lock.unlock();
                size_t sent = 0;
                bool ok = true;
                while (sent < chunk.size()) {
                    const ssize_t k = ::send(pd->To, chunk.data() + sent, chunk.size() - sent, MSG_NOSIGNAL);
                    if (k <= 0) {
                        ok = false;
                        break;
                    }
                    sent += size_t(k);
                }
                lock.lock();
                if (!ok) {
                    failed = true;
                    changed.notify_all();
                    return;
                }
            }
        });
    }

    int linkCut = NoCut;
    char buffer[16384];
    pollfd fds[2] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}};
    bool open = true;
    while (open && !m_stop) {
        {
            // A sender's failure ends the reading side as well.
            std::lock_guard lock(mutex);
            if (failed)
                break;
        }
        if (::poll(fds, 2, 100) <= 0)
            continue;
        for (int i = 0; i < 2 && open; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                open = false;
                break;
            }
            if (i == 0 && m_dropNext.exchange(false)) {
                ++m_dropped;
                open = false;
                break;
            }
            ssize_t pass = n;
            if (i == 0 && TakeCut(buffer, size_t(n), linkCut)) {
                open = false;
                break;
            }
            if (i == 1 && linkCut != NoCut && linkCut != int(Cut::None)) {
                RunAtCut();
                if (linkCut == int(Cut::AfterRequest)) {
                    open = false;
                    break;
                }
                pass = std::max<ssize_t>(1, n / 2);
                open = false;
            }
            {
                std::lock_guard lock(mutex);
                // The due time is fixed when the chunk is read, so delays do not add up: a burst
                // of chunks all leave about m_delayUs after each arrived. The delay is read per
                // chunk, so a change applies to chunks read afterwards.
                dirs[i].Chunks.emplace_back(Clock::now() + std::chrono::microseconds(m_delayUs.load()),
                                            std::string(buffer, size_t(pass)));
                changed.notify_all();
            }
            if (i == 0 && linkCut == int(Cut::None)) {
                // Delayed: the request may still be queued here, which is as good as on the way.
                linkCut = NoCut;
                RunAtCut();
            }
        }
    }
    {
        // Setting closing lets each sender empty its queue and return. The pair is released only
        // after both have joined, so halved or queued chunks are still sent first.
        std::lock_guard lock(mutex);
        closing = true;
        changed.notify_all();
    }
    for (Direction& d : dirs)
        d.Sender.join();
    Release(client, upstream);
}
