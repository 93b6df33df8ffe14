#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/core.h"
#include "engine/net/net.h"
#include "tests/engine/net/TestPki.h"
#include "tests/engine/net/TlsTestServer.h"

namespace ph {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// What the server saw of the last request.
struct Seen {
    std::mutex mutex;
    std::string method, body, contentType, contentLength;
    httplib::Params params;
    std::atomic<int> requests{0};
};

class HttpClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pki_ = new test::TestPki(); }
    static void TearDownTestSuite() {
        delete pki_;
        pki_ = nullptr;
    }

    void SetUp() override {
        Engine::Reset();
        Engine::SetFixedFrameStep(1.0 / 60);
        server_ = std::make_unique<test::TlsTestServer>(*pki_);
        server_->Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            Note(req);
            res.set_content(req.body, "text/plain");
        });
        server_->Post("/status/(\\d+)",
                      [this](const httplib::Request& req, httplib::Response& res) {
                          Note(req);
                          res.status = std::stoi(req.matches[1]);
                          res.set_content("why " + std::string(req.matches[1]), "text/plain");
                      });
        server_->Start();
        HttpClient::SetCaFile(pki_->CaFile().string());
    }

    void TearDown() override {
        Engine::Reset();
        server_.reset();
    }

    void Note(const httplib::Request& req) {
        std::lock_guard lock(seen_.mutex);
        seen_.method = req.method;
        seen_.body = req.body;
        seen_.contentType = req.get_header_value("Content-Type");
        seen_.contentLength = req.get_header_value("Content-Length");
        seen_.params = req.params;
        ++seen_.requests;
    }

    // Runs frames until `done` holds; gives up after a generous wall-clock
    // bound so a broken client fails the test instead of hanging it.
    static void RunUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            Engine::Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done()) << "the request never completed";
    }

    // Posts and runs frames until the answer is delivered.
    HttpResponse PostAndWait(const std::string& url, const std::string& body,
                             HttpRequestOptions options = {}) {
        std::optional<HttpResponse> got;
        HttpClient::Post(
            url, body, [&](const HttpResponse& r) { got = r; }, options);
        RunUntil([&] { return got.has_value(); });
        return got.value_or(HttpResponse{});
    }

    static test::TestPki* pki_;
    std::unique_ptr<test::TlsTestServer> server_;
    Seen seen_;
};

test::TestPki* HttpClientTest::pki_ = nullptr;

TEST_F(HttpClientTest, RawBodyArrivesAsSentWithoutContentTypeAndTheAnswerInAFrame) {
    const std::string body = R"({"Token":"abc","Ts":1700000000000,"Name":"Zoë \u00e9"})";
    std::optional<HttpResponse> got;
    bool inFrame = false;
    const auto mainThread = std::this_thread::get_id();
    std::thread::id callbackThread;
    HttpClient::Post(server_->BaseUrl() + "/echo", body, [&](const HttpResponse& r) {
        got = r;
        inFrame = Engine::InFrame();
        callbackThread = std::this_thread::get_id();
    });
    RunUntil([&] { return got.has_value(); });

    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, body);
    EXPECT_THAT(got->error, IsEmpty());
    EXPECT_TRUE(got->Answered());
    EXPECT_TRUE(inFrame);
    EXPECT_EQ(callbackThread, mainThread);
    EXPECT_EQ(seen_.method, "POST");
    EXPECT_EQ(seen_.body, body);
    EXPECT_THAT(seen_.contentType, IsEmpty());
    EXPECT_EQ(HttpClient::PendingCount(), 0u);
}

TEST_F(HttpClientTest, EmptyBodySendsAPostWithNoBody) {
    const HttpResponse r = PostAndWait(server_->BaseUrl() + "/echo", "");
    EXPECT_EQ(r.status, 200);
    EXPECT_THAT(r.body, IsEmpty());
    EXPECT_EQ(seen_.method, "POST");
    EXPECT_THAT(seen_.body, IsEmpty());
    EXPECT_EQ(seen_.contentLength, "0");
}

TEST_F(HttpClientTest, FormFieldsArriveDecodedInOrder) {
    std::optional<HttpResponse> got;
    HttpClient::PostForm(server_->BaseUrl() + "/echo",
                         {{"AdId", "ad 1&x=y"}, {"SlotId", "slot/\xc3\xa9"}, {"App", "com.p.g"}},
                         [&](const HttpResponse& r) { got = r; });
    RunUntil([&] { return got.has_value(); });
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, "AdId=ad%201%26x%3Dy&SlotId=slot%2F%C3%A9&App=com.p.g");
    EXPECT_EQ(seen_.contentType, "application/x-www-form-urlencoded");
    ASSERT_EQ(seen_.params.size(), 3u);
    EXPECT_EQ(seen_.params.find("AdId")->second, "ad 1&x=y");
    EXPECT_EQ(seen_.params.find("SlotId")->second, "slot/\xc3\xa9");
    EXPECT_EQ(seen_.params.find("App")->second, "com.p.g");
}

TEST_F(HttpClientTest, AnyStatusIsReportedWithItsBody) {
    for (int status : {201, 400, 404, 409, 500, 503}) {
        SCOPED_TRACE(status);
        const HttpResponse r =
            PostAndWait(server_->BaseUrl() + "/status/" + std::to_string(status), "x");
        EXPECT_EQ(r.status, status);
        EXPECT_EQ(r.body, "why " + std::to_string(status));
        EXPECT_TRUE(r.Answered());
    }
}

