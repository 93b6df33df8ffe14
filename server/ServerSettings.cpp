/*
 * Turns the settings text into a checked ServerSettings in layers: the struct's own defaults, then
 * the members of the JSON object, then the environment, then the range checks, which so cover
 * values from every layer. Load reads the file and hands its text and folder to Parse; a fault in
 * either comes back as a failure that names the file. Neither of them fills empty paths, so
 * ApplyDefaults has to run on the result before KeyHex or SqliteFile can rely on the development
 * defaults.
 */
#include "server/ServerSettings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace ph::server {

namespace {

using Json = nlohmann::json;

// `ok` tells whether the file opened, which the text alone cannot: an unreadable file and an empty
// one both give empty text.
std::string ReadFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream text;
    if (ok) text << in.rdbuf();
    return text.str();
}

// Empty text and "-" pass through because they carry meanings of their own (use the default,
// standard output). "../keys/a.pem" with the base "/srv/conf" becomes "/srv/keys/a.pem"; the path
// need not exist, since the normalising works on the text alone.
std::string Absolute(const std::string& path, const std::string& baseDir) {
    if (path.empty() || path == "-" || std::filesystem::path(path).is_absolute()) return path;
    return (std::filesystem::path(baseDir) / path).lexically_normal().string();
}

// Reads the members of one object of the file, naming the place of a fault.
class Fields {
public:
    // Keeps a reference to `object`, so the parsed document must outlive this reader and the
    // pointers Child returns.
    Fields(const Json& object, std::string where) : object_(object), where_(std::move(where)) {}

    // An absent member leaves `out` as it was, which is how the struct's defaults survive. After a
    // first error nothing more is read, so the message stays that of the earliest fault.
    template <typename T>
    void Number(const char* name, T& out) {
        auto it = object_.find(name);
        if (it == object_.end() || !error_.empty()) return;
        if (!it->is_number()) return Wrong(name, "a number");
        if constexpr (std::is_integral_v<T>) {
            // A whole-number field refuses 3.0 as well as 3.5, because the JSON library stores
            // both as floating point; a double field takes either kind.
            if (!it->is_number_integer()) return Wrong(name, "a whole number");
            out = it->get<T>();
        } else {
            out = it->get<T>();
        }
    }
    void Text(const char* name, std::string& out) {
        auto it = object_.find(name);
        if (it == object_.end() || !error_.empty()) return;
        if (!it->is_string()) return Wrong(name, "a text");
        out = it->get<std::string>();
    }
    // A null result means absent, of the wrong kind, or skipped after an earlier error; callers
    // just pass over the section, and Error() tells the cases apart.
    const Json* Child(const char* name, bool array) {
        auto it = object_.find(name);
        if (it == object_.end() || !error_.empty()) return nullptr;
        if (array ? !it->is_array() : !it->is_object()) {
            Wrong(name, array ? "a list" : "an object");
            return nullptr;
        }
        return &*it;
    }
    std::string Where(const char* name) const { return where_ + "." + name; }
    // Keeps the first message only. An empty one changes nothing, so a nested reader's Error() can
    // be passed up without asking whether it failed.
    void Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
    }
    const std::string& Error() const { return error_; }

private:
    // Overwrites without a test, so callers check that error_ is empty first.
    void Wrong(const char* name, const char* wanted) {
        error_ = "'" + where_ + "." + name + "' must be " + wanted;
    }
    const Json& object_;
    std::string where_;
    std::string error_;
};

}  // namespace

