/*
 * Turns JSON answer text into plain records, or into one failure text naming the record and the
 * member. The public reads share the Read template: it parses the text into an object, lays a
 * Reader over it and lets a fill function pull members by name into a fresh record. The Reader
 * keeps the first error it meets and skips the reads after it, so fill functions need no checks of
 * their own. Read looks at that error once, at the end, and hands the record out only when there
 * is none.
 */
#include "game/net/HttpInfo.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Reads members of one JSON object into a record, stopping at the first
// member of the wrong kind.
class Reader {
public:
    // Keeps a reference to `object`, not a copy, so the parsed document must outlive the reader.
    Reader(const Json& object, std::string record) : object_(object), record_(std::move(record)) {}

    // Gathers the value as a double, which holds any 32-bit integer exactly, so the last range
    // check serves all number kinds. 5.0 reads as 5, while 5.5 and 2147483648 are refused. `out`
    // is written only at the end and keeps its default on failure.
    void Int(const char* name, std::int32_t& out) {
        const Json* v = Find(name);
        if (!v) return;
        constexpr double Low = std::numeric_limits<std::int32_t>::min();
        constexpr double High = std::numeric_limits<std::int32_t>::max();
        double d = 0;
        // The library also counts unsigned numbers as integers, so this test has to come before
        // is_number_integer.
        if (v->is_number_unsigned()) {
            if (v->get<std::uint64_t>() > static_cast<std::uint64_t>(High))
                return Wrong(name, "a 32-bit integer");
            d = static_cast<double>(v->get<std::uint64_t>());
        } else if (v->is_number_integer()) {
            d = static_cast<double>(v->get<std::int64_t>());
        } else if (v->is_number_float()) {
            d = v->get<double>();
            // A whole number written with a fraction part ("5.0") still reads.
            if (d != std::trunc(d)) return Wrong(name, "a whole number");
        } else {
            return Wrong(name, "a whole number");
        }
        // Catches what the unsigned check does not see, such as -2147483649 or a 3e9 read as a
        // floating-point number.
        if (d < Low || d > High) return Wrong(name, "a 32-bit integer");
        out = static_cast<std::int32_t>(d);
    }
    void Bool(const char* name, bool& out) {
        const Json* v = Find(name);
        if (!v) return;
        if (!v->is_boolean()) return Wrong(name, "true or false");
        out = v->get<bool>();
    }
    void Text(const char* name, std::string& out) {
        const Json* v = Find(name);
        if (!v) return;
        if (!v->is_string()) return Wrong(name, "a text");
        out = v->get<std::string>();
    }
    void Reward(const char* name, PassRewardInfo& out);

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

private:
    // Null means "leave the default" to the callers, whether an error is already kept, the member
    // is missing or it is a JSON null. Otherwise the pointer leads into the document.
    const Json* Find(const char* name) const {
        if (!error_.empty()) return nullptr;
        auto it = object_.find(name);
        if (it == object_.end() || it->is_null()) return nullptr;
        return &*it;
    }
    // The text doubles as the failure flag, since Ok() tests it for emptiness.
    void Wrong(const char* name, const char* wanted) {
        error_ = record_ + ": member \"" + name + "\" is not " + wanted;
    }

    const Json& object_;
    std::string record_;
    std::string error_;
};

void ReadReward(Reader& r, PassRewardInfo& out) {
    r.Int("Id", out.Id);
    r.Int("This", out.This);
    r.Int("Type", out.Type);
    r.Int("Amount", out.Amount);
    r.Int("Multiple", out.Multiple);
    r.Bool("Need", out.Need);
    r.Int("Next", out.Next);
}

// Reads into a local record with a reader of its own, so `out` changes only when the whole nested
// object is good. The longer record name gives errors such as: LoginInfo.LvRwd: member "Id" is not
// a whole number.
void Reader::Reward(const char* name, PassRewardInfo& out) {
    const Json* v = Find(name);
    if (!v) return;
    if (!v->is_object()) return Wrong(name, "an object");
    Reader inner(*v, record_ + "." + name);
    PassRewardInfo reward;
    ReadReward(inner, reward);
    if (!inner.Ok()) {
        error_ = inner.Error();
        return;
    }
    out = reward;
}

ph::Result<Json> ParseObject(std::string_view text, const char* record) {
    // With exceptions switched off, a syntax error comes back as a discarded value instead of
    // being thrown.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) return ph::Fail(std::string(record) + ": the answer is not JSON");
    if (!doc.is_object()) return ph::Fail(std::string(record) + ": the answer is not an object");
    return doc;
}

void ReadLogin(Reader& r, HttpInfo::LoginInfo& info) {
    r.Int("Level", info.Level);
    r.Int("Usd", info.Usd);
    r.Int("Strength", info.Strength);
    r.Int("Strength_", info.Strength_);
    r.Int("Milliseconds", info.Milliseconds);
    r.Int("Milliseconds_", info.Milliseconds_);
    r.Int("DailyADStrength", info.DailyADStrength);
    r.Int("AdvStrength", info.AdvStrength);
    r.Int("GCount", info.GCount);
    r.Int("Dayth", info.Dayth);
    r.Int("Days", info.Days);
    r.Reward("LvRwd", info.LvRwd);
    r.Int("N1", info.N1);
    r.Text("NowTime", info.NowTime);
    r.Int("SId", info.SId);
    r.Int("SThis", info.SThis);
    r.Int("SAmount", info.SAmount);
    r.Int("SType", info.SType);
    r.Int("SMultiple", info.SMultiple);
    r.Int("SIndex", info.SIndex);
}

// `Record` appears in no parameter, so callers must name it; `Fill` is deduced.
template <typename Record, typename Fill>
ph::Result<Record> Read(std::string_view json, const char* name, Fill fill) {
    auto doc = ParseObject(json, name);
    if (!doc) return ph::Fail(doc.Error());
    Reader r(*doc, name);
    Record record;
    fill(r, record);
    if (!r.Ok()) return ph::Fail(r.Error());
    return record;
}

}  // namespace

ph::Result<HttpInfo::LoginInfo> HttpInfo::ReadLoginInfo(std::string_view json) {
    return Read<LoginInfo>(json, "LoginInfo", ReadLogin);
}

ph::Result<HttpInfo::RegisterInfo> HttpInfo::ReadRegisterInfo(std::string_view json) {
    // RegisterInfo derives from LoginInfo, so the sign-in fill serves its base part. A missing
    // Token leaves "" and the read still succeeds.
    return Read<RegisterInfo>(json, "RegisterInfo", [](Reader& r, RegisterInfo& info) {
        ReadLogin(r, info);
        r.Text("Token", info.Token);
    });
}

ph::Result<PassRewardInfo> HttpInfo::ReadPassRewardInfo(std::string_view json) {
    return Read<PassRewardInfo>(json, "PassRewardInfo", ReadReward);
}

ph::Result<HttpInfo::CostStrengthInfo> HttpInfo::ReadCostStrengthInfo(std::string_view json) {
    return Read<CostStrengthInfo>(json, "CostStrengthInfo", [](Reader& r, CostStrengthInfo& info) {
        r.Int("Strength", info.Strength);
        r.Int("Seconds", info.Seconds);
    });
}

ph::Result<HttpInfo::StrengthInfo> HttpInfo::ReadStrengthInfo(std::string_view json) {
    return Read<StrengthInfo>(json, "StrengthInfo", [](Reader& r, StrengthInfo& info) {
        r.Int("Strength", info.Strength);
        r.Int("Seconds", info.Seconds);
        r.Int("DailyADStrength", info.DailyADStrength);
    });
}
