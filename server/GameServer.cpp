/*
 * Serves the game's HTTPS calls for accounts, strength, level rewards, wheel spins, withdrawals
 * and ad units. A game call passes the address limit, then Open decrypts the body and checks its
 * fields, time and nonce. Signed then finds the account and applies its own limit. Calls that
 * alter the account go through Changed, which runs one function inside a store update and builds
 * the answer from the stored result. Create must come before Start, and Stop joins the listening
 * thread; Handle runs the same calls without a socket.
 */
#include "server/GameServer.h"

#include <httplib.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/crypto/AesGcm.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/RandomBytes.h"
#include "server/Economy.h"
#include "server/Guards.h"
#include "server/Tokens.h"

// Sections: answers and refusals; request fields; the envelope; the calls;
// wiring (TLS, threads, limits, access log).

namespace ph::server {

namespace {

using Json = nlohmann::json;
using Ordered = nlohmann::ordered_json;

// Limits the body as sent, before Base64 is undone: 65536 characters carry at most 49152 bytes of
// envelope.
constexpr std::size_t MaxBodyBytes = 64 * 1024;
// Capacity handed to the replay memory. When the memory reports itself full, Open answers 503
// instead of letting a request through unremembered.
constexpr std::size_t MaxNonces = 2'000'000;
// Counted in bytes, not characters, so text outside ASCII reaches the limit sooner.
constexpr std::size_t MaxTextField = 254;
// How long past the time window the store keeps the note of an envelope:
// room for the clocks of several servers on one database to differ.
constexpr std::int64_t NonceClockSlackMs = 60000;
// The longest game-start name taken (the game sends 32 hex digits).
constexpr std::size_t MaxStartId = 64;

// ---- answers and refusals --------------------------------------------------

struct Reply {
    int status = 200;
    // Starts as an object because a default JSON value would print as null; a call with nothing to
    // say, such as Interstitial, then answers {}. The ordered type keeps the keys in the order
    // they are added.
    Ordered body = Ordered::object();
};

// Builds an error answer for code that can return a Reply. A function running inside a change
// returns nothing, so it throws Refusal instead, and Change turns that into this same form.
Reply Refuse(int status, std::string message) {
    Reply r;
    r.status = status;
    r.body["Error"] = std::move(message);
    return r;
}

void Write(httplib::Response& res, const Reply& reply) {
    res.status = reply.status;
    res.set_content(reply.body.dump(), "application/json");
}

// Balances and times are held in 64 bits but answered in 32. A value outside the range sticks to
// the nearest end instead of wrapping: 3000000000 is answered as 2147483647, not as a negative
// number.
std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Whole seconds only: 1500 ms gives "1970-01-01 00:00:01". AccessLog prints the missing
// milliseconds itself. gmtime_r fills a local buffer, so threads can format times side by side
// without sharing one.
std::string UtcText(std::int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

// ---- request fields --------------------------------------------------------

// Whether `text` holds a control character (U+0000 to U+001F, U+007F). No
// text the game sends has one, and not every store can hold them all (NUL).
bool HoldsControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char ch) {
        // Where char is signed, the bytes of non-ASCII UTF-8 text are negative and would count as
        // below 0x20. The conversion keeps such text acceptable.
        const auto byte = static_cast<unsigned char>(ch);
        return byte < 0x20 || byte == 0x7f;
    });
}

std::string Hex(std::string_view bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        // Made unsigned before the shift, since a negative char would give a negative index into
        // Digits. Byte 0xaf becomes "af".
        const auto byte = static_cast<unsigned char>(ch);
        out += Digits[byte >> 4];
        out += Digits[byte & 0x0f];
    }
    return out;
}

enum class Kind { Int32, Int64, Text };

// One expected field of a request body. An optional field may be absent, but when present its kind
// is checked like any other. The name is only pointed to, so it has to outlive the check; the
// calls pass string literals.
struct Field {
    const char* name;
    Kind kind;
    bool required = true;
};

// Checks that every field is there with its kind; a refusal names the first fault.
std::optional<Reply> CheckFields(const Json& body, const std::vector<Field>& fields) {
    for (const Field& f : fields) {
        auto it = body.find(f.name);
        if (it == body.end()) {
            if (!f.required) continue;
            return Refuse(400, std::string("missing field ") + f.name);
        }
        switch (f.kind) {
            case Kind::Int32:
            case Kind::Int64: {
                // True for signed and unsigned JSON integers alike. A number written as 1.0 is a
                // float to the parser and is refused, and so is an integer too large for 64 bits,
                // because the parser turns it into a float.
                if (!it->is_number_integer())
                    return Refuse(400, std::string("field ") + f.name + " must be a whole number");
                if (f.kind == Kind::Int32) {
                    // The parser stores non-negative numbers as unsigned and negative ones as
                    // signed, so each form is compared in its own type. 2147483647 and -2147483648
                    // fit; 2147483648 does not. This is what lets the calls narrow the value of
                    // Int to 32 bits without loss.
                    const bool fits =
                        it->is_number_unsigned()
                            ? it->get<std::uint64_t>() <= 0x7fffffffULL
                            : it->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                  it->get<std::int64_t>() <=
                                      std::numeric_limits<std::int32_t>::max();
                    if (!fits)
                        return Refuse(400, std::string("field ") + f.name + " must fit 32 bits");
                } else if (it->is_number_unsigned() &&
                           it->get<std::uint64_t>() >
                               static_cast<std::uint64_t>(
                                   std::numeric_limits<std::int64_t>::max())) {
                    // Only the unsigned form can be too large here: 9223372036854775808 would turn
                    // negative when Int reads it as signed. Negative numbers already fit.
                    return Refuse(400, std::string("field ") + f.name + " must fit 64 bits");
                }
                break;
            }
            case Kind::Text:
                if (!it->is_string())
                    return Refuse(400, std::string("field ") + f.name + " must be a text");
                if (it->get_ref<const std::string&>().size() > MaxTextField)
                    return Refuse(400, std::string("field ") + f.name + " is too long");
                if (HoldsControl(it->get_ref<const std::string&>()))
                    return Refuse(400,
                                  std::string("field ") + f.name + " holds a control character");
                break;
        }
    }
    return std::nullopt;
}

