// TlsTestServer: cpp-httplib's HTTPS server on an ephemeral loopback port,
// running on its own thread for the life of the object, with a certificate
// from a TestPki.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "tests/engine/net/TestPki.h"

namespace httplib {
class SSLServer;
struct Request;
struct Response;
}  // namespace httplib

namespace ph::test {

class TlsTestServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // Serves POST `path` with `handler` once Start is called.
    explicit TlsTestServer(const TestPki& pki);
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    void Post(const std::string& path, Handler handler);
    // Binds 127.0.0.1 on a free port and starts serving.
    void Start();
    int Port() const { return port_; }
    // "https://127.0.0.1:<port>"
    std::string BaseUrl() const;

private:
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
};

// A TCP listener on an ephemeral loopback port that accepts connections and
// never sends a byte, for time-out tests.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int Port() const { return port_; }

private:
    int socket_ = -1;
    int port_ = 0;
};

}  // namespace ph::test
