/*
 * Makes a self-signed P-256 CA and a server certificate issued by it, then writes both
 * certificates and the server's key as PEM into a new temporary folder. Each certificate is built
 * in the same order: fields and public key, then extensions, then the signature, which covers
 * everything before it. The CA's name and key identifier must exist before the server certificate
 * is made, because that one copies both. Check turns a failed step into an exception, while the
 * destructors delete their folder and ignore errors.
 */
#include "tests/engine/net/TestPki.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace ph::test {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test PKI: ") + what);
}

Key NewKey() {
    Key key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "cannot make a key");
    return key;
}

void AddExtension(X509* cert, X509* signer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // "hash" digests the subject's public key and "keyid" copies the signer's key identifier, so
    // both must already be in place.
    X509V3_set_ctx(&ctx, signer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    Check(ext != nullptr, "cannot make an extension");
    // X509_add_ext stores a copy, appended by -1, so the original is still ours to free.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

Cert NewCert(EVP_PKEY* key, const std::string& commonName, X509* signer, long serial) {
    Cert cert(X509_new());
    Check(cert != nullptr, "cannot make a certificate");
    // The field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1,
                               0);
    // With no signer the certificate names itself as issuer, as a root does.
    X509_set_issuer_name(cert.get(), signer ? X509_get_subject_name(signer) : name);
    return cert;
}

void WritePem(const std::filesystem::path& file, X509* cert, EVP_PKEY* key) {
    FILE* f = std::fopen(file.c_str(), "wb");
    Check(f != nullptr, "cannot write a file");
    // A null cert selects the key, which is written unencrypted because no cipher is given.
    bool ok = cert ? PEM_write_X509(f, cert) == 1
                   : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    // Closed before the check, so a throw does not leak the handle.
    std::fclose(f);
    Check(ok, "cannot write PEM");
}

}  // namespace

std::filesystem::path MakeTempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    Check(::mkdtemp(pattern.data()) != nullptr, "cannot make a temporary folder");
    return pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

TestPki::TestPki(const std::string& caName, const std::vector<std::string>& dnsNames,
                 const std::vector<std::string>& ipAddresses)
    : folder_(MakeTempFolder("ph-pki")) {
    Key caKey = NewKey();
    Cert ca = NewCert(caKey.get(), caName, nullptr, 1);
    AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    Check(X509_sign(ca.get(), caKey.get(), EVP_sha256()) > 0, "cannot sign the CA");

    Key serverKey = NewKey();
    Cert server =
        NewCert(serverKey.get(), dnsNames.empty() ? "server" : dnsNames.front(), ca.get(), 2);
    std::string alt;
    for (const auto& dns : dnsNames) alt += (alt.empty() ? "DNS:" : ",DNS:") + dns;
    for (const auto& ip : ipAddresses) alt += (alt.empty() ? "IP:" : ",IP:") + ip;
    AddExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    if (!alt.empty()) AddExtension(server.get(), ca.get(), NID_subject_alt_name, alt);
    AddExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
    Check(X509_sign(server.get(), caKey.get(), EVP_sha256()) > 0, "cannot sign the server");

    caFile_ = folder_ / "ca.pem";
    certFile_ = folder_ / "server.pem";
    keyFile_ = folder_ / "server-key.pem";
    WritePem(caFile_, ca.get(), nullptr);
    WritePem(certFile_, server.get(), nullptr);
    WritePem(keyFile_, nullptr, serverKey.get());
}

TestPki::~TestPki() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace ph::test
