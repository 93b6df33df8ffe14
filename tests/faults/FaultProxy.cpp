/*
 * Carries bytes between accepted loopback sockets and matching sockets to the upstream port,
 * bending the server-to-game direction according to the plan in force. A single thread runs
 * Impl::Run: each pass copies the plan and gate under the mutex, applies a new plan, polls, moves
 * bytes through per-connection buffers, then ends and removes finished connections. Inject
 * publishes a plan, wakes that thread through an eventfd and blocks until the thread reports the
 * plan applied. Sockets and connections belong to the thread once it has started, so only the
 * plan, the gate and their counters need the lock.
 */
#include "tests/faults/FaultProxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <list>
#include <stdexcept>
#include <vector>

namespace ph::test {

namespace {

using Clock = std::chrono::steady_clock;

void NonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
}

sockaddr_in Loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// A listening socket on 127.0.0.1:`port` (0: any free port), or -1.
int Listen(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int on = 1;
    // Refuse closes the listener and a later plan binds the same port again. Without this option,
    // old connections lingering on the port could make that bind fail.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a = Loopback(port);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 64) != 0) {
        close(fd);
        return -1;
    }
    // Accept loops until accept4 fails, so a blocking listener would hang the proxy thread once
    // the queue is empty.
    NonBlocking(fd);
    return fd;
}

// Reads back the port the kernel picked when Listen was given 0, in host byte order.
int BoundPort(int fd) {
    sockaddr_in a{};
    socklen_t size = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    return ntohs(a.sin_port);
}