// For required fields that CheckFields has passed; a missing name or a wrong type would throw. It
// reads 64 bits whatever the kind, and callers narrow Int32 fields themselves.
std::int64_t Int(const Json& body, const char* name) {
    return body.at(name).get<std::int64_t>();
}

// An absent optional field reads as empty text, so callers cannot tell it from one sent empty. A
// value that is present must already have been checked as text, or get throws.
std::string Text(const Json& body, const char* name) {
    auto it = body.find(name);
    return it == body.end() ? std::string() : it->get<std::string>();
}

// Thrown inside a change to refuse it; the store rolls back.
struct Refusal {
    // Becomes the HTTP status of the answer. Refusal does not derive from std::exception, and
    // Change is where it is caught, so throw it only from a function passed to Change or Changed.
    int status;
    std::string message;
};

}  // namespace

// ---- the server ------------------------------------------------------------

struct GameServer::Impl {
    // Declared before economy, which keeps a reference to it, and before the guards, whose limits
    // are read from it. Members are built in declaration order, so moving this one down would hand
    // them settings that do not exist yet. The reference also means an Impl must stay where it was
    // built.
    ServerSettings settings;
    std::unique_ptr<Store> store;
    Economy economy{settings};
    Clock clock;
    Bytes key;
    std::unique_ptr<httplib::SSLServer> http;
    ReplayGuard replays;
    RateLimiter perAddress;
    RateLimiter perAccount;
    // Requests finish on several pool threads, and this keeps each log line and its flush
    // together.
    std::mutex logMutex;
    std::FILE* log = nullptr;
    // False when the log is stdout, which the destructor must leave open.
    bool ownsLog = false;
    // Zero until Start binds; then the port really in use, or a value not above zero if binding
    // failed.
    int port = 0;

    Impl(ServerSettings s, std::unique_ptr<Store> st, Clock c)
        : settings(std::move(s)),
          store(std::move(st)),
          clock(std::move(c)),
          // A nonce must be remembered for as long as its "Ts" can pass: up
          // to one window either side of the clock.
          replays(2LL * settings.tsWindowSeconds * 1000, MaxNonces),
          perAddress(settings.perAddress),
          perAccount(settings.perAccount) {}

    // Closes the log before the members go, http among them. GameServer's destructor calls Stop
    // first, so no request is still writing to the log by then.
    ~Impl() {
        if (ownsLog && log) std::fclose(log);
    }

    // The clock given to Create if there is one, otherwise the system clock. Limits, time checks
    // and game rules all ask here, so one injected clock moves them together.
    std::int64_t Now() const { return clock ? clock() : WallClockMs(); }

    void AccessLog(const httplib::Request& req, const httplib::Response& res) {
        if (!log) return;
        // Takes the system time even when a clock was injected, so log lines show when a request
        // really arrived and not the game's idea of now.
        const std::int64_t now = WallClockMs();
        std::lock_guard lock(logMutex);
        std::fprintf(log, "%s.%03dZ %s %s %s %d\n", UtcText(now).c_str(),
                     static_cast<int>(now % 1000), req.remote_addr.c_str(), req.method.c_str(),
                     req.path.c_str(), res.status);
        std::fflush(log);
    }

    // ---- the envelope ------------------------------------------------------

