#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace pm::testing {

// An HTTP server on 127.0.0.1 with a free port, for tests and benchmarks that download. Add routes
// through Routes() before Start(). Handlers that stall use Nap(), which ends early when the server
// stops, so a test never waits for a stalled handler. With Tls::SelfSigned it serves https:// with a
// certificate made on the spot that no client trusts.
class LoopbackServer {
public:
    enum class Tls { Off, SelfSigned };

    explicit LoopbackServer(Tls tls = Tls::Off);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& Routes() { return *server_; }
    void Start();
    std::string Url(std::string_view path) const;
    int Port() const { return port_; }

    // Sleeps up to `duration`; false when the server began stopping meanwhile.
    bool Nap(std::chrono::milliseconds duration) const;

private:
    struct Credentials;
    std::unique_ptr<Credentials> credentials_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    int port_ = -1;
};

}  // namespace pm::testing
