/*
 * Reads files on request and reports the outcome in a later frame. Start makes a request stamped
 * with the current frame and adds it to a queue that holds only weak references, so the caller's
 * handle keeps it alive. In the host-callbacks phase the queue completes the requests from earlier
 * frames: PathOf turns the address into a path, FileBytes reads it, and the completion is called.
 * The read itself happens inside that step, on the thread that runs it.
 */
#include "engine/resources/FileRequest.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/FileBytes.h"

namespace ph {

namespace fs = std::filesystem;

// The frame service that completes requests: each one in the first
// host-callbacks step of a frame that began after the request was started.
class FileRequestQueue : public FrameSystem {
public:
    static FileRequestQueue& Get() {
        static FileRequestQueue queue;
        Engine::Install(queue);
        return queue;
    }

    void Add(const std::shared_ptr<FileRequest>& request) { pending_.push_back(request); }

    void Step(FramePhase phase) override {
        if (phase != FramePhase::HostCallbacks || pending_.empty()) return;
        const std::int64_t frame = Time::FrameCount();
        // Completions may start new requests; those land in pending_ and wait
        // for the next frame, while requests started earlier in this frame
        // (before this step) keep their place ahead of them.
        std::vector<std::weak_ptr<FileRequest>> batch;
        // Taking the list away first keeps the loop's iterators valid when a completion calls
        // Start, which appends to pending_.
        batch.swap(pending_);
        std::vector<std::weak_ptr<FileRequest>> notYet;
        for (std::weak_ptr<FileRequest>& weak : batch) {
            // The strong reference lasts through Complete, so a completion may drop the last
            // outside handle without destroying the request it is running for.
            std::shared_ptr<FileRequest> request = weak.lock();
            if (!request) continue;  // every handle dropped: cancelled
            // A request started in frame 7 is held back while the count is 7 and completes in
            // frame 8 at the earliest, so Start never leads to a completion in the same frame.
            if (request->startFrame_ >= frame) {
                notYet.push_back(std::move(weak));
                continue;
            }
            request->Complete();
        }
        notYet.insert(notYet.end(), pending_.begin(), pending_.end());
        pending_ = std::move(notYet);
    }

    void Reset() override {
        // Requests still held are marked done with an error, so code polling them stops waiting.
        // Their completions are not called.
        for (std::weak_ptr<FileRequest>& weak : pending_)
            if (std::shared_ptr<FileRequest> request = weak.lock()) {
                request->done_ = true;
                request->error_ = "cancelled: the engine was reset";
            }
        pending_.clear();
    }

private:
    std::vector<std::weak_ptr<FileRequest>> pending_;
};

FileRequest::FileRequest(Key, std::string address, Completion onDone, std::int64_t startFrame)
    : address_(std::move(address)), onDone_(std::move(onDone)), startFrame_(startFrame) {}

std::shared_ptr<FileRequest> FileRequest::Start(std::string address, Completion onDone) {
    auto request = std::make_shared<FileRequest>(Key{}, std::move(address), std::move(onDone),
                                                 Time::FrameCount());
    FileRequestQueue::Get().Add(request);
    return request;
}

Result<fs::path> FileRequest::PathOf(std::string_view address) {
    const auto refuse = [&](const char* why) {
        return Fail("address '" + std::string(address) + "': " + why);
    };
    const std::size_t scheme = address.find("://");
    // Without a scheme the whole text is taken as a plain path, relative or absolute.
    if (scheme == std::string_view::npos) {
        if (address.empty()) return refuse("it is empty");
        return fs::path(address);
    }
    std::string lowered(address.substr(0, scheme));
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lowered != "file") return refuse("only file addresses are read here");

    std::string_view rest = address.substr(scheme + 3);
    if (rest.empty()) return refuse("it names no file");
    if (!rest.starts_with('/')) {
        const std::size_t slash = rest.find('/');
        std::string host(rest.substr(0, slash));
        std::transform(host.begin(), host.end(), host.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (host != "localhost") return refuse("it names another machine");
        if (slash == std::string_view::npos) return refuse("it names no file");
        rest.remove_prefix(slash);
    }
    // "file:////data" is what joining "file:///" and "/data" gives; it means "/data".
    while (rest.starts_with("//")) rest.remove_prefix(1);
    if (rest == "/") return refuse("it names no file");
    return fs::path(rest);
}

void FileRequest::Complete() {
    Result<fs::path> path = PathOf(address_);
    if (!path) {
        error_ = path.Error();
    } else if (Result<ph::Bytes> read = FileBytes::Read(*path); !read) {
        error_ = read.Error();
    } else {
        bytes_ = std::move(read).Value();
    }
    // Set before the completion runs, so the completion sees a finished request with its bytes or
    // its error in place.
    done_ = true;
    if (!onDone_) return;
    // Moved into a local so that what it captured, perhaps a handle to this very request, is let
    // go when this call ends and cannot keep the request alive in a cycle.
    Completion onDone = std::move(onDone_);
    try {
        onDone(*this);
    } catch (const std::exception& e) {
        Log::Error("file request '" + address_ + "': the completion failed: " + e.what());
    }
}

}  // namespace ph
