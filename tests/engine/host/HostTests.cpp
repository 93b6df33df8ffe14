// The host seam: platform choice, activity lookup, and callbacks queued from
// any thread and delivered between frames to named objects and methods.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/host/host.h"

namespace {

// A component that notes every host method it receives, in order.
class Recorder : public ph::HostReceiver {
public:
    std::vector<std::string>* seen = nullptr;
    Recorder() {
        RegisterMethod("OnA",
                       [this](std::string_view a) { seen->push_back("A:" + std::string(a)); });
        RegisterMethod("OnB",
                       [this](std::string_view a) { seen->push_back("B:" + std::string(a)); });
    }
};

class NoActivity final : public ph::HostPlatform {
public:
    ph::Result<ph::HostActivity*> GetStaticObject(std::string_view className,
                                                  std::string_view member) override {
        if (className != "sdk.SdkActivity") return ph::Fail("no class " + std::string(className));
        if (member != "activity") return ph::Fail("no member " + std::string(member));
        return static_cast<ph::HostActivity*>(nullptr);
    }
    void BetweenFrames() override { ph::Host::SendMessage("Bridge", "OnB", "from the platform"); }
};

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ph::Engine::Reset();
        ph::Host::SetPlatform(nullptr);
        ph::Host::SetDefaultPlatform(nullptr);
        ph::Log::SetSink([this](ph::LogSeverity s, std::string_view line) {
            if (s == ph::LogSeverity::Error) errors.emplace_back(line);
        });
        ph::Node* node = ph::Engine::GetScene().CreateNode("Bridge");
        node->AddComponent<Recorder>()->seen = &seen;
    }
    void TearDown() override {
        ph::Log::SetSink({});
        ph::Host::SetPlatform(nullptr);
        ph::Host::SetDefaultPlatform(nullptr);
        ph::Engine::Reset();
    }
    std::vector<std::string> seen;
    std::vector<std::string> errors;
};

TEST_F(HostTest, NoPlatformFindsNoActivityAndSaysNothing) {
    ph::Result<ph::HostActivity*> found = ph::Host::FindActivity("sdk.SdkActivity", "activity");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, nullptr);
    EXPECT_TRUE(errors.empty());
}

TEST_F(HostTest, SetPlatformWinsOverTheDefaultAndLookupFailuresComeBack) {
    NoActivity desktop, phone;
    ph::Host::SetDefaultPlatform(&desktop);
    EXPECT_EQ(ph::Host::Platform(), &desktop);
    ph::Host::SetPlatform(&phone);
    EXPECT_EQ(ph::Host::Platform(), &phone);
    EXPECT_FALSE(ph::Host::FindActivity("sdk.Wrong", "activity"));
    EXPECT_FALSE(ph::Host::FindActivity("sdk.SdkActivity", "nothing"));
    ph::Host::SetPlatform(nullptr);
    EXPECT_EQ(ph::Host::Platform(), &desktop);
}

TEST_F(HostTest, CallbacksWaitForTheNextFrameAndKeepTheirOrder) {
    ph::Host::SendMessage("Bridge", "OnA", "1");
    ph::Host::SendMessage("Bridge", "OnB", "2");
    ph::Host::SendMessage("Bridge", "OnA", "");
    EXPECT_TRUE(seen.empty()) << "nothing is delivered outside a frame";
    ph::Engine::Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"A:1", "B:2", "A:"}));
    EXPECT_EQ(ph::Host::PendingMessages(), 0u);
}

TEST_F(HostTest, CallbacksFromOtherThreadsAllArrive) {
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t)
        senders.emplace_back([t] {
            for (int i = 0; i < 250; ++i) ph::Host::SendMessage("Bridge", "OnA", std::to_string(t));
        });
    for (std::thread& s : senders) s.join();
    ph::Engine::Frame();
    EXPECT_EQ(seen.size(), 1000u);
}

TEST_F(HostTest, ThePlatformRunsBetweenFramesAndWhatItSendsArrivesInTheSameStep) {
    NoActivity platform;
    ph::Host::SetDefaultPlatform(&platform);
    ph::Engine::Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"B:from the platform"}));
}

TEST_F(HostTest, UnknownObjectsAndMethodsAreLoggedAndDropped) {
    ph::Host::SendMessage("Nobody", "OnA", "x");
    ph::Host::SendMessage("Bridge", "OnC", "x");
    ph::Host::SendMessage("Bridge", "OnA", "kept");
    ph::Engine::Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"A:kept"}));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Nobody"), std::string::npos);
    EXPECT_NE(errors[1].find("OnC"), std::string::npos);
}

TEST_F(HostTest, ResetDropsWhatWasQueued) {
    ph::Host::SendMessage("Bridge", "OnA", "stale");
    ph::Engine::Reset();
    EXPECT_EQ(ph::Host::PendingMessages(), 0u);
}

}  // namespace