Result<ServerSettings> ServerSettings::Parse(std::string_view jsonText, const std::string& fileName,
                                             const std::string& baseDir) {
    // With exceptions switched off, malformed text yields a discarded value, tested below, instead
    // of a throw.
    Json doc = Json::parse(jsonText, nullptr, false);
    const std::string head = "server settings '" + fileName + "': ";
    if (doc.is_discarded() || !doc.is_object()) return ph::Fail(head + "not a JSON object");

    ServerSettings s;
    Fields f(doc, "settings");
    f.Text("host", s.host);
    f.Number("port", s.port);
    f.Text("tlsCertFile", s.tlsCertFile);
    f.Text("tlsKeyFile", s.tlsKeyFile);
    f.Text("dataDir", s.dataDir);
    f.Text("database", s.database);
    f.Text("serverKey", s.serverKey);
    f.Text("serverKeyFile", s.serverKeyFile);
    f.Text("accessLog", s.accessLog);
    f.Number("threads", s.threads);
    f.Number("keepAliveSeconds", s.keepAliveSeconds);
    f.Number("tsWindowSeconds", s.tsWindowSeconds);
    f.Number("defaultMode", s.defaultMode);
    f.Number("dailySpins", s.dailySpins);

    if (const Json* strength = f.Child("strength", false)) {
        // The nested reader carries the full place, so a bad "max" is reported as
        // 'settings.strength.max'.
        Fields g(*strength, f.Where("strength"));
        g.Number("max", s.strength.max);
        g.Number("recoverMilliseconds", s.strength.recoverMilliseconds);
        g.Number("perGame", s.strength.perGame);
        g.Number("perVideo", s.strength.perVideo);
        g.Number("dailyVideoRefills", s.strength.dailyVideoRefills);
        f.Fail(g.Error());
    }
    if (const Json* modes = f.Child("modeByUserType", false)) {
        for (auto it = modes->begin(); it != modes->end(); ++it) {
            char* end = nullptr;
            const long type = std::strtol(it.key().c_str(), &end, 10);
            // The key must be used up entirely: "12x" stops at the x and is refused. The empty key
            // needs its own test, since there the end pointer also rests on the terminator.
            if (it.key().empty() || *end != '\0' || !it->is_number_integer()) {
                f.Fail("'settings.modeByUserType' maps user types (whole numbers) to modes");
                break;
            }
            s.modeByUserType[static_cast<std::int32_t>(type)] = it->get<std::int32_t>();
        }
    }
    for (const char* limit : {"perAddress", "perAccount"}) {
        if (const Json* r = f.Child(limit, false)) {
            Fields g(*r, f.Where(limit));
            // Compared as a string_view because == on two char pointers would compare addresses,
            // not text.
            RateLimit& out = std::string_view(limit) == "perAddress" ? s.perAddress : s.perAccount;
            g.Number("perMinute", out.perMinute);
            g.Number("burst", out.burst);
            f.Fail(g.Error());
        }
    }
    if (const Json* rules = f.Child("levelRewards", true)) {
        for (std::size_t i = 0; i < rules->size(); ++i) {
            if (!(*rules)[i].is_object()) {
                f.Fail("'settings.levelRewards' holds objects");
                break;
            }
            Fields g((*rules)[i], f.Where("levelRewards") + "[" + std::to_string(i) + "]");
            RewardRule rule;
            g.Number("first", rule.first);
            g.Number("every", rule.every);
            g.Number("type", rule.type);
            g.Number("amount", rule.amount);
            g.Number("multiple", rule.multiple);
            // Omitted members pass, as the defaults 1, 0 and 0 meet these bounds. A wrong kind
            // found above keeps its own message, since Fail does not replace it.
            if (rule.first < 1 || rule.every < 0 || rule.amount < 0)
                g.Fail(g.Where("first") + ": first >= 1, every >= 0 and amount >= 0 are needed");
            f.Fail(g.Error());
            // Rules keep the order of the file, which matters because the first matching rule
            // decides a level's reward. A faulty rule is added too, but the error test after the
            // sections discards the whole result.
            s.levelRewards.push_back(rule);
        }
    }
    if (const Json* segments = f.Child("wheel", true)) {
        for (std::size_t i = 0; i < segments->size(); ++i) {
            if (!(*segments)[i].is_object()) {
                f.Fail("'settings.wheel' holds objects");
                break;
            }
            Fields g((*segments)[i], f.Where("wheel") + "[" + std::to_string(i) + "]");
            WheelSegment segment;
            g.Number("type", segment.type);
            g.Number("amount", segment.amount);
            g.Number("multiple", segment.multiple);
            f.Fail(g.Error());
            s.wheel.push_back(segment);
        }
    }
    if (const Json* units = f.Child("adUnits", true)) {
        for (std::size_t i = 0; i < units->size(); ++i) {
            if (!(*units)[i].is_object()) {
                f.Fail("'settings.adUnits' holds objects");
                break;
            }
            Fields g((*units)[i], f.Where("adUnits") + "[" + std::to_string(i) + "]");
            AdUnit unit;
            g.Text("app", unit.app);
            g.Text("slotId", unit.slotId);
            g.Text("unitId", unit.unitId);
            g.Text("format", unit.format);
            f.Fail(g.Error());
            s.adUnits.push_back(unit);
        }
    }
    // The one exit for faults gathered in any section; it comes before the environment, so a
    // variable cannot rescue a field of the wrong kind in the file.
    if (!f.Error().empty()) return ph::Fail(head + f.Error());

    struct Env {
        const char* name;
        std::string* text;
        bool isPath;
    };
    // Whether "database" is a path is decided here from the file's value, before any override;
    // connection text must not be joined to a folder.
    const Env env[] = {
        {"PAIRHEAP_SERVER_HOST", &s.host, false},
        {"PAIRHEAP_SERVER_TLS_CERT", &s.tlsCertFile, true},
        {"PAIRHEAP_SERVER_TLS_KEY", &s.tlsKeyFile, true},
        {"PAIRHEAP_SERVER_DATA_DIR", &s.dataDir, true},
        {"PAIRHEAP_SERVER_KEY", &s.serverKey, false},
        {"PAIRHEAP_SERVER_KEY_FILE", &s.serverKeyFile, true},
        {"PAIRHEAP_SERVER_ACCESS_LOG", &s.accessLog, true},
        {"PAIRHEAP_SERVER_DATABASE", &s.database, !IsPostgres(s.database)},
    };
    for (const Env& e : env) {
        // A variable's value is taken as it stands: "data" in the file under /etc/game becomes
        // /etc/game/data, while "data" in the variable stays relative to the working directory. A
        // variable set to empty text still replaces the field.
        if (const char* value = std::getenv(e.name)) {
            *e.text = value;
        } else if (e.isPath) {
            *e.text = Absolute(*e.text, baseDir);
        }
    }
    if (const char* port = std::getenv("PAIRHEAP_SERVER_PORT")) {
        char* end = nullptr;
        const long p = std::strtol(port, &end, 10);
        // Unlike the text variables, an empty port variable is an error and does not count as
        // unset.
        if (*port == '\0' || *end != '\0')
            return ph::Fail(head + "PAIRHEAP_SERVER_PORT is not a number");
        s.port = static_cast<int>(p);
    }

    if (s.port < 0 || s.port > 65535) return ph::Fail(head + "'port' must be 0 to 65535");
    if (s.threads < 1 || s.threads > 1024) return ph::Fail(head + "'threads' must be 1 to 1024");
    if (s.tsWindowSeconds < 1) return ph::Fail(head + "'tsWindowSeconds' must be at least 1");
    if (s.strength.max < 1 || s.strength.recoverMilliseconds < 1 || s.strength.perGame < 0 ||
        s.strength.perVideo < 0 || s.strength.dailyVideoRefills < 0)
        return ph::Fail(head + "'strength' needs max >= 1, recoverMilliseconds >= 1, others >= 0");
    // RateLimiter::Allow needs one whole token per request, so a burst below 1 would refuse
    // everything, and a rate of 0 would never refill a spent bucket.
    if (s.perAddress.perMinute <= 0 || s.perAddress.burst < 1 || s.perAccount.perMinute <= 0 ||
        s.perAccount.burst < 1)
        return ph::Fail(head + "rate limits need perMinute > 0 and burst >= 1");
    return s;
}