    // Opens the body envelope and checks its fields, "Ts" and nonce.
    std::optional<Reply> Open(const httplib::Request& req, std::vector<Field> fields, Json& out,
                              std::int64_t now) {
        auto envelope = Base64Decode(req.body);
        if (!envelope) return Refuse(400, "the body is not Base64");
        auto plain = AesGcmOpenEnvelope(key, *envelope);
        if (!plain) return Refuse(400, "the body does not open under the server key");
        // The last argument turns parse exceptions off: bad JSON comes back as a discarded value
        // and is refused with 400 below, instead of surfacing as an internal error.
        out = Json::parse(AsText(*plain), nullptr, false);
        if (out.is_discarded() || !out.is_object())
            return Refuse(400, "the body is not a JSON object");
        // Added here so that no call using an envelope can leave it out. It takes 64 bits because
        // milliseconds since 1970 do not fit in 32.
        fields.push_back({"Ts", Kind::Int64});
        if (auto refused = CheckFields(out, fields)) return refused;
        const std::int64_t ts = Int(out, "Ts");
        const std::int64_t window = settings.tsWindowSeconds * 1000LL;
        // Both ends are included. With a window of 300 seconds and now at 1000000 ms, times from
        // 700000 to 1300000 pass. The test comes before the nonce check, so an envelope outside
        // the window takes no room in the replay memory or the store.
        if (ts < now - window || ts > now + window)
            return Refuse(403, "the request's time is too far from the server's");
        // The nonce leads the envelope and is read only after the envelope has opened. It names
        // the request in both replay checks; the bytes may be anything, which is why the store
        // gets them as hex.
        const std::string nonce(envelope->begin(), envelope->begin() + GcmNonceSize);
        // The memory answers a replay to this server at once; the store's
        // note answers for every server on the database, and after a restart.
        switch (replays.Check(nonce, now)) {
            case ReplayGuard::Verdict::Fresh:
                break;
            case ReplayGuard::Verdict::Replayed:
                return Refuse(403, "the request was seen before");
            case ReplayGuard::Verdict::Full:
                return Refuse(503, "too many requests in the time window");
        }
        // The last argument is the age below which old notes are no longer needed. With a 300
        // second window and now at 1000000 ms it is 640000: a note that old belongs to a time
        // already refused above, even on a server whose clock runs a minute behind.
        auto fresh = store->NoteNonce(Hex(nonce), ts, now - window - NonceClockSlackMs);
        // Two outcomes are kept apart: a failed result means the store could not answer and gives
        // 500, while a false value means the nonce was already noted and gives 403.
        if (!fresh) return StoreFailure(fresh.Error());
        if (!*fresh) return Refuse(403, "the request was seen before");
        return std::nullopt;
    }

    // A signed call: the envelope, then the token's account, then its rate.
    using SignedCall = std::function<Reply(const Json&, const Account&, std::int64_t)>;
    // The account passed to the call is a copy read before any change. It is good for its id and
    // for early decisions, but a rule guarding a balance or a count must be tested again on the
    // account that Changed hands over, since another request may have altered it in between.
    Reply Signed(const httplib::Request& req, std::vector<Field> fields, const SignedCall& call) {
        const std::int64_t now = Now();
        Json body;
        fields.push_back({"Token", Kind::Text});
        if (auto refused = Open(req, std::move(fields), body, now)) return *refused;
        auto found = store->FindByTokenHash(HashSecret(Text(body, "Token")));
        if (!found) return StoreFailure(found.Error());
        if (!*found) return Refuse(401, "the token names no account");
        // Counted only once the account is known, under its id, so requests naming no account use
        // up the address limit and never an account's. The envelope's nonce is spent by now: a
        // client refused here has to seal a new envelope to try again.
        if (!perAccount.Allow(std::to_string((*found)->id), now))
            return Refuse(429, "too many requests for this account");
        return call(body, **found, now);
    }

    // The details go to the server's own error output, and the client sees only the general
    // message.
    Reply StoreFailure(const std::string& why) {
        std::fprintf(stderr, "pairheap-server: storage failure: %s\n", why.c_str());
        return Refuse(500, "storage failure");
    }

    // Runs `change` on the account; a Refusal thrown inside becomes its answer.
    Result<Account> Change(std::int64_t id, std::int64_t now,
                           const std::function<void(Account&, server::Change&)>& change,
                           std::optional<Reply>& refused) {
        return store->Update(id, [&](Account& a) -> Result<server::Change> {
            // Inside Impl the plain name Change means the method above, so the type has to be
            // written with its namespace.
            server::Change c;
            c.nowMs = now;
            try {
                change(a, c);
            } catch (const Refusal& r) {
                // The answer travels through the reference beside the result, because a failed
                // result carries only text and would lose the status. The failure returned next is
                // what makes the store drop everything the function did to the account.
                refused = Refuse(r.status, r.message);
                return ph::Fail(r.message);
            }
            return c;
        });
    }

    Reply Changed(std::int64_t id, std::int64_t now,
                  const std::function<void(Account&, server::Change&)>& change,
                  const std::function<Reply(const Account&)>& answer) {
        std::optional<Reply> refused;
        auto done = Change(id, now, change, refused);
        // Must be tested before the result: a refusal also arrives as a failed update, and in the
        // other order a 409 such as "not enough strength" would be reported as a 500 storage
        // failure.
        if (refused) return *refused;
        if (!done) return StoreFailure(done.Error());
        // Built from the account the store returned, so the client sees the values after the
        // change and not the copy that Signed read.
        return answer(*done);
    }

    static void NeedCashMode(const Account& a) {
        // Mode 0 is the cash mode. This throws, so it belongs inside a change; Withdraw's early
        // look at earlier bookings compares the mode itself for that reason.
        if (a.mode != 0) throw Refusal{409, "the account is not in cash mode"};
    }

    // ---- the calls ---------------------------------------------------------

