/*
 * Checks how HttpTask turns its fields into a request and reports the outcome, against a TLS
 * server on the same machine that records each body it receives. A task collects fields, Send
 * starts a routine on the runner component, and the callback comes while the test drives engine
 * frames. The runner, the key and the CA file are shared by all tasks, so the fixture sets them
 * before each test. Tests for failures replace the server with one that stays silent, or take the
 * runner away.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/core.h"
#include "engine/crypto/crypto.h"
#include "engine/net/net.h"
#include "engine/routine/routine.h"
#include "game/net/HttpTask.h"
#include "game/net/HttpUtils.h"
#include "tests/engine/net/TestPki.h"
#include "tests/engine/net/TlsTestServer.h"

namespace {

using ::testing::IsEmpty;

constexpr const char* TestKey = "8f1e2d3c4b5a69780011223344556677ffeeddccbbaa99887766554433221100";

class Runner : public ph::Component {};

class HttpTaskTest : public ::testing::Test {
protected:
    // One set of test certificates serves the whole suite, while the server and the engine state
    // are made anew for each test.
    static void SetUpTestSuite() { pki_ = new ph::test::TestPki(); }
    static void TearDownTestSuite() {
        delete pki_;
        pki_ = nullptr;
    }

    void SetUp() override {
        ph::Engine::Reset();
        ph::Engine::SetFixedFrameStep(1.0 / 60);
        HttpUtils::SetKey(TestKey);
        server_ = std::make_unique<ph::test::TlsTestServer>(*pki_);
        // The handler runs on a thread of the server, so what it records is guarded by mutex_. The
        // inner block releases the lock before the answer is written. A test that wants another
        // status sets status_ before it sends.
        server_->Post("/tova/login", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                bodies_.push_back(req.body);
                contentLengths_.push_back(req.get_header_value("Content-Length"));
            }
            res.status = status_;
            res.set_content(R"({"Level":3})", "application/json");
        });
        server_->Start();
        ph::HttpClient::SetCaFile(pki_->CaFile().string());
        runnerNode_ = ph::Engine::GetScene().CreateNode("NetManager");
        runner_ = runnerNode_->AddComponent<Runner>();
        HttpTask::SetRunner(runner_);
    }

    void TearDown() override {
        HttpTask::SetRunner(nullptr);
        ph::Engine::Reset();
        server_.reset();
    }

    std::string Url() const { return server_->BaseUrl() + "/tova/login"; }

    // Nothing completes unless frames run, so waiting means driving the engine. The 20-second
    // limit turns a lost callback into a failure instead of a hang. ASSERT_TRUE leaves only this
    // function, and the calling test goes on with its next line.
    static void RunUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            ph::Engine::Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done());
    }

    // Returns a copy made under the lock, so a test can compare it without holding the mutex.
    std::vector<std::string> Bodies() {
        std::lock_guard lock(mutex_);
        return bodies_;
    }

    static ph::test::TestPki* pki_;
    std::unique_ptr<ph::test::TlsTestServer> server_;
    ph::Node* runnerNode_ = nullptr;
    Runner* runner_ = nullptr;
    std::mutex mutex_;
    std::vector<std::string> bodies_;
    std::vector<std::string> contentLengths_;
    int status_ = 200;
};

ph::test::TestPki* HttpTaskTest::pki_ = nullptr;

TEST_F(HttpTaskTest, FieldsGoOutInTheOrderAddedAsOneJsonObject) {
    HttpTask task(Url(), nullptr, false);
    task.AddField("Token", "secret");
    task.AddField("Ts", std::int64_t{1766476800123});
    task.AddField("N1", std::int32_t{1});
    task.AddField("Cc", std::string("KR"));
    task.AddField("AccountCom", "");
    // Fields keep the order in which they were added, and the empty AccountCom stays in as "" and
    // is not dropped.
    const std::string expected =
        R"({"Token":"secret","Ts":1766476800123,"N1":1,"Cc":"KR","AccountCom":""})";
    EXPECT_EQ(task.FieldsJson(), expected);
    EXPECT_EQ(task.BodyText(), expected);
    // A name can be added only once: a second "Ts" throws and does not overwrite the first value.
    EXPECT_THROW(task.AddField("Ts", std::int64_t{2}), ph::Error);

    int calls = 0;
    HttpTask sent(
        Url(), [&](HttpTask&) { ++calls; }, false);
    sent.AddField("Token", "secret");
    sent.AddField("Ts", std::int64_t{1766476800123});
    sent.Send();
    RunUntil([&] { return calls == 1; });
    EXPECT_THAT(Bodies(), ::testing::ElementsAre(R"({"Token":"secret","Ts":1766476800123})"));
}

TEST_F(HttpTaskTest, AnEncipheredTaskSendsTheEnvelopeOfItsJson) {
    std::string answer;
    // -1 stands for "not called yet"; 0 would not do, because that is the status a failed exchange
    // reports.
    std::int64_t status = -1;
    HttpTask task(
        Url(),
        [&](HttpTask& t) {
            status = t.StatusCode();
            answer = t.DataAsText();
        },
        true);
    task.AddField("Token", "abc");
    task.AddField("Ts", std::int64_t{0});
    task.Send();
    RunUntil([&] { return status != -1; });

    EXPECT_EQ(status, 200);
    EXPECT_EQ(answer, R"({"Level":3})");
    const auto bodies = Bodies();
    ASSERT_EQ(bodies.size(), 1u);
    auto envelope = ph::Base64Decode(bodies[0]);
    ASSERT_TRUE(envelope.Ok());
    // Opens the body with the crypto functions directly and not with HttpUtils::Decrypt, so a
    // mistake shared by both directions of HttpUtils cannot hide.
    auto plain = ph::AesGcmOpenEnvelope(HttpUtils::KeyBytes(), *envelope);
    ASSERT_TRUE(plain.Ok());
    EXPECT_EQ(ph::AsText(*plain), R"({"Token":"abc","Ts":0})");
}

TEST_F(HttpTaskTest, ATaskWithNoFieldsSendsNoBodyEvenWhenEnciphered) {
    int calls = 0;
    // Each task object is gone at the end of its turn, before RunUntil drives a frame, so an
    // exchange must outlive the object that started it.
    for (bool encrypt : {true, false}) {
        HttpTask task(
            Url(), [&](HttpTask& t) { calls += t.StatusCode() == 200; }, encrypt);
        EXPECT_EQ(task.BodyText(), "");
        task.Send();
    }
    RunUntil([&] { return calls == 2; });
    // Sealing an empty text would give 28 bytes, or 40 Base64 characters, so an empty body shows
    // that the envelope was skipped. The length header must still be there with the value 0.
    EXPECT_THAT(Bodies(), ::testing::ElementsAre("", ""));
    std::lock_guard lock(mutex_);
    EXPECT_THAT(contentLengths_, ::testing::ElementsAre("0", "0"));
}

TEST_F(HttpTaskTest, FailuresStillCallBackOnceWithTheirStatus) {
    status_ = 500;
    std::vector<std::int64_t> statuses;
    HttpTask refused(
        Url(), [&](HttpTask& t) { statuses.push_back(t.StatusCode()); }, true);
    refused.AddField("Ts", std::int64_t{1});
    refused.Send();
    RunUntil([&] { return statuses.size() == 1; });
    EXPECT_EQ(statuses[0], 500);

    ph::test::SilentServer silent;
    // With no answer within 0.2 seconds the exchange ends with status 0 and an empty text, which a
    // caller can tell from a refusal such as the 500 above.
    ph::HttpClient::SetDefaultTimeout(0.2);
    HttpTask unanswered(
        "https://127.0.0.1:" + std::to_string(silent.Port()) + "/ctime",
        [&](HttpTask& t) {
            statuses.push_back(t.StatusCode());
            EXPECT_THAT(t.DataAsText(), IsEmpty());
        },
        false);
    unanswered.Send();
    RunUntil([&] { return statuses.size() == 2; });
    EXPECT_EQ(statuses[1], 0);
    // A repeated callback would add a third entry during these extra frames.
    for (int i = 0; i < 10; ++i) ph::Engine::Frame();
    EXPECT_EQ(statuses.size(), 2u);
}

TEST_F(HttpTaskTest, TheRoutineEndsWithItsRunnerAndNothingCallsBackAfterwards) {
    int calls = 0;
    ph::test::SilentServer silent;
    HttpTask task(
        "https://127.0.0.1:" + std::to_string(silent.Port()) + "/ctime",
        [&](HttpTask&) { ++calls; }, false);
    task.Send();
    ph::Engine::Frame();
    EXPECT_EQ(ph::HttpClient::PendingCount(), 1u);
    EXPECT_EQ(ph::Routines::RunningCount(), 1u);
    // The routine lives on the runner's node, so destroying the node must end the routine and drop
    // its pending request as well. The static runner is cleared by hand because its component is
    // going away.
    ph::Engine::GetScene().Destroy(runnerNode_);
    HttpTask::SetRunner(nullptr);
    ph::Engine::Frame();
    EXPECT_EQ(ph::Routines::RunningCount(), 0u);
    EXPECT_EQ(ph::HttpClient::PendingCount(), 0u);
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpTaskTest, WithNoRunnerTheTaskReportsAFailedExchangeAtOnce) {
    HttpTask::SetRunner(nullptr);
    std::int64_t status = -1;
    HttpTask task(
        Url(), [&](HttpTask& t) { status = t.StatusCode(); }, true);
    task.AddField("Ts", std::int64_t{1});
    task.Send();
    // No frame runs between Send and this check, so the callback must have been called inside Send
    // itself.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ph::HttpClient::PendingCount(), 0u);
}

}  // namespace
