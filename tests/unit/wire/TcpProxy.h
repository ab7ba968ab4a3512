#pragma once

#include <atomic>
#include <list>
#include <mutex>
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
    // The next request bytes a client sends are swallowed and both sides of that link are closed.
    void DropNextRequest() { m_dropNext = true; }
    // Closes every open link (as a server restart would).
    void CloseAll();
    [[nodiscard]] int Accepted() const { return m_accepted; }
    [[nodiscard]] int Dropped() const { return m_dropped; }

private:
    void AcceptLoop();
    void Pump(int client, int upstream);

    int m_targetPort;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_dropNext = false;
    std::atomic<int> m_accepted = 0;
    std::atomic<int> m_dropped = 0;
    std::thread m_acceptThread;
    std::mutex m_mutex;
    std::list<std::thread> m_pumps;
    std::list<int> m_sockets;
};
