#pragma once

#include <cstddef>
#include <memory>
#include <string>

// The request and answer header that carries the session token.
inline constexpr const char* kSessionTokenHeader = "X-Session-Token";

// One answer, or the failure that kept it from coming.
struct HttpReply
{
    enum class Failure
    {
        None,
        Read,              // the peer closed the connection
        ConnectionTimeout, // no connection in time
        Connection,        // no connection at all
        Write,             // the request could not be sent
        Tls,               // handshake or certificate
        Other
    };
    Failure Failed = Failure::None;
    std::string FailureText;
    int Status = 0;
    std::string Reason;
    std::string Body;
    std::string Token; // the session header of the answer, when there is one
};

// The HTTP link under a server connection: keep-alive, no Nagle delay, optional TLS.
class IHttpTransport
{
public:
    virtual ~IHttpTransport() = default;
    virtual void SetTimeouts(int readSeconds, int writeSeconds) = 0;
    // A GET when body is null, else a POST of JSON; token goes in the session header when not empty.
    virtual HttpReply Send(const std::string& path, const std::string& token, const char* body, std::size_t size) = 0;
    // Breaks off a request in progress from another thread.
    virtual void Stop() = 0;
};

// The implementation over cpp-httplib and OpenSSL lives apart (platform/wire/http). Programs linked
// with it use it directly; the client loads it from beside its executable when its first connection
// opens, so those libraries cost nothing at start-up. Throws ESocketError when it cannot be found.
[[nodiscard]] std::unique_ptr<IHttpTransport> OpenHttpTransport(const std::string& host, int port, bool https,
                                                                int connectTimeoutSeconds);

// The entry point both forms of the implementation export.
extern "C" IHttpTransport* varizo_open_http_transport(const char* host, int port, int https, int connectTimeoutSeconds);
