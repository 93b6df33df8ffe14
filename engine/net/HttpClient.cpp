/*
 * Runs HTTPS POST requests side by side on one libcurl multi handle, driven from the main loop
 * without threads. The public functions forward to a single NetSystem, created and installed into
 * the engine on first use. Start builds a Transfer and puts it either among the running ones or,
 * when setup fails, in a list of failures, so that both kinds are reported the same way. Poll
 * advances curl, moves what has ended out of that shared state, and only then calls back.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace ph {

namespace {

// One request from Post to its delivery.
struct Transfer {
    HttpRequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpCallback callback;
    HttpResponse response;
    bool tooLong = false;
    // Curl writes its detailed message here during the transfer, so the buffer has to live as long
    // as the easy handle. It starts out empty so that Finish can tell whether anything was
    // written.
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The handle goes first because it still refers to the header list.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // An answer of exactly 16777216 bytes is still accepted. With 16777000 bytes collected, a
    // piece of 300 would make 16777300 and is refused whole.
    if (transfer->response.body.size() + bytes > HttpClient::MaxResponseBytes) {
        transfer->tooLong = true;
        return 0;  // curl ends the transfer with a write error
    }
    transfer->response.body.append(data, bytes);
    return bytes;
}

class NetSystem final : public FrameSystem {
public:
    static NetSystem& Instance() {
        // Never destroyed: the engine keeps a pointer to it for the whole run.
        static NetSystem& instance = []() -> NetSystem& {
            auto* system = new NetSystem;
            Engine::Install(*system);
            return *system;
        }();
        return instance;
    }

    void Step(FramePhase phase) override {
        if (phase == FramePhase::HostCallbacks) Poll();
    }

    void Reset() override {
        // Holds the transfers until the function returns, so their callbacks are destroyed,
        // uncalled, only after the lists are empty and the new multi handle is in place.
        std::vector<std::unique_ptr<Transfer>> gone;
        for (auto& [id, transfer] : running_) gone.push_back(std::move(transfer));
        running_.clear();
        // Each easy handle has to leave the multi handle before either of them is cleaned up.
        for (auto& transfer : gone) curl_multi_remove_handle(multi_, transfer->easy);
        for (auto& transfer : failedAtStart_) gone.push_back(std::move(transfer));
        failedAtStart_.clear();
        caFile.reset();
        defaultTimeout = HttpClient::DefaultTimeoutSeconds;
        // A fresh multi handle closes the kept-alive connections too, so
        // nothing of one test's servers outlives it.
        curl_multi_cleanup(multi_);
        multi_ = curl_multi_init();
    }

    HttpRequestId Start(const std::string& url, std::string body, bool form, HttpCallback callback,
                        HttpRequestOptions options) {
        auto transfer = std::make_unique<Transfer>();
        // The counter is not set back by Reset, so a handle kept from before a reset does not
        // match a newer request.
        transfer->id = ++lastId_;
        transfer->callback = std::move(callback);
        const HttpRequestId id = transfer->id;

        // If reading the settings throws inside SetUp, the transfer is in neither list yet and its
        // destructor frees the curl handle.
        if (auto setUp = SetUp(*transfer, url, body, form, options); !setUp) {
            // A failed start still returns a valid id. The error reaches the callback at the next
            // Poll, never from inside Post.
            transfer->response.error = setUp.Error();
            failedAtStart_.push_back(std::move(transfer));
            return id;
        }
        const CURLMcode added = curl_multi_add_handle(multi_, transfer->easy);
        if (added != CURLM_OK) {
            transfer->response.error =
                std::string("cannot start the request: ") + curl_multi_strerror(added);
            failedAtStart_.push_back(std::move(transfer));
            return id;
        }
        // Curl holds raw pointers to the Transfer. Moving the unique_ptr into the map, and later
        // out of it, leaves the object at the same address.
        running_.emplace(id, std::move(transfer));
        return id;
    }

    void Cancel(HttpRequestId id) {
        if (auto it = running_.find(id); it != running_.end()) {
            // The handle has to be detached before the erase destroys the Transfer that owns it.
            curl_multi_remove_handle(multi_, it->second->easy);
            running_.erase(it);
            return;
        }
        std::erase_if(failedAtStart_, [id](const auto& t) { return t->id == id; });
    }

    bool IsPending(HttpRequestId id) const {
        return running_.contains(id) || std::any_of(failedAtStart_.begin(), failedAtStart_.end(),
                                                    [id](const auto& t) { return t->id == id; });
    }

    std::size_t PendingCount() const { return running_.size() + failedAtStart_.size(); }

    void Poll() {
        // Taking the list first means that a request which fails to start inside a callback below
        // lands in the emptied list and waits for the next Poll.
        std::vector<std::unique_ptr<Transfer>> ended = std::move(failedAtStart_);
        failedAtStart_.clear();
        if (!running_.empty()) {
            int stillRunning = 0;
            curl_multi_perform(multi_, &stillRunning);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                // Gets back the Transfer pointer that SetUp stored on the handle.
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
                if (!t) continue;
                // The result is read before the handle is removed, because removal invalidates the
                // message.
                Finish(*t, message->data.result);
                curl_multi_remove_handle(multi_, t->easy);
                auto it = running_.find(t->id);
                if (it == running_.end()) continue;
                ended.push_back(std::move(it->second));
                running_.erase(it);
            }
        }
        // Called back only once the bookkeeping is done, so a callback may
        // start, cancel or poll freely.
        for (auto& transfer : ended) {
            // A request posted without a callback ends silently here, whether it succeeded or not.
            if (!transfer->callback) continue;
            try {
                transfer->callback(transfer->response);
            } catch (const std::exception& e) {
                Log::Error(std::string("net: a request's completion failed: ") + e.what());
            }
        }
    }

    std::optional<std::string> caFile;
    double defaultTimeout = HttpClient::DefaultTimeoutSeconds;

private:
    NetSystem() {
        // Has to come before any other curl call, which holds because the constructor runs on the
        // first use of the client.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
    }

    Result<void> SetUp(Transfer& t, const std::string& url, const std::string& body, bool form,
                       HttpRequestOptions options) {
        t.easy = curl_easy_init();
        if (!t.easy) return Fail("cannot make a request");
        // A path set to "" differs from no path: it skips the settings and leaves curl's default
        // CAs in use.
        const std::string ca = caFile ? *caFile : Settings::Current().caFile;
        const double timeout = options.timeoutSeconds > 0 ? options.timeoutSeconds : defaultTimeout;
        // 2.5 seconds becomes 2500. A value such as 0.0004 would be cut to 0, which curl takes as
        // no time limit, so the minimum is 1.
        const long timeoutMs = std::max(1L, static_cast<long>(timeout * 1000));

        // A header name with nothing after the colon tells curl to leave that header out. For
        // forms, curl's default POST content type is already the right one.
        if (!form) t.headers = curl_slist_append(t.headers, "Content-Type:");
        // Stops curl from announcing larger bodies with "Expect: 100-continue" and waiting for the
        // server's reply.
        t.headers = curl_slist_append(t.headers, "Expect:");

        CURL* e = t.easy;
        bool ok = true;
        // One failed option makes the whole setup fail, and later successes do not undo that. The
        // body size has to be set before COPYPOSTFIELDS, which copies that many bytes at once, so
        // the body may contain zero bytes and need not outlive Start.
        auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
        set(curl_easy_setopt(e, CURLOPT_URL, url.c_str()));
        set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https"));
        set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L));
        set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
        set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
        set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
        if (!ca.empty()) set(curl_easy_setopt(e, CURLOPT_CAINFO, ca.c_str()));
        set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs));
        set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs));
        set(curl_easy_setopt(e, CURLOPT_POST, 1L));
        set(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())));
        set(curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body.c_str()));
        set(curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers));
        set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CollectBody));
        set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &t));
        set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText));
        set(curl_easy_setopt(e, CURLOPT_PRIVATE, &t));
        if (!ok) return Fail("cannot set up the request to " + url);
        return {};
    }

    static void Finish(Transfer& t, CURLcode result) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        if (result == CURLE_OK) {
            // An HTTP error is still a complete exchange: a 404 arrives with status 404 and no
            // error text.
            t.response.status = status;
            return;
        }
        // No complete answer: report failure whatever part of one arrived.
        t.response.status = 0;
        // Tested first because curl itself reports this case only as a general write error.
        if (t.tooLong) {
            t.response.error = "the answer is longer than the client accepts";
        } else if (result == CURLE_OPERATION_TIMEDOUT) {
            t.response.error = "no answer in time";
        } else {
            t.response.error = curl_easy_strerror(result);
            if (t.errorText[0] != '\0') {
                t.response.error += ": ";
                t.response.error += t.errorText;
            }
        }
    }

    CURLM* multi_ = nullptr;
    HttpRequestId lastId_ = 0;
    std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> running_;
    std::vector<std::unique_ptr<Transfer>> failedAtStart_;
};

// Joins escaped pairs into one body: a = "1 2" and b = "x&y" give "a=1%202&b=x%26y". Escaping
// names and values keeps their own & and = from being read as separators.
std::string FormEncode(const HttpFormFields& fields) {
    std::string out;
    auto append = [&out](const std::string& text) {
        char* escaped = curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size()));
        if (escaped) {
            out += escaped;
            curl_free(escaped);
        }
    };
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        append(name);
        out += '=';
        append(value);
    }
    return out;
}

}  // namespace

HttpRequestId HttpClient::Post(const std::string& url, const std::string& body,
                               HttpCallback callback, HttpRequestOptions options) {
    return NetSystem::Instance().Start(url, body, false, std::move(callback), options);
}

HttpRequestId HttpClient::PostForm(const std::string& url, const HttpFormFields& fields,
                                   HttpCallback callback, HttpRequestOptions options) {
    // Instance() is evaluated before the arguments, so curl is initialised by the time FormEncode
    // uses it.
    return NetSystem::Instance().Start(url, FormEncode(fields), true, std::move(callback), options);
}

void HttpClient::Cancel(HttpRequestId id) {
    NetSystem::Instance().Cancel(id);
}

bool HttpClient::IsPending(HttpRequestId id) {
    return NetSystem::Instance().IsPending(id);
}

std::size_t HttpClient::PendingCount() {
    return NetSystem::Instance().PendingCount();
}

void HttpClient::Poll() {
    NetSystem::Instance().Poll();
}

void HttpClient::SetCaFile(const std::string& path) {
    // Read when a request starts, so requests already running keep the CA file they were given.
    NetSystem::Instance().caFile = path;
}

void HttpClient::ClearCaFile() {
    NetSystem::Instance().caFile.reset();
}

void HttpClient::SetDefaultTimeout(double seconds) {
    NetSystem::Instance().defaultTimeout = seconds > 0 ? seconds : DefaultTimeoutSeconds;
}

}  // namespace ph
