// FileRequest: reads a file of the application's data folder the way a
// download would, completing on a later frame, never inside the call that
// starts it. Completions are delivered in the host-callbacks step of the
// frame (step 3 of Engine::Frame); a caller may also poll IsDone().
//
// Addresses: "file:///abs/path" (also "file://localhost/abs/path") or a plain
// path. The text after "file://" is taken as it is, without percent-decoding,
// because the game builds its addresses by putting "file:///" in front of a
// plain path. Other schemes ("jar:", "http:") are refused here; a platform
// that needs one adds its own reader.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/resources/ResourcesTypes.h"

namespace ph {

class FileRequest {
public:
    using Completion = std::function<void(FileRequest&)>;

    // Starts reading the file at `address`. `onDone` (may be empty) runs when
    // it completes, on a later frame. The request is shared: dropping every
    // handle before it completes cancels it and `onDone` never runs.
    static std::shared_ptr<FileRequest> Start(std::string address, Completion onDone = {});

    // The path an address names; failures say why the address is refused.
    static Result<std::filesystem::path> PathOf(std::string_view address);

    FileRequest(const FileRequest&) = delete;
    FileRequest& operator=(const FileRequest&) = delete;

    // The address as given to Start.
    const std::string& Address() const { return address_; }
    // True once the request has completed, successfully or not.
    bool IsDone() const { return done_; }
    // Empty while running and on success; otherwise what went wrong.
    const std::string& Error() const { return error_; }
    // The file's bytes once done without error; empty before.
    const ph::Bytes& Bytes() const { return bytes_; }
    // Moves the bytes out (to hand them to a bundle without a copy).
    ph::Bytes TakeBytes() { return std::move(bytes_); }

private:
    // Lets std::make_shared reach the constructor while nobody else can.
    struct Key {
        explicit Key() = default;
    };

public:
    FileRequest(Key, std::string address, Completion onDone, std::int64_t startFrame);

private:
    friend class FileRequestQueue;
    void Complete();

    std::string address_;
    Completion onDone_;
    std::int64_t startFrame_;
    bool done_ = false;
    std::string error_;
    ph::Bytes bytes_;
};

}  // namespace ph
