#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>

// A loopback TCP relay in front of a server, so tests can cut a connection in the middle of a call.
class TcpProxy
{
public:
    explicit TcpProxy(int targetPort);
    ~TcpProxy();
    TcpProxy(const TcpProxy&) = delete;
    TcpProxy& operator=(const TcpProxy&) = delete;

    [[nodiscard]] int Port() const { return m_port; }
    // Every byte is held this long before it is passed on, in each direction (a slow network). Links
    // accepted after the first call keep following the current value, so it can change between calls.
    void SetDelay(std::chrono::microseconds eachWay)
    {
        m_delayUs = eachWay.count();
        m_delayed = true;
    }
    // The next request bytes a client sends are swallowed and both sides of that link are closed.
    void DropNextRequest() { m_dropNext = true; }

    // Where the next matching request loses its link.
    enum class Cut
    {
        BeforeRequest, // the request never reaches the server
        AfterRequest,  // the server gets the request and answers; the answer never reaches the client
        DuringAnswer,  // the client gets the first bytes of the answer, then the link closes
        None,          // nothing is cut: only `atCut` runs once the request was passed on
    };
    // Arms a cut for the next request whose bytes contain `match` (any request when empty); once.
    // `atCut` runs on the proxy's thread at the moment of the cut (to stop the server there, say).
    void CutNext(Cut where, std::string match = {}, std::function<void()> atCut = {});
    [[nodiscard]] int Cuts() const { return m_cuts; }
    // Closes every open link (as a server restart would).
    void CloseAll();
    [[nodiscard]] int Accepted() const { return m_accepted; }
    [[nodiscard]] int Dropped() const { return m_dropped; }

private:
    void AcceptLoop();
    void Pump(int client, int upstream);
    void PumpDelayed(int client, int upstream);
    void Release(int client, int upstream);
    // For a chunk read from the client: whether it starts an armed cut on this link.
    bool TakeCut(const char* data, size_t size, int& linkCut);

    static constexpr int NoCut = -1;

    int m_targetPort;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_dropNext = false;
    std::atomic<int> m_accepted = 0;
    std::atomic<int> m_dropped = 0;
    std::atomic<long long> m_delayUs = 0;
    std::atomic<bool> m_delayed = false;
    std::atomic<int> m_cutNext = NoCut;
    std::atomic<int> m_cuts = 0;
    std::string m_cutMatch;           // under m_mutex
    std::function<void()> m_atCut;   // under m_mutex
    void RunAtCut();
    std::thread m_acceptThread;
    std::mutex m_mutex;
    std::list<std::thread> m_pumps;
    std::list<int> m_sockets;
};