TEST_F(HttpClientTest, ManyRequestsInFlightAllComplete) {
    constexpr int Count = 24;
    std::vector<std::optional<HttpResponse>> got(Count);
    for (int i = 0; i < Count; ++i)
        HttpClient::Post(server_->BaseUrl() + "/echo", "n" + std::to_string(i),
                         [&got, i](const HttpResponse& r) { got[i] = r; });
    EXPECT_EQ(HttpClient::PendingCount(), static_cast<std::size_t>(Count));
    RunUntil([&] {
        for (const auto& g : got)
            if (!g) return false;
        return true;
    });
    for (int i = 0; i < Count; ++i) EXPECT_EQ(got[i]->body, "n" + std::to_string(i));
}

TEST_F(HttpClientTest, ACallbackMayStartTheNextRequest) {
    std::vector<std::string> bodies;
    std::function<void(int)> chain = [&](int n) {
        HttpClient::Post(server_->BaseUrl() + "/echo", std::to_string(n),
                         [&, n](const HttpResponse& r) {
                             bodies.push_back(r.body);
                             if (n < 3) chain(n + 1);
                         });
    };
    chain(1);
    RunUntil([&] { return bodies.size() == 3; });
    EXPECT_THAT(bodies, ::testing::ElementsAre("1", "2", "3"));
}

TEST_F(HttpClientTest, CancelledAndResetRequestsNeverCallBack) {
    int calls = 0;
    const HttpRequestId cancelled =
        HttpClient::Post(server_->BaseUrl() + "/echo", "a", [&](const HttpResponse&) { ++calls; });
    EXPECT_TRUE(HttpClient::IsPending(cancelled));
    HttpClient::Cancel(cancelled);
    EXPECT_FALSE(HttpClient::IsPending(cancelled));
    HttpClient::Post(server_->BaseUrl() + "/echo", "b", [&](const HttpResponse&) { ++calls; });
    Engine::Reset();
    EXPECT_EQ(HttpClient::PendingCount(), 0u);
    for (int i = 0; i < 50; ++i) {
        Engine::Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(calls, 0);
}

// The certificate checks cannot be switched off: a server the CA file does
// not vouch for, or a certificate for another name, gets no request at all.
TEST_F(HttpClientTest, TlsIsRefusedForAWrongCaOrAWrongHostName) {
    test::TestPki otherCa("Some Other CA");
    test::TestPki otherName("Pairheap Test CA", {"game.invalid"}, {});
    test::TlsTestServer misnamed(otherName);
    misnamed.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
        Note(req);
        res.set_content("reached", "text/plain");
    });
    misnamed.Start();

    struct Case {
        const char* name;
        std::string url;
        std::string caFile;
    };
    const Case cases[] = {
        {"CA that did not sign the server", server_->BaseUrl() + "/echo",
         otherCa.CaFile().string()},
        {"certificate for another host", misnamed.BaseUrl() + "/echo", otherName.CaFile().string()},
        {"system CAs only", server_->BaseUrl() + "/echo", ""},
        {"CA file that does not exist", server_->BaseUrl() + "/echo",
         (pki_->Folder() / "missing.pem").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpClient::SetCaFile(c.caFile);
        const HttpResponse r = PostAndWait(c.url, "secret body");
        EXPECT_EQ(r.status, 0);
        EXPECT_FALSE(r.Answered());
        EXPECT_THAT(r.error, Not(IsEmpty()));
        EXPECT_THAT(r.error, Not(HasSubstr("secret body")));
        EXPECT_THAT(r.body, IsEmpty());
    }
    EXPECT_EQ(seen_.requests.load(), 0);

    // The same servers are reached once the right CA is named.
    HttpClient::SetCaFile(otherName.CaFile().string());
    EXPECT_EQ(PostAndWait(misnamed.BaseUrl() + "/echo", "x").status, 0)
        << "the name still does not match";
    HttpClient::SetCaFile(pki_->CaFile().string());
    EXPECT_EQ(PostAndWait(server_->BaseUrl() + "/echo", "x").status, 200);
}

TEST_F(HttpClientTest, ARequestWithNoAnswerEndsAfterItsTimeOutAsAFailure) {
    test::SilentServer silent;
    const std::string url = "https://127.0.0.1:" + std::to_string(silent.Port()) + "/tova/login";

    const HttpResponse perRequest = PostAndWait(url, "x", {.timeoutSeconds = 0.3});
    EXPECT_EQ(perRequest.status, 0);
    EXPECT_EQ(perRequest.error, "no answer in time");

    HttpClient::SetDefaultTimeout(0.2);
    const HttpResponse byDefault = PostAndWait(url, "x");
    EXPECT_EQ(byDefault.status, 0);
    EXPECT_EQ(byDefault.error, "no answer in time");
}

TEST_F(HttpClientTest, UnreachableAndNonHttpsAddressesFail) {
    int closedPort = 0;
    {
        test::SilentServer gone;
        closedPort = gone.Port();
    }
    const std::string cases[] = {
        "http://127.0.0.1:" + std::to_string(server_->Port()) + "/echo",
        "ftp://127.0.0.1/x",
        "https://127.0.0.1:" + std::to_string(closedPort) + "/echo",
        "not an address",
    };
    for (const std::string& url : cases) {
        SCOPED_TRACE(url);
        const HttpResponse r = PostAndWait(url, "x");
        EXPECT_EQ(r.status, 0);
        EXPECT_THAT(r.error, Not(IsEmpty()));
    }
    EXPECT_EQ(seen_.requests.load(), 0);
}

}  // namespace
}  // namespace ph
