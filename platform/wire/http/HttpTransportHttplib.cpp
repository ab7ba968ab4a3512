// The HTTP link over cpp-httplib (TLS through OpenSSL). Built twice: a static library for programs
// that link it, and the module the client loads when it first connects.
#include "HttpTransport.h"

#include <httplib.h>

namespace {

// Folds cpp-httplib's error codes into the transport's smaller set: the three TLS errors all
// become Tls, and any code not listed becomes Other.
HttpReply::Failure FailureOf(httplib::Error error)
{
    switch (error) {
    case httplib::Error::Read: return HttpReply::Failure::Read;
    case httplib::Error::ConnectionTimeout: return HttpReply::Failure::ConnectionTimeout;
    case httplib::Error::Connection: return HttpReply::Failure::Connection;
    case httplib::Error::Write: return HttpReply::Failure::Write;
    case httplib::Error::SSLConnection:
    case httplib::Error::SSLServerVerification:
    case httplib::Error::SSLLoadingCerts: return HttpReply::Failure::Tls;
    default: return HttpReply::Failure::Other;
    }
}

class HttplibTransport final : public IHttpTransport
{
public:
    // For https the client is built from a URL, so cpp-httplib sets up its TLS client; for plain
    // HTTP, host and port are passed separately.
    HttplibTransport(const std::string& host, int port, bool https, int connectTimeoutSeconds)
        : m_client(https ? httplib::Client("https://" + host + ":" + std::to_string(port))
                         : httplib::Client(host, port))
    {
        m_client.set_keep_alive(true);
        m_client.set_tcp_nodelay(true);
        m_client.set_connection_timeout(connectTimeoutSeconds, 0);
        // The connect timeout also serves as the write timeout until SetTimeouts replaces it; no
        // read timeout is set here, so the library's default stays.
        m_client.set_write_timeout(connectTimeoutSeconds, 0);
    }

    void SetTimeouts(int readSeconds, int writeSeconds) override
    {
        m_client.set_read_timeout(readSeconds, 0);
        m_client.set_write_timeout(writeSeconds, 0);
    }

    // A null body sends a GET, and any non-null body, even one of size zero, sends a JSON POST.
    // The session token header goes out only when a token is given, and the reply's token header,
    // which is empty when absent, is handed back.
    HttpReply Send(const std::string& path, const std::string& token, const char* body, std::size_t size) override
    {
        httplib::Headers headers;
        if (!token.empty())
            headers.emplace(kSessionTokenHeader, token);
        auto res = body ? m_client.Post(path, headers, body, size, "application/json") : m_client.Get(path, headers);
        HttpReply reply;
        // When no response arrives at all, only Failed and FailureText are filled in, and Status
        // keeps its default.
        if (!res) {
            reply.Failed = FailureOf(res.error());
            reply.FailureText = httplib::to_string(res.error());
            return reply;
        }
        reply.Status = res->status;
        reply.Reason = res->reason;
        reply.Body = std::move(res->body);
        reply.Token = res->get_header_value(kSessionTokenHeader);
        return reply;
    }

    void Stop() override { m_client.stop(); }

private:
    httplib::Client m_client;
};

} // namespace

// The C entry point through which the loaded module is opened; the caller owns the returned
// object, and any nonzero https selects TLS.
extern "C" IHttpTransport* varizo_open_http_transport(const char* host, int port, int https, int connectTimeoutSeconds)
{
    return new HttplibTransport(host, port, https != 0, connectTimeoutSeconds);
}
