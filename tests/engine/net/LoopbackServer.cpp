/*
 * Runs an httplib server on a thread of its own, over plain HTTP or over TLS with a freshly signed
 * certificate. The constructor builds the server so that routes can be added, Start() binds a port
 * and launches the listener, and the destructor stops and joins it. The destructor and stalled
 * handlers share stopping_, which Nap() watches.
 */
#include "tests/engine/net/LoopbackServer.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <csignal>
#include <stdexcept>

namespace pm::testing {

struct LoopbackServer::Credentials {
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;

    Credentials() {
        key = EVP_EC_gen("P-256");
        certificate = X509_new();
        if (!key || !certificate) throw std::runtime_error("loopback server: cannot make a test certificate");
        // X.509 versions count from zero, so 2 means version 3.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        // Valid from 60 s ago to 3600 s ahead, so a check made right away falls inside the dates.
        X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                                   -1, -1, 0);
        // Issuer and subject are the same name, and the certificate is signed with its own key:
        // that makes it self-signed.
        X509_set_issuer_name(certificate, name);
        if (X509_sign(certificate, key, EVP_sha256()) == 0) {
            throw std::runtime_error("loopback server: cannot sign the test certificate");
        }
    }
    ~Credentials() {
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
};

LoopbackServer::LoopbackServer(Tls tls) {
    // httplib writes without MSG_NOSIGNAL: a client that hangs up must not kill the test process.
    std::signal(SIGPIPE, SIG_IGN);
    if (tls == Tls::SelfSigned) {
        credentials_ = std::make_unique<Credentials>();
        server_ = std::make_unique<httplib::SSLServer>(credentials_->certificate, credentials_->key);
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    server_->set_keep_alive_timeout(1);
    // Headers and body go out in separate writes: with Nagle on, each answer on a reused connection
    // waits for the client's delayed acknowledgement (40 ms), which would swamp what we measure.
    server_->set_tcp_nodelay(true);
}

LoopbackServer::~LoopbackServer() {
    // Must be set before the join: napping handlers then return within about 5 ms instead of
    // holding the thread for their full nap.
    stopping_ = true;
    server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

void LoopbackServer::Start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("loopback server: no free port on 127.0.0.1");
    // The port is already bound here, so Url() is valid once Start() returns; the loop below also
    // waits until the server is running.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string LoopbackServer::Url(std::string_view path) const {
    return std::string(credentials_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) +
           std::string(path);
}

bool LoopbackServer::Nap(std::chrono::milliseconds duration) const {
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
        if (stopping_) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !stopping_;
}

}  // namespace pm::testing
