// ServerSettings: everything the game server is told rather than built with:
// where it listens, its certificate, its data folder, the body-envelope key
// (never compiled in), the economy's numbers and tables, the account-mode
// policy and the rate limits. Read from one JSON settings file; the fields
// below can be overridden by environment variables.
//
//   field           variable                      meaning
//   host            PAIRHEAP_SERVER_HOST          address to listen on
//   port            PAIRHEAP_SERVER_PORT          port (0 = any free one)
//   tlsCertFile     PAIRHEAP_SERVER_TLS_CERT      PEM certificate chain
//   tlsKeyFile      PAIRHEAP_SERVER_TLS_KEY       PEM private key of it
//   dataDir         PAIRHEAP_SERVER_DATA_DIR      folder of the SQLite database
//   database        PAIRHEAP_SERVER_DATABASE      the store (below)
//   serverKey       PAIRHEAP_SERVER_KEY           body-envelope key, 64 hex digits
//   serverKeyFile   PAIRHEAP_SERVER_KEY_FILE      file holding that key instead
//   accessLog       PAIRHEAP_SERVER_ACCESS_LOG    "-" standard output, "" none, or a file
//
// Empty tlsCertFile, tlsKeyFile, serverKeyFile and dataDir mean the
// development files that scripts/devcert makes in the user's state folder
// (StateFolder()/devcert/...) and StateFolder()/server. Relative paths are
// taken relative to the settings file's folder.
//
// "database" picks the store. Empty (the default): the SQLite file
// "pairheap-server.db" in dataDir. A PostgreSQL connection, as a
// "postgresql://" or "postgres://" address or as libpq "key=value ..." text
// (it starts with a bare word and "="): the PostgreSQL store, for more than
// one server process on one economy. Anything else: the path of a SQLite
// file. Keep a PostgreSQL password out of this file: libpq reads it from
// PGPASSWORD or the ~/.pgpass file; when the text holds one anyway, it is
// never logged.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace ph::server {

// What a reward pays, as the client reads the type.
enum class RewardType : std::int32_t { None = 0, Coins = 1, Cash = 2, Strength = 4 };

struct StrengthRules {
    std::int32_t max = 5;
    std::int64_t recoverMilliseconds = 10 * 60 * 1000;  // one point per period
    std::int32_t perGame = 1;
    std::int32_t perVideo = 2;
    std::int32_t dailyVideoRefills = 5;
};

// A level-reward rule: it pays at the server level `first` and then every
// `every` levels (0: only at `first`). The first rule that matches a level
// gives that level's reward; a level no rule matches pays nothing.
struct RewardRule {
    std::int32_t first = 1;
    std::int32_t every = 0;
    std::int32_t type = 0;
    std::int32_t amount = 0;
    std::int32_t multiple = 1;
};

struct WheelSegment {
    std::int32_t type = 0;
    std::int32_t amount = 0;
    std::int32_t multiple = 1;
};

// The ad-unit record answered for an app's slot.
struct AdUnit {
    std::string app;
    std::string slotId;
    std::string unitId;
    std::string format;
};

// A token bucket: `perMinute` sustained, up to `burst` at once.
struct RateLimit {
    double perMinute = 600;
    double burst = 100;
};

struct ServerSettings {
    std::string host = "127.0.0.1";
    int port = 8443;
    std::string tlsCertFile;
    std::string tlsKeyFile;
    std::string dataDir;
    std::string database;
    std::string serverKey;
    std::string serverKeyFile;
    std::string accessLog = "-";

    int threads = 16;
    int keepAliveSeconds = 2;
    // Requests whose "Ts" is further than this from the server clock are refused.
    int tsWindowSeconds = 300;

    StrengthRules strength;
    // Account mode ("N1", 0 = cash mode) by the registration's user type;
    // types not listed get `defaultMode`.
    std::int32_t defaultMode = 0;
    std::map<std::int32_t, std::int32_t> modeByUserType;

    std::vector<RewardRule> levelRewards;
    std::vector<WheelSegment> wheel;
    std::int32_t dailySpins = 3;
    std::vector<AdUnit> adUnits;

    RateLimit perAddress{600, 100};
    RateLimit perAccount{240, 60};

    // Reads and checks the settings file, then applies the environment.
    static Result<ServerSettings> Load(const std::string& path);
    // Parses settings text; `fileName` and `baseDir` serve messages and relative paths.
    static Result<ServerSettings> Parse(std::string_view jsonText, const std::string& fileName,
                                        const std::string& baseDir);
    // PAIRHEAP_SERVER_SETTINGS, else "config/server.json".
    static std::string DefaultPath();
    // $XDG_STATE_HOME/pairheap, else $HOME/.local/state/pairheap.
    static std::string StateFolder();

    // Whether `database` names a PostgreSQL connection rather than a SQLite file.
    static bool IsPostgres(std::string_view database);
    // The SQLite file the settings name: `database`, else the default file in dataDir.
    std::string SqliteFile() const;

    // Fills the empty paths with the development defaults (see above).
    void ApplyDefaults();
    // The key as 64 hexadecimal digits from serverKey or serverKeyFile (blanks
    // dropped), or why there is none. The text is never logged.
    Result<std::string> KeyHex() const;
};

}  // namespace ph::server
