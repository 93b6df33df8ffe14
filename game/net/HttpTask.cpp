#include "game/net/HttpTask.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Error.h"
#include "engine/net/HttpClient.h"
#include "engine/routine/routine.h"
#include "game/net/HttpUtils.h"
#include "game/util/Dbg.h"

namespace {
ph::Component*& RunnerSlot() {
    static ph::Component* runner = nullptr;
    return runner;
}

// Cancels the request when the routine's frame goes before it ended (the
// runner was destroyed), so no completion arrives for a task that is gone.
class PendingRequest {
public:
    explicit PendingRequest(ph::HttpRequestId id) : id_(id) {}
    PendingRequest(const PendingRequest&) = delete;
    PendingRequest& operator=(const PendingRequest&) = delete;
    ~PendingRequest() { ph::HttpClient::Cancel(id_); }

private:
    ph::HttpRequestId id_;
};
}  // namespace

struct HttpTaskRoutine {
    // The send routine: the body is made and the request started before the
    // first wait, so Send returns with the request on its way.
    static ph::Routine Run(std::shared_ptr<HttpTask> task) {
        auto exchange = std::make_shared<HttpTask::WebRequest>();
        task->webRequest = exchange;
        const ph::HttpRequestId id = ph::HttpClient::Post(
            task->uri, task->BodyText(), [exchange](const ph::HttpResponse& response) {
                exchange->response = response;
                exchange->done = true;
            });
        PendingRequest pending(id);
        // The condition holds a plain pointer (the frame keeps `exchange`
        // alive): GCC 12 destroys non-trivial temporaries of a co_await
        // operand twice.
        const HttpTask::WebRequest* ended = exchange.get();
        co_await ph::WaitUntil([ended] { return ended->done; });
        if (task->callback) task->callback(*task);
    }
};

HttpTask::HttpTask(std::string uri_, Callback callback_, bool encrypt_)
    : uri(std::move(uri_)), callback(std::move(callback_)), encrypt(encrypt_) {}

void HttpTask::AddField(const std::string& fieldName, std::string value) {
    Add(fieldName, Value(std::move(value)));
}

void HttpTask::AddField(const std::string& fieldName, std::int32_t value) {
    Add(fieldName, Value(value));
}

void HttpTask::AddField(const std::string& fieldName, std::int64_t value) {
    Add(fieldName, Value(value));
}

void HttpTask::Add(const std::string& fieldName, Value value) {
    const bool present = std::any_of(dic.begin(), dic.end(),
                                     [&](const auto& field) { return field.first == fieldName; });
    if (present) throw ph::Error("HttpTask: the field '" + fieldName + "' is added twice");
    dic.emplace_back(fieldName, std::move(value));
}

std::string HttpTask::FieldsJson() const {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& field : dic) {
        const std::string& name = field.first;
        std::visit([&object, &name](const auto& v) { object[name] = v; }, field.second);
    }
    // Text that is not valid UTF-8 is sent with replacement characters
    // rather than failing the whole request.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string HttpTask::BodyText() const {
    if (dic.empty()) return "";
    std::string json = FieldsJson();
    return encrypt ? HttpUtils::Encrypt(json) : json;
}

void HttpTask::Send() {
    if (ph::Component* runner = Runner()) {
        Send(*runner);
        return;
    }
    Dbg::LogError("HttpTask: no game-server client to run the request");
    auto task = std::make_shared<HttpTask>(std::move(*this));
    task->webRequest = std::make_shared<WebRequest>();
    task->webRequest->done = true;
    task->webRequest->response.error = "no game-server client";
    if (task->callback) task->callback(*task);
}

void HttpTask::Send(ph::Component& runner) {
    auto task = std::make_shared<HttpTask>(std::move(*this));
    ph::Routines::Start(runner, HttpTaskRoutine::Run(std::move(task)));
}

std::int64_t HttpTask::StatusCode() const {
    return webRequest ? webRequest->response.status : 0;
}

const std::string& HttpTask::DataAsText() const {
    static const std::string none;
    return webRequest ? webRequest->response.body : none;
}

void HttpTask::SetRunner(ph::Component* runner) {
    RunnerSlot() = runner;
}

ph::Component* HttpTask::Runner() {
    return RunnerSlot();
}