    Ordered RewardJson(const RewardRecord& r) const {
        Ordered j;
        j["Id"] = r.Id;
        j["This"] = r.This;
        j["Type"] = r.Type;
        j["Amount"] = r.Amount;
        j["Multiple"] = r.Multiple;
        j["Need"] = r.Need;
        j["Next"] = r.Next;
        return j;
    }

    // Null when the settings have no wheel, which callers must handle. The remainder keeps an
    // index that was stored under a longer wheel usable: index 9 on a wheel of 8 segments picks
    // segment 1.
    const WheelSegment* Segment(const Account& a) const {
        if (settings.wheel.empty()) return nullptr;
        return &settings.wheel[static_cast<std::size_t>(a.wheelIndex) % settings.wheel.size()];
    }

    // Shared by Register and Login, so a new account and a returning one give the client the same
    // fields. It only reads: a caller that wants the strength refilled must do so first.
    Reply LoginAnswer(const Account& a, std::int64_t now) const {
        Reply r;
        Ordered& j = r.body;
        j["Level"] = a.level;
        j["Usd"] = Clamp32(a.usd);
        j["Strength"] = Clamp32(a.strength);
        j["Strength_"] = settings.strength.max;
        j["Milliseconds"] = Clamp32(economy.LeftMilliseconds(a, now));
        j["Milliseconds_"] = Clamp32(settings.strength.recoverMilliseconds);
        j["DailyADStrength"] = economy.VideosLeft(a, now);
        j["AdvStrength"] = settings.strength.perVideo;
        j["GCount"] = a.gcount;
        // Counts UTC calendar days since registration, starting at 1, by comparing day numbers and
        // not elapsed time. An account made at 23:59 is on day 2 two minutes later. "Days"
        // differs: it counts the days on which the player logged in.
        j["Dayth"] = Clamp32(now / DayMs - a.createdMs / DayMs + 1);
        j["Days"] = a.loginDays;
        j["LvRwd"] = RewardJson(economy.RewardFor(a.level));
        j["N1"] = a.mode;
        j["NowTime"] = UtcText(now);
        const WheelSegment* s = Segment(a);
        j["SId"] = a.wheelId;
        j["SThis"] = economy.SpinsLeft(a, now);
        // Without a wheel the prize fields are still sent, as zeros, so the shape of the answer
        // does not change.
        j["SAmount"] = s ? s->amount : 0;
        j["SType"] = s ? s->type : 0;
        j["SMultiple"] = s ? s->multiple : 0;
        j["SIndex"] = a.wheelIndex;
        return r;
    }

    std::int32_t RandomWheelIndex() const {
        if (settings.wheel.empty()) return 0;
        auto bytes = RandomBytes(4);
        std::uint32_t v = 0;
        if (bytes)
            for (std::uint8_t b : *bytes) v = (v << 8) | b;
        // The four bytes form one 32-bit number, first byte highest: 0, 0, 1, 2 give 258, which on
        // 8 segments is index 2. If no random bytes could be had, the number stays 0 and so does
        // the index. An empty wheel returns earlier, as a remainder by zero is undefined.
        return static_cast<std::int32_t>(v % settings.wheel.size());
    }

    Reply Register(const httplib::Request& req) {
        const std::int64_t now = Now();
        Json body;
        // Goes to Open directly because there is no token or account yet. The nonce check still
        // applies, so sending the same envelope twice does not make two accounts.
        if (auto refused = Open(req, {{"N1", Kind::Int32}, {"Cc", Kind::Text}}, body, now))
            return *refused;
        auto secret = NewSecret();
        if (!secret) return StoreFailure(secret.Error());
        Account a;
        // The account keeps only the hash. The secret itself leaves the server once, in this
        // call's answer.
        a.tokenHash = HashSecret(*secret);
        a.userType = static_cast<std::int32_t>(Int(body, "N1"));
        a.mode = economy.ModeFor(a.userType);
        a.country = Text(body, "Cc").substr(0, 8);
        a.createdMs = now;
        a.strengthAnchorMs = now;
        // The result of the first spin is drawn now and shown in the answer. Spin later pays this
        // stored segment and draws the next one.
        a.wheelIndex = RandomWheelIndex();
        // Registration counts as the first login day. With the day stored here, a login later on
        // the same UTC day does not count it again.
        a.lastLoginDay = now / DayMs;
        a.loginDays = 1;
        server::Change c;
        c.nowMs = now;
        // The starting strength goes through Credit instead of being assigned, so that it is
        // booked in the same change that creates the account.
        Credit(a, c, Currency::Strength, settings.strength.max, "start");
        auto stored = store->CreateAccount(a, c);
        if (!stored) return StoreFailure(stored.Error());
        // Uses the stored account because its id, needed for the token, is assigned by the store.
        Reply r = LoginAnswer(*stored, now);
        r.body["Token"] = std::to_string(stored->id) + "." + *secret;
        return r;
    }