// Closes so that the peer sees a reset rather than an orderly end.
void Reset(int fd) {
    // Linger on with a zero time-out makes close discard unsent data and send RST instead of FIN.
    const linger hard{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    close(fd);
}

// Sends what it can of `out` without blocking; false when the peer is gone.
bool Flush(int fd, std::string& out) {
    while (!out.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error; a SIGPIPE would by
        // default end the whole test process. A partial send leaves the unsent tail in `out` for
        // the next POLLOUT.
        const ssize_t n = send(fd, out.data(), out.size(), MSG_NOSIGNAL);
        if (n > 0) {
            out.erase(0, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
        return false;
    }
    return true;
}

// Reads what is there without blocking; false at the end or on an error.
bool Drain(int fd, std::string& into) {
    char buffer[16 * 1024];
    while (true) {
        // A result of 0 is the peer's orderly end. Bytes read before it are already in `into`, so
        // a caller must still use them when the result is false.
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
        return false;
    }
}

}  // namespace

const char* FaultName(Fault fault) {
    switch (fault) {
        case Fault::None:
            return "none";
        case Fault::Refuse:
            return "refuse";
        case Fault::ResetMidAnswer:
            return "reset mid-answer";
        case Fault::CutShort:
            return "cut short";
        case Fault::StallAnswer:
            return "stall";
        case Fault::Trickle:
            return "trickle";
    }
    return "?";
}

struct FaultProxy::Impl {
    // One game connection and its connection to the server.
    struct Conn {
        // -1 means closed or handed off. CloseConn skips such a descriptor, so none is closed
        // twice.
        int game = -1;
        int server = -1;
        std::string toServer;
        std::string toGame;
        // Answer bytes a stall or a trickle holds back.
        std::string held;
        std::size_t answerBytes = 0;  // answer bytes let through since the gate opened
        // The zero time point lies in the past, so the first piece of a trickle goes out without a
        // wait.
        Clock::time_point nextDrip{};
        // After toGame is flushed: end the game's side with a reset or a close.
        enum class End { No, Reset, Close } end = End::No;
        bool serverEnded = false;  // close once what is owed to the game has gone
        bool dead = false;
    };

    int upstreamPort = 0;
    int listener = -1;
    int wake = -1;
    std::atomic<bool> stop{false};

    std::mutex mutex;  // guards plan, gate and the requests below
    FaultPlan plan;
    std::function<bool()> gate;
    bool planChanged = false;
    std::uint64_t generation = 0;  // plans handed in
    std::uint64_t applied = 0;     // plans the thread has put in force
    std::condition_variable appliedChanged;

    // A list, because Run keeps Conn pointers across a poll while Accept may append; growing a
    // vector would leave them dangling.
    std::list<Conn> conns;  // proxy thread only

    FaultProxy* owner = nullptr;

    // Makes the eventfd readable, so a poll in progress returns at once instead of sitting out its
    // time-out.
    void Wake() const {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(wake, &one, sizeof one);
    }

    void CloseConn(Conn& c) {
        if (c.game >= 0) close(c.game);
        if (c.server >= 0) close(c.server);
        c.game = c.server = -1;
        c.dead = true;
    }

    void Accept(int port) {
        while (true) {
            const int game = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (game < 0) return;
            // Counted before the server is dialled, so a connection that is reset for want of a
            // server is included.
            ++owner->accepted_;
            const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in a = Loopback(port);
            // The socket is still blocking here, so connect gives its final result at once and no
            // half-connected state has to be tracked; it turns non-blocking below.
            if (server < 0 || connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
                // No server behind the proxy: the game sees its connection reset.
                if (server >= 0) close(server);
                Reset(game);
                continue;
            }
            const int on = 1;
            // Without Nagle's delay, the small pieces of a trickle are sent as they are written
            // rather than being gathered into larger segments.
            setsockopt(game, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            NonBlocking(game);
            NonBlocking(server);
            Conn c;
            c.game = game;
            c.server = server;
            conns.push_back(std::move(c));
        }
    }

    // What the server sent, through the fault in force.
    void FromServer(Conn& c, std::string bytes, const FaultPlan& p, bool gateOpen) {
        // Bytes that arrive before the gate opens pass untouched and do not count towards
        // answerBytes.
        if (p.fault == Fault::None || p.fault == Fault::Refuse || !gateOpen) {
            c.toGame += bytes;
            return;
        }
        switch (p.fault) {
            case Fault::ResetMidAnswer:
            case Fault::CutShort: {
                if (c.end != Conn::End::No) return;  // already ending: the rest is lost
                // With bytesBefore 20 and chunks of 12 and 30 bytes, the first passes whole; the
                // second has room for 8, and its other 22 are lost and set the ending. An answer
                // of exactly 20 bytes does not trigger the fault, since nothing was cut.
                const std::size_t room =
                    p.bytesBefore > c.answerBytes ? p.bytesBefore - c.answerBytes : 0;
                const std::size_t pass = std::min(room, bytes.size());
                c.toGame.append(bytes, 0, pass);
                c.answerBytes += pass;
                if (pass < bytes.size()) {
                    c.end = p.fault == Fault::ResetMidAnswer ? Conn::End::Reset : Conn::End::Close;
                    ++owner->broken_;
                }
                return;
            }
            case Fault::StallAnswer:
            case Fault::Trickle:
                // True only for the first answer bytes under a plan. Once a trickle has emptied
                // `held`, answerBytes is above zero, so later bytes do not count the connection
                // again.
                if (c.held.empty() && c.answerBytes == 0) ++owner->broken_;
                c.held += bytes;
                return;
            default:
                c.toGame += bytes;
        }
    }

    // Moves one piece from `held` to toGame when its time has come. Ten held bytes with
    // trickleBytes 4 leave as 4, 4 and 2, at least trickleMs apart.
    void Drip(Conn& c, const FaultPlan& p, Clock::time_point now) {
        if (p.fault != Fault::Trickle || c.held.empty() || now < c.nextDrip) return;
        const std::size_t n = std::min(p.trickleBytes, c.held.size());
        c.toGame.append(c.held, 0, n);
        c.held.erase(0, n);
        c.answerBytes += n;
        c.nextDrip = now + std::chrono::milliseconds(p.trickleMs);
    }

    void Run() {
        std::vector<pollfd> fds;
        std::vector<Conn*> owners;  // the connection of each pollfd (null: listener, wake)
        while (!stop) {
            FaultPlan p;
            std::function<bool()> g;
            bool changed = false;
            std::uint64_t gen = 0;
            {
                // The copies let the pass work on one consistent plan and call the gate without
                // holding the mutex. If two plans arrive between passes, only the later is
                // applied, and `gen` covers both.
                std::lock_guard lock(mutex);
                gen = generation;
                p = plan;
                g = gate;
                changed = planChanged;
                planChanged = false;
            }
            if (changed) Apply(p);
            // Runs before the plan is reported applied, so that Inject returns after the attempt
            // to listen again. A failed attempt leaves -1 and is repeated on the next pass.
            if (listener < 0 && p.fault != Fault::Refuse) listener = Listen(owner->port_);
            if (changed) {
                std::lock_guard lock(mutex);
                applied = gen;
                appliedChanged.notify_all();
            }
            const auto now = Clock::now();

            fds.clear();
            owners.clear();
            fds.push_back({wake, POLLIN, 0});
            owners.push_back(nullptr);
            if (listener >= 0) {
                fds.push_back({listener, POLLIN, 0});
                owners.push_back(nullptr);
            }
            bool dripping = false;
            for (Conn& c : conns) {
                // Must come before the events are chosen: a piece released here makes toGame
                // non-empty, which asks for POLLOUT in this same pass.
                Drip(c, p, now);
                dripping = dripping || !c.held.empty();
                short gameEvents = POLLIN;
                if (!c.toGame.empty()) gameEvents |= POLLOUT;
                short serverEvents = c.serverEnded ? 0 : POLLIN;
                if (!c.toServer.empty()) serverEvents |= POLLOUT;
                // A connection that Refuse has just dropped is still listed with -1 here; poll
                // ignores negative descriptors and reports no events for them.
                fds.push_back({c.game, gameEvents, 0});
                owners.push_back(&c);
                fds.push_back({c.server, serverEvents, 0});
                owners.push_back(&c);
            }
            // A trickle needs frequent passes, as Drip runs only once per pass; 2 ms keeps the
            // pieces close to their trickleMs schedule.
            const int timeout = dripping && p.fault == Fault::Trickle ? 2 : 50;
            if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;

            for (std::size_t i = 0; i < fds.size(); ++i) {
                const pollfd& f = fds[i];
                Conn* c = owners[i];
                if (!c) {
                    if (f.fd == wake && (f.revents & POLLIN)) {
                        std::uint64_t count = 0;
                        // Reading resets the eventfd's counter; left unread, it would make every
                        // later poll return immediately.
                        [[maybe_unused]] const ssize_t n = read(wake, &count, sizeof count);
                    } else if (f.fd == listener && (f.revents & POLLIN)) {
                        Accept(upstreamPort);
                    }
                    continue;
                }
                // The game's and the server's entries share one Conn, so handling the first may
                // already have closed the descriptor of the second.
                if (c->dead || f.revents == 0) continue;
                const bool isGame = f.fd == c->game;
                if (f.revents & (POLLIN | POLLHUP | POLLERR)) {
                    std::string got;
                    const bool open = Drain(f.fd, got);
                    if (isGame) {
                        c->toServer += got;
                    } else if (!got.empty()) {
                        // Asked after the bytes were read: a server that
                        // committed before writing its answer is seen so.
                        FromServer(*c, std::move(got), p, !g || g());
                    }
                    if (!open && isGame) {
                        // Nothing more can reach the game: drop the pair.
                        CloseConn(*c);
                        continue;
                    }
                    if (!open) c->serverEnded = true;
                }
                // Both directions are tried whichever side woke the poll, because bytes read from
                // one side are owed to the other.
                if (!Flush(c->game, c->toGame) || !Flush(c->server, c->toServer)) {
                    CloseConn(*c);
                    continue;
                }
            }
            for (Conn& c : conns) {
                if (c.dead) continue;
                if (c.end != Conn::End::No && c.toGame.empty()) {
                    if (c.end == Conn::End::Reset) {
                        Reset(c.game);
                    } else {
                        shutdown(c.game, SHUT_WR);
                        close(c.game);
                    }
                    // The descriptor is closed by now; clearing it keeps CloseConn from closing a
                    // number the system may have given out again.
                    c.game = -1;
                    CloseConn(c);
                } else if (c.serverEnded && c.toGame.empty() && c.held.empty()) {
                    CloseConn(c);
                }
            }
            // Removal waits until here because `owners` points into the list throughout the pass.
            conns.remove_if([](const Conn& c) { return c.dead; });
        }
        for (Conn& c : conns) CloseConn(c);
        conns.clear();
        if (listener >= 0) close(listener);
        listener = -1;
    }

    // A new plan, on the proxy's thread: stop or start listening, drop or release.
    void Apply(const FaultPlan& p) {
        if (p.fault == Fault::Refuse) {
            if (listener >= 0) close(listener);
            listener = -1;
            for (Conn& c : conns) {
                if (c.game >= 0) Reset(c.game);
                c.game = -1;
                CloseConn(c);
            }
            return;
        }
        // A change between stall and trickle keeps the held bytes; under a trickle they then start
        // to drip.
        if (p.fault != Fault::StallAnswer && p.fault != Fault::Trickle) {
            for (Conn& c : conns) {
                c.toGame += c.held;
                c.held.clear();
            }
        }
        // bytesBefore is measured afresh for each plan, even on a connection that stays open
        // across the change.
        for (Conn& c : conns) c.answerBytes = 0;
    }
};

FaultProxy::FaultProxy(int upstreamPort) : impl_(std::make_unique<Impl>()) {
    impl_->owner = this;
    impl_->upstreamPort = upstreamPort;
    impl_->listener = Listen(0);
    if (impl_->listener < 0) throw std::runtime_error("the fault proxy cannot listen");
    // The port and the eventfd are set before the thread starts, because it reads both without a
    // lock.
    port_ = BoundPort(impl_->listener);
    impl_->wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    thread_ = std::thread([this] { impl_->Run(); });
}

FaultProxy::~FaultProxy() {
    impl_->stop = true;
    impl_->Wake();
    // The thread closes the connections and the listener as it leaves Run. The eventfd is closed
    // only after the join, since the thread polls it until then.
    if (thread_.joinable()) thread_.join();
    close(impl_->wake);
}

std::string FaultProxy::BaseUrl() const {
    return "https://127.0.0.1:" + std::to_string(port_);
}

// Must not be called from the gate: that runs on the proxy thread, which would then wait for
// itself. Once this returns, the previous gate is no longer called.
void FaultProxy::Inject(FaultPlan plan, std::function<bool()> answerGate) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->plan = plan;
        impl_->gate = std::move(answerGate);
        impl_->planChanged = true;
        ++impl_->generation;
    }
    impl_->Wake();
    // In force before the test's next request leaves.
    std::unique_lock lock(impl_->mutex);
    impl_->appliedChanged.wait(lock, [this] { return impl_->applied >= impl_->generation; });
}

void FaultProxy::Clear() {
    // The default plan forwards everything and the empty gate counts as open. Like any Inject,
    // this returns only after the thread has moved the held bytes to toGame.
    Inject(FaultPlan{});
}

}  // namespace ph::test
