// A game server on an ephemeral loopback port with a throw-away CA, a
// temporary data folder, a test key and a clock the test moves, plus a
// client that seals bodies as the game does. The server runs on either
// store: SQLite in the data folder, or a fresh database of the test
// process's PostgreSQL cluster; suites derived from StoreSuite run every
// case on both.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/crypto/crypto.h"
#include "server/GameServer.h"
#include "server/Store.h"
#include "tests/engine/net/TestPki.h"
#include "tests/server/PgCluster.h"

namespace ph::server::test {

enum class StoreKind { Sqlite, Postgres };

inline const char* StoreName(StoreKind kind) {
    return kind == StoreKind::Sqlite ? "Sqlite" : "Postgres";
}
inline std::string StoreParamName(const ::testing::TestParamInfo<StoreKind>& info) {
    return StoreName(info.param);
}
// How GoogleTest prints the parameter (test lists, failures).
inline void PrintTo(StoreKind kind, std::ostream* out) {
    *out << StoreName(kind);
}

// Skips the PostgreSQL run, naming why, when the server is not installed
// (or fails it, with PAIRHEAP_REQUIRE_POSTGRES=1).
inline void NeedPostgres() {
    std::string why;
    if (PgCluster::Available(why)) return;
    if (PgCluster::Required()) GTEST_FAIL() << why;
    GTEST_SKIP() << why;
}

// NeedPostgres for the body of a plain TEST: returns from it when skipped.
#define PH_NEED_POSTGRES()                                                              \
    do {                                                                                \
        NeedPostgres();                                                                 \
        if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) return; \
    } while (0)

// A suite whose cases run once per store.
class StoreSuite : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        if (GetParam() == StoreKind::Postgres) NeedPostgres();
    }
};

#define PH_ON_EVERY_STORE(Suite) \
    INSTANTIATE_TEST_SUITE_P(    \
        Stores, Suite, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), StoreParamName)

inline constexpr const char* TestKeyHex =
    "c0ffee00112233445566778899aabbccddeeff00112233445566778899aabbcc";

inline Bytes TestKey() {
    Bytes key;
    const std::string hex = TestKeyHex;
    for (std::size_t i = 0; i < hex.size(); i += 2)
        key.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return key;
}

// Seals a JSON text into the body envelope under `key`.
inline std::string Seal(const std::string& json, const Bytes& key = TestKey()) {
    return Base64Encode(AesGcmSealEnvelope(key, AsBytes(json)).Value());
}

struct Answer {
    int status = 0;
    nlohmann::json body;
    std::string text;
};

// One HTTPS connection that checks the server against the test CA.
class Client {
public:
    Client(int port, const std::string& caFile) : client_("127.0.0.1", port) {
        client_.set_ca_cert_path(caFile.c_str());
        client_.enable_server_certificate_verification(true);
        client_.set_read_timeout(30, 0);
        client_.set_tcp_nodelay(true);
    }
    Answer Raw(const std::string& path, const std::string& body,
               const char* contentType = "text/plain") {
        Answer a;
        auto res = client_.Post(path.c_str(), body, contentType);
        if (!res) return a;
        a.status = res->status;
        a.text = res->body;
        a.body = nlohmann::json::parse(res->body, nullptr, false);
        return a;
    }
    Answer Sealed(const std::string& path, const nlohmann::ordered_json& fields) {
        return Raw(path, Seal(fields.dump()));
    }

private:
    httplib::SSLClient client_;
};

class ServerFixture {
public:
    // A server on a new database of `kind`, or on `database` when given
    // (a second server process on the same data).
    explicit ServerFixture(StoreKind kind, ServerSettings settings = Defaults(),
                           std::string database = "")
        : settings_(std::move(settings)) {
        settings_.dataDir = data_.Path().string();
        settings_.tlsCertFile = pki_.CertFile().string();
        settings_.tlsKeyFile = pki_.KeyFile().string();
        settings_.database = !database.empty()             ? database
                             : kind == StoreKind::Postgres ? PgCluster::Shared().NewDatabase()
                                                           : "";
        auto store = OpenStore(settings_);
        if (!store) throw std::runtime_error(store.Error());
        auto server =
            GameServer::Create(settings_, std::move(store).Value(), [this] { return now.load(); });
        if (!server) throw std::runtime_error(server.Error());
        server_ = std::move(server).Value();
        if (auto started = server_->Start(); !started) throw std::runtime_error(started.Error());
    }

    // Settings for tests: no rate limit in the way, no access log, a small
    // economy with known numbers.
    static ServerSettings Defaults() {
        ServerSettings s;
        s.port = 0;
        s.serverKey = TestKeyHex;
        s.accessLog = "";
        s.threads = 32;
        s.perAddress = {1e9, 1e9};
        s.perAccount = {1e9, 1e9};
        s.strength = {5, 60000, 1, 2, 3};
        s.levelRewards = {{2, 3, 2, 500, 1}, {1, 1, 1, 30, 1}};  // cash at 2, 5, 8...; coins else
        s.wheel = {{1, 100, 1}, {4, 1, 1}, {2, 10, 1}};
        s.dailySpins = 2;
        s.adUnits = {{"com.pairheap.game", "home", "unit-home-1", "native"}};
        return s;
    }

    Client NewClient() const { return Client(server_->Port(), pki_.CaFile().string()); }
    Store& GetStore() { return server_->GetStore(); }
    std::string Dump() { return GetStore().Dump().Value(); }
    const ServerSettings& Settings() const { return settings_; }
    // The settings' "database": "" for the SQLite default, else a connection text.
    const std::string& Database() const { return settings_.database; }

    // Registers an account; returns the secret the game sends as "Token".
    std::string Register(Client& c, int userType = 1, std::int64_t* id = nullptr) {
        nlohmann::ordered_json f;
        f["N1"] = userType;
        f["Ts"] = now.load();
        f["Cc"] = "US";
        Answer a = c.Sealed("/tova/register", f);
        if (a.status != 200) throw std::runtime_error("register: " + a.text);
        const std::string token = a.body["Token"];
        if (id) *id = std::stoll(token.substr(0, token.find('.')));
        return token.substr(token.find('.') + 1);
    }

    nlohmann::ordered_json Signed(const std::string& secret) const {
        nlohmann::ordered_json f;
        f["Token"] = secret;
        f["Ts"] = now.load();
        return f;
    }

    std::atomic<std::int64_t> now{1'766'476'800'000};  // 2025-12-23 08:00 UTC

private:
    ph::test::TestPki pki_;
    ph::test::TempFolder data_{"ph-server"};
    ServerSettings settings_;
    std::unique_ptr<GameServer> server_;
};

}  // namespace ph::server::test