    Reply Login(const httplib::Request& req) {
        return Signed(req, {}, [this](const Json&, const Account& account, std::int64_t now) {
            return Changed(
                account.id, now,
                [&](Account& a, server::Change& c) {
                    // Comes before the test of c.ledger below, since the ledger line it adds is
                    // what shows that strength was refilled.
                    economy.Refill(a, c, now);
                    const std::int64_t day = now / DayMs;
                    const bool newDay = a.lastLoginDay != day;
                    if (newDay) {
                        a.lastLoginDay = day;
                        ++a.loginDays;
                    }
                    // A repeated login on the same day with nothing refilled alters nothing, so it
                    // asks for no write.
                    c.write = newDay || !c.ledger.empty();
                },
                [&](const Account& a) { return LoginAnswer(a, now); });
        });
    }

    Reply StrengthAnswer(const Account& a, std::int64_t now, bool withVideos) const {
        Reply r;
        r.body["Strength"] = Clamp32(a.strength);
        r.body["Milliseconds"] = Clamp32(economy.LeftMilliseconds(a, now));
        if (withVideos) r.body["DailyADStrength"] = economy.VideosLeft(a, now);
        return r;
    }

    // A game start. The game names each start ("StartId", the same on the
    // retry of a start whose answer was lost); a start named as the last one
    // charged is answered as it was, without taking strength again. Games
    // that name none are charged every time.
    Reply CostStrength(const httplib::Request& req) {
        return Signed(
            req, {{"RewardId", Kind::Int32}, {"StartId", Kind::Text, false}},
            [this](const Json& body, const Account& account, std::int64_t now) {
                const std::string startId = Text(body, "StartId");
                // Stricter than the general limit for text fields, which would let 254 bytes
                // through to the stored account.
                if (startId.size() > MaxStartId) return Refuse(400, "the start id is too long");
                return Changed(
                    account.id, now,
                    [&](Account& a, server::Change& c) {
                        NeedCashMode(a);
                        // Runs before the strength is taken, so a player whose refill is already
                        // due is not refused for lack of it.
                        economy.Refill(a, c, now);
                        if (!startId.empty() && startId == a.lastStartId) {
                            // The repeated start costs nothing, but strength that refilled since
                            // then is still saved.
                            c.write = !c.ledger.empty();
                            return;
                        }
                        // The throw undoes the refill above as well. Nothing is lost, because the
                        // same refill is worked out again on the next call.
                        if (!economy.TakeStrength(a, c, settings.strength.perGame, now, "game"))
                            throw Refusal{409, "not enough strength"};
                        // Set only after the charge succeeded, so a refused start can be tried
                        // again under its name. Just the last name is kept: starts A, B and A
                        // again are charged three times, and a start without a name clears it.
                        a.lastStartId = startId;
                    },
                    [&](const Account& a) { return StrengthAnswer(a, now, false); });
            });
    }

    Reply QueryStrength(const httplib::Request& req) {
        return Signed(req, {}, [this](const Json&, const Account& account, std::int64_t now) {
            return Changed(
                account.id, now,
                [&](Account& a, server::Change& c) {
                    economy.Refill(a, c, now);
                    // A query with no refill due leaves the account unwritten, so frequent polling
                    // does not cost a write each time.
                    c.write = !c.ledger.empty();
                },
                [&](const Account& a) { return StrengthAnswer(a, now, true); });
        });
    }

    Reply VideoStrength(const httplib::Request& req) {
        return Signed(req, {{"Avth", Kind::Int32}},
                      [this](const Json&, const Account& account, std::int64_t now) {
                          return Changed(
                              account.id, now,
                              [&](Account& a, server::Change& c) {
                                  NeedCashMode(a);
                                  economy.Refill(a, c, now);
                                  if (economy.VideosLeft(a, now) <= 0)
                                      throw Refusal{409, "no video refills left today"};
                                  const std::int64_t day = now / DayMs;
                                  // The first video of a new UTC day starts the count afresh;
                                  // otherwise yesterday's count would run on into today's
                                  // allowance. The count and the strength are saved in one change,
                                  // so neither can be stored without the other.
                                  if (a.videoDay != day) {
                                      a.videoDay = day;
                                      a.videosToday = 0;
                                  }
                                  ++a.videosToday;
                                  economy.GiveStrength(a, c, settings.strength.perVideo, now,
                                                       "video");
                              },
                              [&](const Account& a) { return StrengthAnswer(a, now, true); });
                      });
    }

    Reply PassMission(const httplib::Request& req) {
        return Signed(req, {{"RewardId", Kind::Int32}, {"Mutiple", Kind::Int32}},
                      [this](const Json& body, const Account& account, std::int64_t now) {
                          const auto rewardId = static_cast<std::int32_t>(Int(body, "RewardId"));
                          // The level whose reward the answer shows. The change fills it in and
                          // the answer function reads it; Changed runs both before it returns, so
                          // holding it by reference is sound.
                          std::int32_t answered = 0;
                          return Changed(
                              account.id, now,
                              [&](Account& a, server::Change& c) {
                                  NeedCashMode(a);
                                  if (rewardId == a.level) {
                                      // Read before the level moves on. At level 7 a request for
                                      // reward 7 pays reward 7, raises the level to 8 and answers
                                      // with reward 8.
                                      const RewardRecord paid = economy.RewardFor(a.level);
                                      economy.Pay(a, c, paid.Type, paid.Amount, now,
                                                  "level " + std::to_string(paid.This));
                                      ++a.level;
                                      answered = a.level;
                                  } else if (rewardId >= 1 && rewardId < a.level) {
                                      // Already credited: the same answer, nothing paid again.
                                      c.write = false;
                                      // At level 8 a repeated request for reward 7 answers with
                                      // reward 8 again, just as the first one did. Reward 0 or 9
                                      // is refused: the first never existed and the second is not
                                      // earned yet.
                                      answered = rewardId + 1;
                                  } else {
                                      throw Refusal{409, "not the pending reward"};
                                  }
                              },
                              [&](const Account&) {
                                  Reply r;
                                  r.body["Rwd"] = RewardJson(economy.RewardFor(answered));
                                  return r;
                              });
                      });
    }

