#include "engine/store/CredentialKeyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>
#include <utility>

#include "engine/crypto/Base64.h"
#include "engine/crypto/RandomBytes.h"
#include "engine/crypto/SecureWipe.h"

namespace ph {

namespace {

std::string Quoted(const std::filesystem::path& file) {
    // Built up in steps: GCC 12 at -O3 warns falsely on "'" + string.
    std::string quoted(1, '\'');
    quoted += file.native();
    quoted += '\'';
    return quoted;
}

std::string SystemReason(int error) {
    return std::generic_category().message(error);
}

// Closes a descriptor on every way out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Get() const { return fd_; }
    // Closes now, reporting what close says (a delayed write error shows up here).
    int Close() { return ::close(std::exchange(fd_, -1)); }

private:
    int fd_;
};

bool WriteAll(int fd, ByteView bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// Writes a new key under a temporary name and links it into place: link()
// never replaces an existing file, so the key that exists first wins, and a
// crash mid-write leaves only a stray temporary file, never a short key.
Result<void> CreateKeyFile(const std::filesystem::path& file) {
    auto key = RandomBytes(GcmKeySize);
    if (!key) return Failure{"cannot make a credential key: " + key.Error()};
    auto suffix = RandomBytes(6);
    if (!suffix) return Failure{"cannot make a credential key: " + suffix.Error()};
    std::string tag = Base64Encode(*suffix);
    for (char& c : tag) {
        if (c == '/') c = '_';
    }
    const std::filesystem::path temporary = file.string() + ".new-" + tag;

    Result<void> outcome;
    {
        // The mode is given at creation, so the key is never readable by others, not even briefly.
        FileDescriptor fd(::open(temporary.c_str(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                                 S_IRUSR | S_IWUSR));
        if (fd.Get() < 0) {
            const int error = errno;
            SecureWipe(*key);
            return Failure{"cannot create the credential key " + Quoted(temporary) + ": " +
                           SystemReason(error)};
        }
        bool written = WriteAll(fd.Get(), *key) && ::fsync(fd.Get()) == 0;
        int error = written ? 0 : errno;
        SecureWipe(*key);
        if (written && fd.Close() != 0) {
            written = false;
            error = errno;
        }
        if (!written) {
            outcome = Failure{"cannot write the credential key " + Quoted(temporary) + ": " +
                              SystemReason(error)};
        }
    }
    if (outcome && ::link(temporary.c_str(), file.c_str()) != 0 && errno != EEXIST) {
        outcome = Failure{"cannot put the credential key in place at " + Quoted(file) + ": " +
                          SystemReason(errno)};
    }
    ::unlink(temporary.c_str());
    if (outcome) {
        // Make the new name itself durable, so the key is not lost while values sealed under it are
        // kept.
        FileDescriptor folder(::open(file.parent_path().empty() ? "." : file.parent_path().c_str(),
                                     O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.Get() >= 0) ::fsync(folder.Get());
    }
    return outcome;
}

}  // namespace

Result<Bytes> LoadOrCreateCredentialKey(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && errno == ENOENT) {
        if (auto created = CreateKeyFile(file); !created) return Failure{created.Error()};
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP) {
            return Failure{"the credential key " + Quoted(file) +
                           " is a symbolic link; refusing to use it"};
        }
        return Failure{"cannot open the credential key " + Quoted(file) + ": " +
                       SystemReason(error)};
    }
    FileDescriptor owned(fd);

    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return Failure{"cannot inspect the credential key " + Quoted(file) + ": " +
                       SystemReason(errno)};
    }
    if (!S_ISREG(info.st_mode)) {
        return Failure{"the credential key " + Quoted(file) + " is not a plain file; refusing it"};
    }
    if (info.st_uid != ::geteuid()) {
        return Failure{"the credential key " + Quoted(file) +
                       " belongs to another user; refusing it"};
    }
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        return Failure{"the credential key " + Quoted(file) + " has mode " + mode +
                       ", open to group or others; refusing it (it must be 0600)"};
    }
    if (info.st_size != static_cast<off_t>(GcmKeySize)) {
        return Failure{"the credential key " + Quoted(file) + " is " +
                       std::to_string(info.st_size) + " bytes, not " + std::to_string(GcmKeySize) +
                       "; refusing it"};
    }

    Bytes key(GcmKeySize);
    std::size_t done = 0;
    while (done < key.size()) {
        const ssize_t got = ::read(fd, key.data() + done, key.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            const int error = got < 0 ? errno : 0;
            SecureWipe(key);
            return Failure{"cannot read the credential key " + Quoted(file) + ": " +
                           (error != 0 ? SystemReason(error) : std::string("file ended early"))};
        }
        done += static_cast<std::size_t>(got);
    }
    return key;
}

}  // namespace ph
