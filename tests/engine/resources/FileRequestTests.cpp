// Data-folder file requests: they complete on a frame after the one that
// started them, carry the file's bytes or a reason, and accept the address
// forms the game builds.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/resources/resources.h"
#include "tests/engine/resources/TempFolder.h"

namespace ph {
namespace {

using ph::testing::TempFolder;

class FileRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::SetFixedFrameStep(1.0 / 60);
        file = folder.Write("data/ui", "bundle bytes");
    }
    void TearDown() override { Engine::Reset(); }

    // A component that starts a request from its Update, as game code does.
    class Starter : public Component {
    public:
        std::string address;
        std::shared_ptr<FileRequest> request;
        bool doneInStartingFrame = false;

    protected:
        // Starts a single request. The guard does more than save work: replacing the request in
        // each frame would drop the earlier handle, and a dropped request never completes.
        void Update() override {
            if (request) return;
            request = FileRequest::Start(address);
            doneInStartingFrame = request->IsDone();
        }
    };

    TempFolder folder;
    std::filesystem::path file;
};

TEST_F(FileRequestTest, CompletesOnALaterFrameNotTheOneThatStartedIt) {
    auto* starter = Engine::GetScene().CreateNode("Loader")->AddComponent<Starter>();
    starter->address = "file:///" + file.string();
    Engine::Frame();
    ASSERT_NE(starter->request, nullptr);
    EXPECT_FALSE(starter->doneInStartingFrame);
    EXPECT_FALSE(starter->request->IsDone());  // still not after the frame's later steps
    Engine::Frame();
    ASSERT_TRUE(starter->request->IsDone());
    EXPECT_EQ(starter->request->Error(), "");
    EXPECT_EQ(std::string(starter->request->Bytes().begin(), starter->request->Bytes().end()),
              "bundle bytes");
}

// Starts a request in the input step, which runs before the step that
// delivers completions in the same frame.
class InputStepStarter : public FrameSystem {
public:
    std::string address;
    std::shared_ptr<FileRequest> request;
    // Acts in the input phase alone. An empty address keeps the system idle, and the null check
    // holds it to one request until Reset.
    void Step(FramePhase phase) override {
        if (phase == FramePhase::Input && !address.empty() && !request)
            request = FileRequest::Start(address);
    }
    // Clearing both leaves the system idle, so it starts nothing in frames after a reset.
    void Reset() override {
        address.clear();
        request.reset();
    }
};

TEST_F(FileRequestTest, RequestStartedEarlierInTheFrameStillWaitsForTheNext) {
    // Static because Install takes a reference and the engine steps the object later; TearDown
    // still calls Engine::Reset after the locals of the test body are gone.
    static InputStepStarter starter;
    Engine::Install(starter);
    starter.address = file.string();
    Engine::Frame();
    ASSERT_NE(starter.request, nullptr);
    EXPECT_FALSE(starter.request->IsDone());
    Engine::Frame();
    EXPECT_TRUE(starter.request->IsDone());
}

TEST_F(FileRequestTest, CompletionStartingAnotherRequestWaitsForTheNextFrame) {
    // Started outside a frame, the first request completes in frame 1. Its callback starts the
    // second, which must wait for frame 2 and not join the delivery already under way. The
    // variable second lives outside the callback because a handle local to it would be dropped at
    // once, cancelling the request. The third frame shows that neither callback runs again.
    std::vector<std::int64_t> completedIn;
    std::shared_ptr<FileRequest> second;
    auto first = FileRequest::Start(file.string(), [&](FileRequest& done) {
        completedIn.push_back(Time::FrameCount());
        EXPECT_TRUE(done.IsDone());
        second = FileRequest::Start(
            file.string(), [&](FileRequest&) { completedIn.push_back(Time::FrameCount()); });
    });
    EXPECT_FALSE(first->IsDone());
    for (int i = 0; i < 3; ++i) Engine::Frame();
    EXPECT_EQ(completedIn, (std::vector<std::int64_t>{1, 2}));
}

TEST_F(FileRequestTest, FailuresCarryAReason) {
    struct Case {
        std::string address;
        const char* error;
    };
    const Case cases[] = {
        {"file:///" + (folder.Path() / "data/none").string(), "not found"},
        {"file:///" + (folder.Path() / "data").string(), "is a folder"},
        {"http://example.invalid/ui", "only file addresses"},
        {"jar:file:///base.apk!/assets/ui", "only file addresses"},
        {"file://otherhost/data/ui", "another machine"},
        {"file://", "names no file"},
        {"", "empty"},
    };
    // Start does not report a bad address itself: it hands back a request that carries the error
    // once done. The vector keeps the handles alive until then, and its order matches cases.
    std::vector<std::shared_ptr<FileRequest>> requests;
    for (const Case& c : cases) requests.push_back(FileRequest::Start(c.address));
    Engine::Frame();
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(cases[i].address);
        ASSERT_TRUE(requests[i]->IsDone());
        EXPECT_NE(requests[i]->Error().find(cases[i].error), std::string::npos)
            << requests[i]->Error();
        EXPECT_TRUE(requests[i]->Bytes().empty());
    }
}

TEST_F(FileRequestTest, AcceptsTheAddressFormsTheGameBuilds) {
    const std::string path = file.string();  // absolute, so it starts with "/"
    for (const std::string& address :
         {path, "file://" + path, "file:///" + path.substr(1), "file:////" + path.substr(1),
          "FILE://" + path, "file://localhost" + path}) {
        SCOPED_TRACE(address);
        auto mapped = FileRequest::PathOf(address);
        ASSERT_TRUE(mapped) << mapped.Error();
        EXPECT_EQ(mapped->lexically_normal(), file.lexically_normal());
    }
}

TEST_F(FileRequestTest, DroppedOrResetRequestsNeverComplete) {
    bool called = false;
    // The result is discarded, so the caller holds no handle, and that alone cancels the request.
    FileRequest::Start(file.string(),
                       [&](FileRequest&) { called = true; });  // handle dropped at once
    Engine::Frame();
    EXPECT_FALSE(called);

    auto pending = FileRequest::Start(file.string(), [&](FileRequest&) { called = true; });
    // Reset finishes a pending request with an error, so its holder does not wait for ever, but
    // the callback runs neither then nor in a later frame.
    Engine::Reset();
    EXPECT_TRUE(pending->IsDone());
    EXPECT_NE(pending->Error().find("reset"), std::string::npos);
    Engine::Frame();
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace ph
