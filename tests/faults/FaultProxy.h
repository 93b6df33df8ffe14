// FaultProxy: a TCP proxy on loopback that sits between the game and its
// server and breaks the connection in the ways a phone network does. It
// forwards the bytes of each connection untouched (TLS passes through end to
// end, so the game still checks the server's certificate) and injects its
// faults at the TCP level only: it refuses connections, resets or closes
// them part-way through the server's answer, holds the answer back, or lets
// it through a few bytes at a time.
//
// A proxy that does not terminate TLS cannot tell the handshake from the
// answer, so the answer faults wait for a gate: the test opens it once the
// server has done the call's work (its store committed the change), and from
// then on what the server sends is the answer. Without a gate they act on
// every byte the server sends.
//
// One thread serves every connection with poll(); the members below may be
// called from the test's thread at any time.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace ph::test {

enum class Fault {
    None,            // forward everything
    Refuse,          // nothing listens: connecting fails with "connection refused"
    ResetMidAnswer,  // forward `bytesBefore` answer bytes, then reset the game's side
    CutShort,        // forward `bytesBefore` answer bytes, then close cleanly
    StallAnswer,     // hold the answer back until the fault is cleared
    Trickle,         // pass the answer `trickleBytes` at a time, every `trickleMs`
};

const char* FaultName(Fault fault);

struct FaultPlan {
    Fault fault = Fault::None;
    std::size_t bytesBefore = 0;
    std::size_t trickleBytes = 16;
    int trickleMs = 20;
};

class FaultProxy {
public:
    // Listens on 127.0.0.1 at a free port and forwards to 127.0.0.1:`upstreamPort`.
    explicit FaultProxy(int upstreamPort);
    // Closes every connection and stops the thread.
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    // The port the game connects to; the same one for the proxy's whole life.
    int Port() const { return port_; }
    // Where the game should point: "https://127.0.0.1:<Port()>".
    std::string BaseUrl() const;

    // Applies `plan` from now on. `answerGate`, when given, must be safe to
    // call from the proxy's thread; the answer faults act on what the server
    // sends once it returns true. Refuse also drops the open connections, so
    // that a kept-alive one cannot carry the next request past the fault.
    void Inject(FaultPlan plan, std::function<bool()> answerGate = {});
    // Back to forwarding: listens again and releases what a stall or a
    // trickle still holds to the game, at once.
    void Clear();

    // Connections accepted so far, and connections a fault has acted on.
    std::size_t Accepted() const { return accepted_.load(); }
    std::size_t Broken() const { return broken_.load(); }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
    std::atomic<std::size_t> accepted_{0};
    std::atomic<std::size_t> broken_{0};
    std::thread thread_;
};

}  // namespace ph::test