    Reply Withdraw(const httplib::Request& req) {
        return Signed(req,
                      {{"GCount", Kind::Int32},
                       {"Account", Kind::Text},
                       {"AccountName", Kind::Text},
                       {"Email", Kind::Text},
                       {"AccountCom", Kind::Text, false}},
                      [this](const Json& body, const Account& account, std::int64_t now) {
                          Withdrawal w;
                          w.amount = WithdrawalCents;
                          w.account = Text(body, "Account");
                          w.holderName = Text(body, "AccountName");
                          w.email = Text(body, "Email");
                          const std::string com = Text(body, "AccountCom");
                          // CheckFields ensures that the texts are present, not that they hold
                          // anything.
                          if (w.account.empty() || w.email.empty())
                              return Refuse(400, "the account and the e-mail are needed");
                          if (com != "" && com != "kakao" && com != "naver")
                              return Refuse(400, "unknown account kind");
                          // An absent or empty kind is stored under a name of its own. The
                          // comparison with earlier bookings below uses this final value, so it
                          // has to be set before then.
                          w.kind = com.empty() ? "paypal" : com;
                          const auto gcount = static_cast<std::int32_t>(Int(body, "GCount"));
                          const auto answer = [](const Account& a) {
                              Reply r;
                              r.body["Usd"] = Clamp32(a.usd);
                              r.body["GCount"] = a.gcount;
                              return r;
                          };
                          // The game sends a withdrawal again when its answer was
                          // lost: the same details under the count it replaced get
                          // the same answer, and nothing is booked a second time.
                          if (account.mode == 0 && gcount == account.gcount - 1) {
                              auto booked = store->Withdrawals(account.id);
                              if (!booked) return StoreFailure(booked.Error());
                              for (const Withdrawal& b : *booked)
                                  if (b.gcount == gcount && b.account == w.account &&
                                      b.holderName == w.holderName && b.email == w.email &&
                                      b.kind == w.kind)
                                      return answer(account);
                          }
                          return Changed(
                              account.id, now,
                              [&](Account& a, server::Change& c) {
                                  NeedCashMode(a);
                                  // Tested on the account inside the change, as the copy used
                                  // above may be out of date. When two requests carry the same
                                  // count, the one applied second finds the count already moved on
                                  // and books nothing.
                                  if (gcount != a.gcount)
                                      throw Refusal{409, "the withdrawal count is stale"};
                                  if (a.usd < WithdrawalCents)
                                      throw Refusal{409, "the balance is too low"};
                                  Credit(a, c, Currency::Usd, -WithdrawalCents, "withdrawal");
                                  // The booking takes the count the client sent, before it is
                                  // raised; a repeated request is recognised by exactly this
                                  // value. With 2500 cents and count 4, the account ends with 500
                                  // cents and count 5.
                                  w.gcount = a.gcount;
                                  ++a.gcount;
                                  c.withdrawal = w;
                              },
                              answer);
                      });
    }

    Reply Spin(const httplib::Request& req) {
        return Signed(req, {{"RewardId", Kind::Int32}},
                      [this](const Json& body, const Account& account, std::int64_t now) {
                          const auto rewardId = static_cast<std::int32_t>(Int(body, "RewardId"));
                          return Changed(
                              account.id, now,
                              [&](Account& a, server::Change& c) {
                                  NeedCashMode(a);
                                  // Points into the settings and not into the account, so it still
                                  // names the segment being paid after a new index is drawn below.
                                  const WheelSegment* s = Segment(a);
                                  if (!s) throw Refusal{409, "there is no wheel"};
                                  // The client must name the pending spin. Once paid, the id moves
                                  // on, so a repeat of spin 12 meets id 13 and is refused with no
                                  // second prize.
                                  if (rewardId != a.wheelId)
                                      throw Refusal{409, "not the pending spin"};
                                  if (economy.SpinsLeft(a, now) <= 0)
                                      throw Refusal{409, "no spins left today"};
                                  const std::int64_t day = now / DayMs;
                                  // Same daily rule as for videos: the first spin of a UTC day
                                  // clears the count left from an earlier one.
                                  if (a.spinDay != day) {
                                      a.spinDay = day;
                                      a.spinsToday = 0;
                                  }
                                  ++a.spinsToday;
                                  // Before the prize, because a refill stops at the maximum while
                                  // a strength prize may go past it. Paid first, the prize could
                                  // swallow a refill that was already due.
                                  economy.Refill(a, c, now);
                                  economy.Pay(a, c, s->type, s->amount, now,
                                              "wheel " + std::to_string(a.wheelId));
                                  ++a.wheelId;
                                  // Draws the result of the next spin once this one is paid, and
                                  // stores it with the account. It cannot change between being
                                  // shown to the client and being paid.
                                  a.wheelIndex = RandomWheelIndex();
                              },
                              [&](const Account& a) {
                                  // Describes the next spin, not the one just paid: the id and
                                  // segment are already the new ones. The client knew the prize it
                                  // won from the answer before this. Strength and Milliseconds do
                                  // include that prize.
                                  const WheelSegment* s = Segment(a);
                                  Reply r;
                                  r.body["Id"] = a.wheelId;
                                  r.body["This"] = economy.SpinsLeft(a, now);
                                  r.body["Type"] = s ? s->type : 0;
                                  r.body["Amount"] = s ? s->amount : 0;
                                  r.body["Multiple"] = s ? s->multiple : 0;
                                  r.body["Index"] = a.wheelIndex;
                                  r.body["Strength"] = Clamp32(a.strength);
                                  r.body["Milliseconds"] =
                                      Clamp32(economy.LeftMilliseconds(a, now));
                                  return r;
                              });
                      });
    }

