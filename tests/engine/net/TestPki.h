// TestPki: a throw-away certificate authority and server certificates made at
// test time in a temporary folder, for HTTPS tests on loopback. Nothing of it
// is kept: the folder goes when the object dies.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ph::test {

class TestPki {
public:
    // Makes a CA named `caName` and a server certificate it signs for the
    // given DNS names and IP addresses, in a fresh temporary folder.
    explicit TestPki(const std::string& caName = "Pairheap Test CA",
                     const std::vector<std::string>& dnsNames = {"localhost"},
                     const std::vector<std::string>& ipAddresses = {"127.0.0.1"});
    ~TestPki();
    TestPki(const TestPki&) = delete;
    TestPki& operator=(const TestPki&) = delete;

    const std::filesystem::path& CaFile() const { return caFile_; }
    const std::filesystem::path& CertFile() const { return certFile_; }
    const std::filesystem::path& KeyFile() const { return keyFile_; }
    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path caFile_;
    std::filesystem::path certFile_;
    std::filesystem::path keyFile_;
};

// A fresh, empty temporary folder, removed by the caller (or by TempFolder).
std::filesystem::path MakeTempFolder(const std::string& prefix);

// Removes its folder when it dies.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "ph-test") : path_(MakeTempFolder(prefix)) {}
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace ph::test
