// The game server's request handling, without a socket: an input is a path
// on its first line and a body after it. A body that starts with "{" is
// sealed into the envelope under the server key first, with "$TS" replaced
// by the server clock and "$TOKEN" by the secret of an account made at
// start, so the fields and the economy are reached; any other body is sent
// as it is. Every answer must be a JSON answer; a 500 (a call that threw or
// a storage failure) is a fault, since bad input must be refused with a 4xx.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/crypto/AesGcm.h"
#include "engine/crypto/Base64.h"
#include "server/GameServer.h"
#include "server/SqliteStore.h"
#include "tests/engine/net/TestPki.h"

namespace {

constexpr const char* FuzzServerKey =
    "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

struct Harness {
    ph::test::TestPki pki;
    ph::test::TempFolder data{"ph-fuzz-server"};
    // The clock moves 250 ms per request, so the replay guard forgets old
    // nonces and the strength recovers, as it would in play.
    std::int64_t now = 1'766'476'800'000;
    std::unique_ptr<ph::server::GameServer> server;
    ph::Bytes key;
    std::string secret;

    Harness() {
        ph::server::ServerSettings s;
        s.port = 0;
        s.serverKey = FuzzServerKey;
        s.accessLog = "";
        s.dataDir = data.Path().string();
        s.tlsCertFile = pki.CertFile().string();
        s.tlsKeyFile = pki.KeyFile().string();
        s.perAddress = {1e9, 1e9};
        s.perAccount = {1e9, 1e9};
        s.levelRewards = {{2, 3, 2, 500, 1}, {1, 1, 1, 30, 1}};
        s.wheel = {{1, 100, 1}, {4, 1, 1}, {2, 10, 1}};
        s.adUnits = {{"com.pairheap.game", "home", "unit-home-1", "native"}};
        auto store = ph::server::SqliteStore::Open(data.Path());
        if (!store) Die(store.Error());
        auto made =
            ph::server::GameServer::Create(s, std::move(store).Value(), [this] { return now; });
        if (!made) Die(made.Error());
        server = std::move(made).Value();
        const std::string hex = FuzzServerKey;
        for (std::size_t i = 0; i < hex.size(); i += 2)
            key.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        const auto answer = server->Handle(
            "/tova/register", Seal(R"({"N1":1,"Cc":"US","Ts":)" + std::to_string(now) + "}"));
        const auto body = nlohmann::json::parse(answer.body, nullptr, false);
        if (answer.status != 200 || !body.contains("Token")) Die("register: " + answer.body);
        const std::string token = body["Token"];
        secret = token.substr(token.find('.') + 1);
    }

    [[noreturn]] static void Die(const std::string& why) {
        std::fprintf(stderr, "server fuzz: %s\n", why.c_str());
        std::abort();
    }

    std::string Seal(const std::string& json) const {
        return ph::Base64Encode(ph::AesGcmSealEnvelope(key, ph::AsBytes(json)).Value());
    }
};

void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

Harness& Server() {
    static Harness harness;
    return harness;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Server();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Harness& h = Server();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    const std::string path(input.substr(0, lineEnd));
    std::string body(lineEnd == std::string_view::npos ? std::string_view()
                                                       : input.substr(lineEnd + 1));
    h.now += 250;
    if (!body.empty() && body.front() == '{') {
        ReplaceAll(body, "$TS", std::to_string(h.now));
        ReplaceAll(body, "$TOKEN", h.secret);
        body = h.Seal(body);
    }
    const auto answer = h.server->Handle(path, std::move(body));
    if (answer.status >= 500 || answer.status < 200) {
        std::fprintf(stderr, "server fuzz: %s answered %d %s\n", path.c_str(), answer.status,
                     answer.body.c_str());
        __builtin_trap();
    }
    if (answer.status != 404 && path != "/ctime" &&
        nlohmann::json::parse(answer.body, nullptr, false).is_discarded())
        __builtin_trap();
    return 0;
}