    Reply Interstitial(const httplib::Request& req) {
        // Has no effect on the account, yet the request still passes the envelope, token and rate
        // checks before the empty answer goes out.
        return Signed(req, {}, [](const Json&, const Account&, std::int64_t) { return Reply{}; });
    }

    // Reads plain request parameters instead of an envelope, so no key, time or token is involved
    // and only the address limit applies.
    Reply AdUnitLookup(const httplib::Request& req) {
        for (const char* name : {"AdId", "SlotId", "App"}) {
            if (!req.has_param(name)) return Refuse(400, std::string("missing field ") + name);
            if (HoldsControl(req.get_param_value(name)))
                return Refuse(400, std::string("field ") + name + " holds a control character");
        }
        const std::string adId = req.get_param_value("AdId");
        const std::string slotId = req.get_param_value("SlotId");
        const std::string app = req.get_param_value("App");
        for (const AdUnit& unit : settings.adUnits) {
            // Both the app and the slot must match exactly, and the first match in the settings
            // wins. The AdId plays no part in the choice and is only handed back.
            if (unit.app != app || unit.slotId != slotId) continue;
            Reply r;
            r.body["AdId"] = adId;
            r.body["SlotId"] = unit.slotId;
            r.body["App"] = unit.app;
            r.body["UnitId"] = unit.unitId;
            r.body["Format"] = unit.format;
            return r;
        }
        return Refuse(404, "no ad unit for this slot");
    }

    // ---- wiring ------------------------------------------------------------

    using Call = Reply (Impl::*)(const httplib::Request&);
    // Filled by Route while wiring, so that Handle reaches the same calls as the HTTPS server. A
    // path registered on http alone is unknown to Handle, which is why it treats /ctime by itself.
    std::map<std::string, Call, std::less<>> routes;

    GameServer::Answer Handle(const std::string& path, std::string body,
                              const std::string& remoteAddr) {
        httplib::Request req;
        req.method = "POST";
        req.path = path;
        req.body = std::move(body);
        req.remote_addr = remoteAddr;
        httplib::Response res;
        const auto found = routes.find(path);
        // Takes the place of the pre-routing handler, which a direct call never meets. As there,
        // it comes before the path is judged, so unknown paths count against the address too.
        if (!perAddress.Allow(remoteAddr, Now())) {
            Write(res, Refuse(429, "too many requests from this address"));
        } else if (path == "/ctime") {
            res.status = 200;
            res.body = std::to_string(Now() / 1000);
        } else if (found == routes.end()) {
            res.status = 404;
        } else {
            try {
                Write(res, (this->*(found->second))(req));
            } catch (const std::exception& e) {
                std::fprintf(stderr, "pairheap-server: a call failed: %s\n", e.what());
                Write(res, Refuse(500, "internal error"));
            }
        }
        return {res.status, res.body};
    }

    // Registers one call in both places at once. The handler keeps a plain pointer to this Impl,
    // which therefore has to outlive the HTTP server's last request.
    void Route(const char* path, Call call) {
        routes.emplace(path, call);
        http->Post(path, [this, call](const httplib::Request& req, httplib::Response& res) {
            Write(res, (this->*call)(req));
        });
    }

