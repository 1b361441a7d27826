/*
 * Builds a throwaway two-level certificate chain for tests that need a TLS server on the loopback
 * address. A self-signed authority is made first, then a server certificate signed with the
 * authority's key, and both certificates and the server's key are written as PEM files. The
 * authority's key stays in memory and is freed at the end, so nothing more can be signed by it
 * later. Callers must check ok before using the paths, which are filled in even when a step fails.
 */
#pragma once
// A certificate authority and a server certificate for 127.0.0.1, made by the test with OpenSSL, written
// as PEM files into a folder.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace twitter_test {

struct STestCertificates {
    std::string caFile;
    std::string serverCertFile;
    std::string serverKeyFile;
    bool ok = false;
};

// The value uses OpenSSL's configuration syntax, such as "critical,CA:TRUE". The context supplies
// issuer and subject for values worked out from a certificate.
inline bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (extension == nullptr)
        return false;
    const bool ok = X509_add_ext(cert, extension, -1) == 1;
    // X509_add_ext stores a copy, so the extension is freed here whether or not it was added.
    X509_EXTENSION_free(extension);
    return ok;
}

// A null issuer makes the certificate self-signed. The caller owns the result and keeps ownership
// of both keys; null means an extension or the signature failed.
inline X509* MakeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, bool ca,
                             long serial) {
    X509* cert = X509_new();
    // Versions count from zero, so 2 means X.509 version 3, which extensions require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Validity starts an hour in the past, so a slightly different clock does not reject the
    // certificate, and ends a day from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24);
    // The key must be set before the extensions, since the "hash" subject key identifier is
    // computed from it.
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1,
                               0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer ? issuer : cert;
    bool ok = ca ? AddExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE") &&
                       AddExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign") &&
                       AddExtension(cert, signer, NID_subject_key_identifier, "hash")
                 : AddExtension(cert, signer, NID_basic_constraints, "CA:FALSE") &&
                       AddExtension(cert, signer, NID_subject_alt_name, "IP:127.0.0.1") &&
                       AddExtension(cert, signer, NID_ext_key_usage, "serverAuth");
    // Signing comes last because the signature covers every field set above. X509_sign returns the
    // signature's length, or 0 on failure.
    ok = ok && X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256()) > 0;
    if (!ok) {
        X509_free(cert);
        return nullptr;
    }
    return cert;
}

// Writes the certificate if there is one, otherwise the key, unencrypted so that a server can load
// it without a passphrase.
inline bool WritePem(const std::string& path, X509* cert, EVP_PKEY* key) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return false;
    const bool ok = cert ? PEM_write_X509(file, cert) == 1
                         : PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    std::fclose(file);
    return ok;
}

// prefix names the files, so that two authorities can live in one folder.
inline STestCertificates MakeTestCertificates(const std::filesystem::path& folder, const std::string& prefix) {
    STestCertificates out;
    out.caFile = (folder / (prefix + "-ca.pem")).string();
    out.serverCertFile = (folder / (prefix + "-server.pem")).string();
    out.serverKeyFile = (folder / (prefix + "-server-key.pem")).string();
    EVP_PKEY* caKey = EVP_EC_gen("P-256");
    EVP_PKEY* serverKey = EVP_EC_gen("P-256");
    X509* ca = caKey ? MakeCertificate(caKey, (prefix + " test CA").c_str(), nullptr, nullptr, true, 1) : nullptr;
    X509* server = (ca && serverKey) ? MakeCertificate(serverKey, "127.0.0.1", ca, caKey, false, 2) : nullptr;
    out.ok = server != nullptr && WritePem(out.caFile, ca, nullptr) && WritePem(out.serverCertFile, server, nullptr) &&
             WritePem(out.serverKeyFile, nullptr, serverKey);
    // The OpenSSL free functions accept null, so this clean-up serves every path, including a
    // failed key or certificate.
    X509_free(server);
    X509_free(ca);
    EVP_PKEY_free(serverKey);
    EVP_PKEY_free(caKey);
    return out;
}

}  // namespace twitter_test
