#include "tests/engine/net/TlsTestServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace ph::test {

TlsTestServer::TlsTestServer(const TestPki& pki)
    : server_(std::make_unique<httplib::SSLServer>(pki.CertFile().c_str(), pki.KeyFile().c_str())) {
    if (!server_->is_valid()) throw std::runtime_error("test server: TLS set-up failed");
    // Every kept-alive connection holds one of the server's threads.
    server_->set_keep_alive_timeout(1);
}

TlsTestServer::~TlsTestServer() {
    // stop() only reaches a server that has begun to listen.
    if (thread_.joinable())
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void TlsTestServer::Post(const std::string& path, Handler handler) {
    server_->Post(path, std::move(handler));
}

void TlsTestServer::Start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("test server: cannot bind");
    // The socket already listens, so connections made before the thread
    // reaches accept() wait in the backlog.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
}

std::string TlsTestServer::BaseUrl() const {
    return "https://127.0.0.1:" + std::to_string(port_);
}

SilentServer::SilentServer() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (socket_ < 0 ||
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(socket_, 16) != 0)
        throw std::runtime_error("silent server: cannot listen");
    socklen_t length = sizeof address;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // The kernel completes connections into the backlog; nobody ever reads them.
}

SilentServer::~SilentServer() {
    if (socket_ >= 0) ::close(socket_);
}

}  // namespace ph::test