    void Wire() {
        http->set_tcp_nodelay(true);
        http->set_keep_alive_timeout(settings.keepAliveSeconds);
        http->set_payload_max_length(MaxBodyBytes);
        http->set_read_timeout(10);
        http->set_write_timeout(10);
        const int threads = settings.threads;
        // httplib keeps one pool thread on a connection for as long as it stays open, so the
        // thread count and the keep-alive time together decide how many clients can be served at
        // once. The server takes ownership of the pool.
        http->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
        SSL_CTX_set_min_proto_version(http->ssl_context(), TLS1_2_VERSION);

        // Runs before a route is chosen. Unhandled lets the request go on to its call, and Handled
        // ends it with the 429 written here.
        http->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            if (perAddress.Allow(req.remote_addr, Now()))
                return httplib::Server::HandlerResponse::Unhandled;
            Write(res, Refuse(429, "too many requests from this address"));
            return httplib::Server::HandlerResponse::Handled;
        });
        http->set_exception_handler(
            [](const httplib::Request&, httplib::Response& res, std::exception_ptr error) {
                // Throwing the stored exception again is the way to reach its message. One that is
                // not a std::exception has no message to log, but the client still gets the 500
                // below.
                try {
                    if (error) std::rethrow_exception(error);
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "pairheap-server: a call failed: %s\n", e.what());
                } catch (...) {
                }
                Write(res, Refuse(500, "internal error"));
            });
        http->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
            AccessLog(req, res);
        });

        http->Post("/ctime", [this](const httplib::Request&, httplib::Response& res) {
            // Plain seconds since 1970, with no envelope, so a client can learn the server's time
            // before it seals a request with "Ts".
            res.set_content(std::to_string(Now() / 1000), "text/plain");
        });
        Route("/adbox/v1/load", &Impl::AdUnitLookup);
        Route("/tova/register", &Impl::Register);
        Route("/tova/login", &Impl::Login);
        Route("/tova/gonext", &Impl::CostStrength);
        Route("/tova/spin", &Impl::Spin);
        Route("/tova/strength", &Impl::QueryStrength);
        Route("/tova/strength/adv", &Impl::VideoStrength);
        Route("/tova/reward", &Impl::PassMission);
        Route("/tova/goods/20", &Impl::Withdraw);
        Route("/tova/adi", &Impl::Interstitial);
    }
};

GameServer::GameServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GameServer::~GameServer() {
    // Joins the thread while impl_ still exists, because the thread runs inside impl_->http.
    Stop();
}

Result<std::unique_ptr<GameServer>> GameServer::Create(ServerSettings settings,
                                                       std::unique_ptr<Store> store, Clock clock) {
    // Has to be read before the settings are moved into the Impl below.
    auto hex = settings.KeyHex();
    if (!hex) return ph::Fail(hex.Error());
    Bytes key;
    // Each pair of hex digits gives one byte: "1f" becomes 31.
    for (std::size_t i = 0; i < hex->size(); i += 2)
        key.push_back(static_cast<std::uint8_t>(std::stoi(hex->substr(i, 2), nullptr, 16)));

    auto impl = std::make_unique<Impl>(std::move(settings), std::move(store), std::move(clock));
    impl->key = std::move(key);
    // From here on the settings live in the Impl; the parameter has been moved from and must not
    // be read.
    const ServerSettings& s = impl->settings;
    impl->http = std::make_unique<httplib::SSLServer>(s.tlsCertFile.c_str(), s.tlsKeyFile.c_str());
    if (!impl->http->is_valid())
        return ph::Fail("the TLS certificate '" + s.tlsCertFile + "' or its key '" + s.tlsKeyFile +
                        "' cannot be used");
    if (s.accessLog == "-") {
        impl->log = stdout;
    } else if (!s.accessLog.empty()) {
        impl->log = std::fopen(s.accessLog.c_str(), "a");
        if (!impl->log) return ph::Fail("the access log '" + s.accessLog + "' cannot be opened");
        // Marks a file opened here, so that the Impl closes it, also when Create gives up later.
        impl->ownsLog = true;
    }
    impl->Wire();
    return std::unique_ptr<GameServer>(new GameServer(std::move(impl)));
}

Result<void> GameServer::Start() {
    const ServerSettings& s = impl_->settings;
    // Port 0 lets the system pick a free one, which Port then reports. Binding is done here and
    // not on the thread, so a port already taken is returned to the caller as an error.
    impl_->port = s.port == 0 ? impl_->http->bind_to_any_port(s.host)
                              : (impl_->http->bind_to_port(s.host, s.port) ? s.port : -1);
    if (impl_->port <= 0)
        return ph::Fail("cannot listen on " + s.host + ":" + std::to_string(s.port));
    // Shared with the thread because the thread outlives this call on success; a plain local flag
    // would be gone when listening ends. Start must not be called again before Stop has joined the
    // thread, since assigning over a running std::thread ends the process.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    thread_ = std::thread([this, ended] {
        impl_->http->listen_after_bind();
        *ended = true;
    });
    // Stop only reaches a server that has begun to listen.
    while (!impl_->http->is_running() && !*ended)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The finished thread stays joinable after this failure; Stop or the destructor joins it.
    if (*ended) return ph::Fail("the server stopped at once");
    return {};
}

// Can be called more than once, and also when Start never ran: a thread already joined, or never
// started, is skipped.
void GameServer::Stop() {
    if (impl_ && impl_->http) impl_->http->stop();
    if (thread_.joinable()) thread_.join();
}

GameServer::Answer GameServer::Handle(const std::string& path, std::string body,
                                      const std::string& remoteAddr) {
    return impl_->Handle(path, std::move(body), remoteAddr);
}

int GameServer::Port() const {
    return impl_->port;
}

// The server keeps ownership, so the reference is good only as long as the server is.
Store& GameServer::GetStore() {
    return *impl_->store;
}

std::int64_t GameServer::WallClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace ph::server
