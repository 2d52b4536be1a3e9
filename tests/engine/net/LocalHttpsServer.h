// A real HTTPS server (cpp-httplib over OpenSSL) on 127.0.0.1 and an ephemeral port, with a
// self-signed certificate for 127.0.0.1 made afresh for each test; the client trusts it through
// the PEM file that writeCertificate() makes. Add routes to server() before start().
#pragma once

#include <httplib.h>
#undef DELETE // see LocalHttpServer.h

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

class LocalHttpsServer {
public:
    LocalHttpsServer() {
        key_ = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
        certificate_ = X509_new();
        if (!key_ || !certificate_) {
            return;
        }
        X509_set_version(certificate_, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate_), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate_), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate_), 24 * 3600);
        X509_set_pubkey(certificate_, key_);
        X509_NAME* name = X509_get_subject_name(certificate_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(certificate_, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, certificate_, certificate_, nullptr, nullptr, 0);
        for (auto [id, value] : {std::pair{NID_basic_constraints, "critical,CA:TRUE"},
                                 std::pair{NID_subject_alt_name, "IP:127.0.0.1"}}) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, id, value);
            X509_add_ext(certificate_, extension, -1);
            X509_EXTENSION_free(extension);
        }
        X509_sign(certificate_, key_, EVP_sha256());
        server_ = std::make_unique<httplib::SSLServer>(certificate_, key_);
        // One request a connection, so that stopping never waits on a client's idle one.
        server_->set_keep_alive_max_count(1);
    }
    ~LocalHttpsServer() {
        stop();
        server_.reset();
        X509_free(certificate_);
        EVP_PKEY_free(key_);
    }
    LocalHttpsServer(const LocalHttpsServer&) = delete;
    LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

    httplib::Server& server() { return *server_; }

    // The certificate as PEM, for HttpClient::setCertificateAuthorities; false if it cannot be.
    bool writeCertificate(const std::string& path) const {
        FILE* file = std::fopen(path.c_str(), "w");
        if (!file) {
            return false;
        }
        const bool written = PEM_write_X509(file, certificate_) == 1;
        return std::fclose(file) == 0 && written;
    }

    // False if no certificate could be made, no port bound or the server did not come up.
    bool start() {
        if (!server_ || !server_->is_valid()) {
            return false;
        }
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) {
            return false;
        }
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        for (int i = 0; i < 5000 && !server_->is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return server_->is_running();
    }
    void stop() {
        if (thread_.joinable()) {
            server_->stop();
            thread_.join();
        }
    }

    std::string url(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    EVP_PKEY* key_ = nullptr;
    X509* certificate_ = nullptr;
    std::unique_ptr<httplib::SSLServer> server_;
    int port_ = 0;
    std::thread thread_;
};
