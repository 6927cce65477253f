#include "tests/engine/net/LoopbackServer.h"

#include <csignal>
#include <stdexcept>

namespace pm::testing {

LoopbackServer::LoopbackServer() {
    // httplib writes without MSG_NOSIGNAL: a client that hangs up must not kill the test process.
    std::signal(SIGPIPE, SIG_IGN);
    server_.set_keep_alive_timeout(1);
    // Headers and body go out in separate writes: with Nagle on, each answer on a reused connection
    // waits for the client's delayed acknowledgement (40 ms), which would swamp what we measure.
    server_.set_tcp_nodelay(true);
}

LoopbackServer::~LoopbackServer() {
    stopping_ = true;
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

void LoopbackServer::Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("loopback server: no free port on 127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string LoopbackServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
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
