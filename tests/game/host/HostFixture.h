// The host bridge on a host that notes every call it gets, with a store of
// its own and the log caught. The recording host stands where the phone's
// activity stands; it answers queries with what the test sets.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/host.h"
#include "engine/store/KeyValueStore.h"
#include "game/data/PersistedStore.h"
#include "game/host/HostBridge.h"
#include "game/util/Dbg.h"

// Records host traffic as text and gives each test a fresh engine, store and log around it. One
// object plays both roles: as the platform it is asked for the activity and returns itself, and as
// the activity it notes each call and answers from its public fields. SetUp installs no platform,
// so a test calls UseRecordingHost itself before it uses the bridge. Replies travel the other way
// through Callback, and the caught log is split into errors and all other lines. TearDown detaches
// the host and the log sink, since both point into the fixture.
class RecordingHost final : public ph::HostPlatform, public ph::HostActivity {
public:
    std::vector<std::string> calls;
    int lookups = 0;
    bool hasActivity = true;
    bool knowsClass = true;
    // One answer serves every yes-or-no query, so a test can't make one kind of advert ready and
    // another not.
    bool answer = true;
    std::string locale = "en_US";

    ph::Result<ph::HostActivity*> GetStaticObject(std::string_view className,
                                                  std::string_view member) override {
        // Counted before the checks, so failed lookups count too.
        ++lookups;
        if (!knowsClass || className != "sdk.SdkActivity" || member != "activity")
            return ph::Fail("no such class");
        // There are three outcomes: an error for an unknown name, a success holding null when
        // there is no activity, and a success holding this object. The cast picks the activity
        // side of the two base classes.
        return hasActivity ? static_cast<ph::HostActivity*>(this) : nullptr;
    }
    ph::Result<void> Call(std::string_view method, std::span<const ph::HostValue> args) override {
        calls.push_back(Describe(method, args));
        return {};
    }
    ph::Result<bool> CallBool(std::string_view method,
                              std::span<const ph::HostValue> args) override {
        // The suffix marks the kind of query, and BridgeTests picks its rows by it.
        calls.push_back(Describe(method, args) + ":bool");
        return answer;
    }
    ph::Result<std::string> CallText(std::string_view method,
                                     std::span<const ph::HostValue> args) override {
        calls.push_back(Describe(method, args) + ":text");
        return locale;
    }

    // "name(\"text\",7i,7L,[1,2])": each argument with its kind.
    static std::string Describe(std::string_view method, std::span<const ph::HostValue> args) {
        // The letter tells the integer widths apart: a 32-bit 7 is written 7i, a 64-bit one 7L.
        // Texts are not escaped, so JSON inside them keeps its bare quotes.
        std::string out = std::string(method) + "(";
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (i) out += ",";
            const ph::HostValue& a = args[i];
            if (const auto* t = std::get_if<std::string>(&a))
                out += "\"" + *t + "\"";
            else if (const auto* i32 = std::get_if<std::int32_t>(&a))
                out += std::to_string(*i32) + "i";
            else if (const auto* i64 = std::get_if<std::int64_t>(&a))
                out += std::to_string(*i64) + "L";
            else {
                // Whatever is left is taken to be the pair; std::get would throw for any other
                // kind added to HostValue.
                const auto& p = std::get<ph::HostLongPair>(a);
                out += "[" + std::to_string(p[0]) + "," + std::to_string(p[1]) + "]";
            }
        }
        return out + ")";
    }
};

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts from launch state, whatever an earlier test left in the engine.
        ph::Engine::Reset();
        ph::Engine::SetFixedFrameStep(1.0 / 60);
        ph::Host::SetPlatform(nullptr);
        ph::Host::SetDefaultPlatform(nullptr);
        // Random numbers in the name keep test processes running side by side out of each other's
        // store.
        std::random_device seed;
        folder = std::filesystem::temp_directory_path() /
                 ("pairheap-host-" + std::to_string(seed()) + std::to_string(seed()));
        auto store = ph::KeyValueStore::Open(folder / "prefs.db");
        // On failure this leaves SetUp before the missing store is used in the next line.
        ASSERT_TRUE(store) << store.Error();
        PersistedStore::UseForTests(std::make_unique<ph::KeyValueStore>(std::move(*store)));
        Dbg::DebugLevel = DEBUGLEVEL::DEBUG;
        // The sink captures `this`, so it must be taken away again before the fixture is
        // destroyed.
        ph::Log::SetSink([this](ph::LogSeverity s, std::string_view line) {
            (s == ph::LogSeverity::Error ? errors : lines).emplace_back(line);
        });
    }
    void TearDown() override {
        ph::Log::SetSink({});
        ph::Host::SetPlatform(nullptr);
        ph::Host::SetDefaultPlatform(nullptr);
        ph::Engine::Reset();
        // The store is let go before its folder is deleted, as some systems refuse to remove an
        // open file. The error code keeps a failed delete from throwing.
        PersistedStore::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void UseRecordingHost() { ph::Host::SetPlatform(&host); }
    // A callback as the host sends it, delivered by the next frame.
    static void Callback(const char* method, const char* arg = "") {
        // Each callback gets a frame to itself, so two in a row are handled in order and never
        // within one frame.
        ph::Host::SendMessage("CrossAndroidObject", method, arg);
        ph::Engine::Frame();
    }
    // True when a log line ends with `text` (lines carry Dbg's time head).
    bool Logged(const std::string& text) const {
        // Only `lines` is searched; an error never matches. The size check comes first because the
        // unsigned subtraction after it would wrap for a line shorter than the text.
        for (const std::string& l : lines)
            if (l.size() >= text.size() &&
                l.compare(l.size() - text.size(), text.size(), text) == 0)
                return true;
        return false;
    }

    RecordingHost host;
    std::filesystem::path folder;
    std::vector<std::string> lines;
    std::vector<std::string> errors;
};