Result<ServerSettings> ServerSettings::Load(const std::string& path) {
    bool ok = false;
    const std::string text = ReadFile(path, ok);
    if (!ok) return ph::Fail("server settings '" + path + "': cannot be read");
    // Made absolute first, so that a bare file name still has a parent folder: "server.json" read
    // from /srv gives the base /srv.
    return Parse(text, path, std::filesystem::absolute(path).parent_path().string());
}

// For text without an address prefix, what stands before the first "=" decides. "host=db dbname=x"
// is a connection, because "host" is a bare word; "./a=b.db" is a file, because of the dot and
// slash. A file named "a=b.db" therefore needs a folder in front of it.
bool ServerSettings::IsPostgres(std::string_view database) {
    if (database.starts_with("postgresql://") || database.starts_with("postgres://")) return true;
    const std::size_t start = database.find_first_not_of(" \t");
    const std::size_t equals = database.find('=');
    if (start == std::string_view::npos || equals == std::string_view::npos || equals == start)
        return false;
    for (char c : database.substr(start, equals - start)) {
        const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '_' || c == ' ' || c == '\t';
        if (!word) return false;
    }
    return true;
}

// Meaningful only when IsPostgres is false for `database`, since the text is returned unexamined.
std::string ServerSettings::SqliteFile() const {
    if (!database.empty()) return database;
    return (std::filesystem::path(dataDir) / "pairheap-server.db").string();
}

// A variable that is set but empty counts as unset.
std::string ServerSettings::DefaultPath() {
    if (const char* p = std::getenv("PAIRHEAP_SERVER_SETTINGS"); p && *p) return p;
    return "config/server.json";
}

std::string ServerSettings::StateFolder() {
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state)
        return (std::filesystem::path(state) / "pairheap").string();
    // Without HOME the state folder falls under the working directory, so it then depends on where
    // the process was started.
    const char* home = std::getenv("HOME");
    return (std::filesystem::path(home ? home : ".") / ".local" / "state" / "pairheap").string();
}

void ServerSettings::ApplyDefaults() {
    const std::filesystem::path state = StateFolder();
    if (tlsCertFile.empty()) tlsCertFile = (state / "devcert" / "server.crt").string();
    if (tlsKeyFile.empty()) tlsKeyFile = (state / "devcert" / "server.key").string();
    // The key file is filled in only when neither source of the key is given; a key set directly
    // leaves serverKeyFile empty.
    if (serverKey.empty() && serverKeyFile.empty())
        serverKeyFile = (state / "devcert" / "envelope.key").string();
    if (dataDir.empty()) dataDir = (state / "server").string();
}

// serverKey wins and the file is then not opened, even if serverKey holds nothing but blanks,
// which ends in the failure below. The messages name the file or the expected form, not the text
// that was read.
Result<std::string> ServerSettings::KeyHex() const {
    std::string hex = serverKey;
    if (hex.empty() && !serverKeyFile.empty()) {
        bool ok = false;
        hex = ReadFile(serverKeyFile, ok);
        if (!ok) return ph::Fail("the server key file '" + serverKeyFile + "' cannot be read");
    }
    std::string digits;
    // Dropping blanks lets a key file end in a newline or hold its digits in groups. The 64 digits
    // left stand for 32 bytes, the key size of AES-256.
    for (char c : hex)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') digits += c;
    if (digits.size() != 64 ||
        digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return ph::Fail(
            "the server key must be 64 hexadecimal digits (serverKey or serverKeyFile)");
    return digits;
}

}  // namespace ph::server
