/*
 * Reads a file in one go and replaces a file by way of a temporary, turning stream and file system
 * errors into Result failures.
 */
#include "engine/resources/FileBytes.h"

#include <fstream>
#include <system_error>

namespace ph {

namespace fs = std::filesystem;

Result<Bytes> FileBytes::Read(const fs::path& file) {
    // Asked before opening so that a missing file and a folder get their own messages; a failed
    // open alone would not tell them apart.
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) return Fail("file '" + file.string() + "' not found");
    if (fs::is_directory(status)) return Fail("'" + file.string() + "' is a folder, not a file");

    // Opening at the end makes tellg the file size; the position goes back to 0 before the read.
    // An empty file skips the read and gives empty Bytes.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return Fail("file '" + file.string() + "' cannot be read");
    const std::streamoff size = in.tellg();
    if (size < 0) return Fail("file '" + file.string() + "' cannot be read");
    Bytes bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        return Fail("file '" + file.string() + "' cannot be read");
    return bytes;
}

Result<void> FileBytes::Write(const fs::path& file, ByteView bytes) {
    fs::path temporary = file;
    // Same folder as the target, so the rename normally stays within one file system.
    temporary += ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return Fail("file '" + temporary.string() + "' cannot be created");
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so that a write error shows in the test below, before the
        // old file is replaced.
        out.flush();
        if (!out) {
            // Closed first, since some platforms refuse to remove an open file.
            out.close();
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return Fail("file '" + temporary.string() + "' could not be written");
        }
    }
    std::error_code ec;
    fs::rename(temporary, file, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return Fail("file '" + file.string() + "' could not be replaced: " + ec.message());
    }
    return {};
}

}  // namespace ph
