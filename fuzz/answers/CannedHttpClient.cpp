// The HTTPS client of the answers target: every request is answered with the
// status and body the fuzz input names, delivered at the next Poll as the
// real client delivers in the frame's host callbacks step. It takes the
// place of engine/net's client at link time (the target links this file
// instead of that library's object), so NetManager, the request task and the
// answer handling above it run unchanged.
#include "fuzz/answers/CannedHttpClient.h"

#include <utility>
#include <vector>

#include "engine/net/HttpClient.h"

namespace {

struct Canned {
    long status = 0;
    std::string body;
    std::string error;
};

struct Pending {
    ph::HttpRequestId id = 0;
    ph::HttpCallback callback;
};

Canned& NextAnswer() {
    static Canned canned;
    return canned;
}

std::vector<Pending>& Queue() {
    static std::vector<Pending> queue;
    return queue;
}

ph::HttpRequestId& LastId() {
    static ph::HttpRequestId id = 0;
    return id;
}

ph::HttpRequestId Enqueue(ph::HttpCallback callback) {
    const ph::HttpRequestId id = ++LastId();
    Queue().push_back({id, std::move(callback)});
    return id;
}

}  // namespace

void CannedAnswers::Set(long status, std::string body) {
    NextAnswer() = {status, std::move(body), status == 0 ? "no answer in time" : ""};
}

void CannedAnswers::Clear() {
    Queue().clear();
}

namespace ph {

HttpRequestId HttpClient::Post(const std::string&, const std::string&, HttpCallback callback,
                               HttpRequestOptions) {
    return Enqueue(std::move(callback));
}

HttpRequestId HttpClient::PostForm(const std::string&, const HttpFormFields&, HttpCallback callback,
                                   HttpRequestOptions) {
    return Enqueue(std::move(callback));
}

void HttpClient::Cancel(HttpRequestId id) {
    auto& queue = Queue();
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (it->id != id) continue;
        queue.erase(it);
        return;
    }
}

bool HttpClient::IsPending(HttpRequestId id) {
    for (const Pending& p : Queue())
        if (p.id == id) return true;
    return false;
}

std::size_t HttpClient::PendingCount() {
    return Queue().size();
}

void HttpClient::Poll() {
    // A callback may start new requests: those wait for the next Poll.
    std::vector<Pending> due = std::move(Queue());
    Queue().clear();
    const Canned& canned = NextAnswer();
    for (Pending& p : due) {
        HttpResponse response;
        response.status = canned.status;
        response.body = canned.body;
        response.error = canned.error;
        if (p.callback) p.callback(response);
    }
}

void HttpClient::SetCaFile(const std::string&) {}
void HttpClient::ClearCaFile() {}
void HttpClient::SetDefaultTimeout(double) {}

}  // namespace ph
