// FileBytes: whole-file reads and writes with failures as values, for the
// resource service and the bundle tools.
#pragma once

#include <filesystem>

#include "engine/core/Result.h"
#include "engine/resources/ResourcesTypes.h"

namespace ph {

class FileBytes {
public:
    // Every byte of a regular file. Failures say "not found", "is a folder"
    // or "cannot be read", with the path.
    static Result<Bytes> Read(const std::filesystem::path& file);
    // Replaces `file` with `bytes`. A temporary next to it is written first and
    // renamed over it, so a failed write leaves the old file as it was.
    static Result<void> Write(const std::filesystem::path& file, ByteView bytes);
};

}  // namespace ph
