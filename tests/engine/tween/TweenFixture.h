// The shared fixture of the tween tests: a fresh engine at 60 frames a
// second, errors collected from the log, and helpers to run frames.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/tween/tween.h"

namespace ph::test {

class TweenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::SetFixedFrameStep(1.0 / 60);
        Log::SetSink([this](LogSeverity severity, std::string_view line) {
            if (severity == LogSeverity::Error) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        Engine::Reset();
        Log::SetSink({});
    }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i) Engine::Frame();
    }
    static int Frame() { return static_cast<int>(Time::FrameCount()); }

    // Writes "f<frame> <what>" to `events`.
    std::function<void()> Note(std::string what) {
        return [this, what] { events.push_back("f" + std::to_string(Frame()) + " " + what); };
    }

    std::vector<std::string> events;
    std::vector<std::string> errors;
};

}  // namespace ph::test
