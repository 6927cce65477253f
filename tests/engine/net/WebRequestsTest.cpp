/*
 * Tests WebRequests end to end against a real server on the loopback address, covering results,
 * limits, refusals, progress, connection caps and cancelling. Requests move forward only while a
 * test calls Poll(), mostly through PollUntilDone, which also measures how long each call takes.
 * The fixture's routes play both well-behaved and hostile servers, and its atomic counters let a
 * test see what reached them. Handlers run on server threads, while the tests and Poll() stay on
 * the test's own thread.
 */
#include "engine/net/WebRequests.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/engine/net/TestPictures.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <cstdlib>
#include <random>

namespace pm {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

std::string AsString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// CPU time of the calling thread: what a Poll() costs the frame, whatever else the machine runs.
std::chrono::nanoseconds ThreadCpuTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// What one run of PollUntilDone measured: the costliest single Poll(), by CPU and by wall time,
// and when the requests finished.
struct Polled {
    // Work done inside one Poll() must stay well under a frame. Wall time also counts waiting (a
    // blocking call would show there, hundreds of ms), but on a loaded machine it also counts
    // being preempted, so it gets a looser bound.
    std::chrono::nanoseconds longestPollCpu{};
    Clock::duration longestPoll{};
    std::vector<Clock::duration> doneAfter;  // per request, from the start of polling
};

// Polls as a frame loop would (with 1 ms between frames) until every request is done or the
// deadline passes.
Polled PollUntilDone(WebRequests& web, const std::vector<std::shared_ptr<WebRequest>>& requests,
                     Clock::duration deadline = 15s) {
    Polled polled;
    // The maximum duration stands for "not seen done yet". A request that never finishes keeps it
    // and so fails a comparison with a time bound.
    polled.doneAfter.assign(requests.size(), Clock::duration::max());
    const auto start = Clock::now();
    for (;;) {
        bool all = true;
        // Completion is checked before polling, so requests that are already done are recorded at
        // once and cause no Poll() at all.
        for (std::size_t i = 0; i < requests.size(); ++i) {
            if (requests[i]->IsDone()) {
                if (polled.doneAfter[i] == Clock::duration::max()) polled.doneAfter[i] = Clock::now() - start;
            } else {
                all = false;
            }
        }
        // Running out of time is not reported here: callers have to check IsDone() or the result
        // themselves.
        if (all || Clock::now() - start > deadline) return polled;
        const auto before = Clock::now();
        const auto cpuBefore = ThreadCpuTime();
        web.Poll();
        // Only Poll() is between the two clock readings; the sleep and the bookkeeping above do
        // not count.
        polled.longestPollCpu = std::max(polled.longestPollCpu, ThreadCpuTime() - cpuBefore);
        polled.longestPoll = std::max(polled.longestPoll, Clock::now() - before);
        std::this_thread::sleep_for(1ms);
    }
}

// A port with a bound socket that never listens: connecting to it is refused at once.
class RefusingPort {
public:
    RefusingPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The address asks for port 0, so the system picks a free one, and getsockname reads back
        // which it was.
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    // Holding the socket open until here keeps the port reserved, so nothing else can start
    // listening on it during the test.
    ~RefusingPort() { close(fd_); }
    int Port() const { return port_; }

private:
    int fd_;
    int port_ = 0;
};

// Gives each test its own server, counters and WebRequests. All routes are added before the server
// starts, and the handlers reach the fixture's members through the captured this pointer.
class WebRequestsTest : public ::testing::Test {
protected:
    WebRequestsTest() {
        auto& routes = server_.Routes();
        // Counts answered requests on any route, so a test can prove that a refused request never
        // got as far as the server.
        routes.set_logger([this](const httplib::Request&, const httplib::Response&) { ++hits_; });
        routes.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello, loopback", "text/plain");
        });
        routes.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        routes.Get("/pic.png", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(AsString(testing::EncodePng(32, 16, pattern_)), "image/png");
        });
        routes.Get("/large.png", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(AsString(large_), "image/png");
        });
        routes.Get("/pic.jpg", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(AsString(testing::EncodeJpeg(32, 16, pattern_)), "image/jpeg");
        });
        // Redirects as many times as the number says and then answers: /hop/2 leads to /hop/1,
        // then to /hop/0, which sends "arrived".
        routes.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const int left = std::stoi(req.matches[1]);
            if (left == 0) {
                res.set_content("arrived", "text/plain");
            } else {
                res.set_redirect("/hop/" + std::to_string(left - 1));
            }
        });
        routes.Get("/loop", [this](const httplib::Request&, httplib::Response& res) {
            ++loopHits_;
            res.set_redirect("/loop");
        });
        routes.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        // The port is read when the request arrives, because it is not known yet while the routes
        // are being added.
        routes.Get("/to-ftp", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1:" + std::to_string(server_.Port()) + "/file");
        });
        // Chunked answers carry no Content-Length, so the client can find the excess only by
        // counting what arrives. Left alone, the body ends after 153 blocks of 65,536 bytes, just
        // over 10 MB.
        routes.Get("/huge-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
                static const std::string block(64 * 1024, 'x');
                if (offset >= 10'000'000) {
                    sink.done();
                    return true;
                }
                return sink.write(block.data(), block.size());
            });
        });
        // Sends one byte a second without end. It stops when the write fails or when the server
        // shuts down, since either makes the provider return false.
        routes.Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
                return sink.write("x", 1) && server_.Nap(1000ms);
            });
        });
        // Sends nothing for 30 s, not even headers. Nap() ends early on shutdown, so the fixture's
        // teardown does not wait that long.
        routes.Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
            server_.Nap(30s);
            res.set_content("too late", "text/plain");
        });
        routes.Get("/garbage.png", [](const httplib::Request&, httplib::Response& res) {
            // The fixed seed makes the noise the same in each run, so a failure can be repeated.
            std::mt19937 random(7);
            std::string noise(5000, '\0');
            for (char& c : noise) c = static_cast<char>(random());
            res.set_content(noise, "image/png");
        });
        // The header checksum is valid and only the size is false, so the decoder has to refuse
        // the claimed dimensions themselves.
        routes.Get("/giant.png", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(AsString(testing::WithPngSize(testing::EncodePng(32, 16, pattern_), 65535, 65535)),
                            "image/png");
        });
        routes.Get("/truncated.png", [this](const httplib::Request&, httplib::Response& res) {
            const std::string png = AsString(testing::EncodePng(32, 16, pattern_));
            res.set_content(png.substr(0, png.size() / 2), "image/png");
        });
        // set_content sends the length up front, unlike the chunked route. 2 MiB is twice the
        // default limit for pictures.
        routes.Get("/big.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(2 * 1024 * 1024, 'p'), "image/png");
        });
        routes.Get(R"(/busy/\d+)", [this](const httplib::Request&, httplib::Response& res) {
            const int now = ++busy_;
            // Raises the recorded maximum without a lock. With now = 5 and seen = 3 it stores 5;
            // if another thread stored 6 first, the failed exchange loads 6 into seen and the loop
            // ends. An exchange that fails for no reason is simply tried again.
            for (int seen = mostBusy_; now > seen && !mostBusy_.compare_exchange_weak(seen, now);) {
            }
            server_.Nap(100ms);  // long enough that the first connections overlap even on a busy machine
            // Lowered before the answer goes out, so a request that the client starts after
            // receiving this one is never counted together with it.
            --busy_;
            res.set_content("done", "text/plain");
        });
        // Sends 64 KiB as four blocks of 16 KiB with 40 ms before each but the first, so the body
        // takes at least about 120 ms. The length is announced, which gives the client a total to
        // measure progress against.
        routes.Get("/paced", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(64 * 1024, "text/plain",
                                     [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         static const std::string block(16 * 1024, 'p');
                                         return (offset == 0 || server_.Nap(40ms)) && sink.write(block.data(), block.size());
                                     });
        });
        server_.Start();
    }

    // What the handlers touch outlives the server's threads.
    const Bytes pattern_ = testing::PatternRgba(32, 16);
    // At the size cap: decoding it takes about a frame or more, so it must not happen inside Poll().
    const Bytes large_ = testing::EncodePng(1024, 1024, testing::PatternRgba(1024, 1024));
    std::atomic<int> hits_{0};
    std::atomic<int> loopHits_{0};
    std::atomic<int> busy_{0};
    std::atomic<int> mostBusy_{0};
    testing::LoopbackServer server_;
    // Read through a callback and not copied into web_, so a test can switch the network off and
    // on between requests.
    Reachability reachability_ = Reachability::LocalArea;
    // Declared after the server: its connections close before the server stops.
    WebRequests web_{[this] { return reachability_; }};
};

// Starts all seven requests before the first Poll(), so successes and HTTP errors share the same
// polling. Five redirects are still accepted here; the next test shows that six are not.
TEST_F(WebRequestsTest, DeliversTextPicturesAndHttpErrors) {
    auto text = web_.GetText(server_.Url("/text"));
    auto missing = web_.GetText(server_.Url("/missing"));
    auto missingPicture = web_.GetPicture(server_.Url("/missing"));
    auto png = web_.GetPicture(server_.Url("/pic.png"));
    auto jpeg = web_.GetPicture(server_.Url("/pic.jpg"));
    auto fiveHops = web_.GetText(server_.Url("/hop/5"));
    auto large = web_.GetPicture(server_.Url("/large.png"));
    EXPECT_FALSE(text->IsDone());
    const Polled polled = PollUntilDone(web_, {text, missing, missingPicture, png, jpeg, fiveHops, large});
    EXPECT_EQ(web_.InFlight(), 0u);
    // The large picture is part of this run, so decoding it inside Poll() would show up in these
    // two bounds.
    EXPECT_LT(polled.longestPollCpu, 20ms);
    EXPECT_LT(polled.longestPoll, 100ms);

    for (const auto& ok : {text, png, jpeg, fiveHops, large}) {
        ASSERT_TRUE(ok->IsDone()) << ok->Url();
        EXPECT_EQ(ok->ResponseCode(), 200) << ok->Url();
        EXPECT_FALSE(ok->IsNetworkError()) << ok->Url();
        EXPECT_EQ(ok->Error(), WebError::None) << ok->ErrorText();
        EXPECT_EQ(ok->ErrorText(), "");
        EXPECT_EQ(ok->Progress(), 1.0f);
    }
    EXPECT_EQ(text->Text(), "hello, loopback");
    EXPECT_EQ(text->GetPicture(), nullptr);
    EXPECT_EQ(fiveHops->Text(), "arrived");
    ASSERT_NE(png->GetPicture(), nullptr);
    EXPECT_EQ(png->GetPicture()->width, 32);
    EXPECT_EQ(png->GetPicture()->height, 16);
    EXPECT_EQ(png->GetPicture()->rgba, pattern_);
    ASSERT_NE(large->GetPicture(), nullptr);
    EXPECT_EQ(large->GetPicture()->rgba, testing::PatternRgba(1024, 1024));
    ASSERT_NE(jpeg->GetPicture(), nullptr);
    // JPEG is lossy, so its pixels are not compared here as the PNG's are.
    EXPECT_EQ(jpeg->GetPicture()->width, 32);

    // An HTTP error is an answer from the server and not a network failure: the code and, for
    // text, the body stay readable, while a picture request yields no picture.
    for (const auto& notFound : {missing, missingPicture}) {
        ASSERT_TRUE(notFound->IsDone());
        EXPECT_EQ(notFound->ResponseCode(), 404);
        EXPECT_FALSE(notFound->IsNetworkError());
        EXPECT_EQ(notFound->Error(), WebError::Http);
        EXPECT_EQ(notFound->ErrorText(), "web request to " + notFound->Url() + ": the server answered 404");
        EXPECT_EQ(notFound->GetPicture(), nullptr);
    }
    EXPECT_EQ(missing->Text(), "not here");
}

// Runs all the bad servers side by side, so one that stalls must not keep the others from ending
// in time. Each row gives the error it expects and a time bound, and the Poll() bounds cover the
// whole run.
TEST_F(WebRequestsTest, HostileServersAreRefusedWithinTheirLimitsWhilePollStaysShort) {
    RefusingPort refusing;
    // One byte a second is far below 100, so the transfer should end soon after the 1 s window.
    WebLimits dripLimits;  // only the low-speed limit can end it in time
    dripLimits.lowSpeedBytesPerSecond = 100;
    dripLimits.lowSpeedTime = 1s;
    WebLimits silentLimits;  // only the total time-out can end it in time
    // Zero switches the low-speed rule off, which leaves the total time-out of 1000 ms to end the
    // request.
    silentLimits.lowSpeedBytesPerSecond = 0;
    silentLimits.totalTimeout = 1000ms;
    const WebLimits defaults;

    struct Case {
        const char* name;
        std::string url;
        WebRequest::Kind kind;
        WebLimits limits;
        WebError expected;
        // Counted from the start of polling, so any wait for a free connection is included.
        Clock::duration within;
    };
    using Kind = WebRequest::Kind;
    // The order of the rows matters: the checks of the byte-cap messages below refer to the first
    // two by index.
    const Case cases[] = {
        {"10 MB chunked text", server_.Url("/huge-chunked"), Kind::Text, defaults, WebError::TooLarge, 3s},
        {"10 MB chunked picture", server_.Url("/huge-chunked"), Kind::Picture, defaults, WebError::TooLarge, 3s},
        {"2 MiB picture with its length", server_.Url("/big.png"), Kind::Picture, defaults, WebError::TooLarge, 3s},
        {"a byte a second", server_.Url("/drip"), Kind::Text, dripLimits, WebError::TimedOut, 4s},
        {"silent server", server_.Url("/silent"), Kind::Text, silentLimits, WebError::TimedOut, 3s},
        {"redirect to file://", server_.Url("/to-file"), Kind::Text, defaults, WebError::RefusedRedirect, 3s},
        {"redirect to ftp://", server_.Url("/to-ftp"), Kind::Text, defaults, WebError::RefusedRedirect, 3s},
        {"redirect loop", server_.Url("/loop"), Kind::Text, defaults, WebError::TooManyRedirects, 3s},
        {"six redirects", server_.Url("/hop/6"), Kind::Text, defaults, WebError::TooManyRedirects, 3s},
        {"garbage as a picture", server_.Url("/garbage.png"), Kind::Picture, defaults, WebError::BadPicture, 3s},
        {"PNG claiming 65535x65535", server_.Url("/giant.png"), Kind::Picture, defaults, WebError::BadPicture, 3s},
        {"truncated PNG", server_.Url("/truncated.png"), Kind::Picture, defaults, WebError::BadPicture, 3s},
        {"nobody listening", "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/", Kind::Text, defaults,
         WebError::Connect, 3s},
    };

    std::vector<std::shared_ptr<WebRequest>> requests;
    for (const Case& c : cases) {
        requests.push_back(c.kind == Kind::Text ? web_.GetText(c.url, c.limits) : web_.GetPicture(c.url, c.limits));
    }
    const Polled polled = PollUntilDone(web_, requests);

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const WebRequest& r = *requests[i];
        ASSERT_TRUE(r.IsDone()) << c.name;
        EXPECT_EQ(r.Error(), c.expected) << c.name << ": " << r.ErrorText();
        EXPECT_TRUE(r.IsNetworkError()) << c.name;
        EXPECT_LT(polled.doneAfter[i], c.within) << c.name;
        // Nothing of the body is handed out after a refusal, even where part of it had arrived, as
        // in the oversized and slow cases.
        EXPECT_EQ(r.Text(), "") << c.name;
        EXPECT_EQ(r.GetPicture(), nullptr) << c.name;
        // rfind from position 0 can match only at the start, so this checks that the message opens
        // with the address requested.
        EXPECT_EQ(r.ErrorText().rfind("web request to " + c.url + ": ", 0), 0u) << c.name << ": " << r.ErrorText();
    }
    // The byte-cap message names the cap that applied.
    EXPECT_NE(requests[0]->ErrorText().find("262144-byte limit for text"), std::string::npos);
    // 262144 is 256 KiB and 1048576 is 1 MiB: the same route is stopped at a different cap
    // depending on the kind of request.
    EXPECT_NE(requests[1]->ErrorText().find("1048576-byte limit for pictures"), std::string::npos);
    // One first request and five followed redirects, then curl gives up.
    EXPECT_EQ(loopHits_.load(), 6);
    EXPECT_LT(polled.longestPollCpu, 20ms);
    EXPECT_LT(polled.longestPoll, 100ms);
    EXPECT_EQ(web_.InFlight(), 0u);
}

// Covers requests that fail before any transfer begins. They must be done as soon as GetText or
// GetPicture returns, so IsDone() is asserted without a Poll() in between.
TEST_F(WebRequestsTest, NoNetworkBadAddressesAndBadLimitsFailAtOnceWithoutAConnection) {
    reachability_ = Reachability::None;
    EXPECT_EQ(web_.CurrentReachability(), Reachability::None);
    auto offline = web_.GetPicture(server_.Url("/pic.png"));
    ASSERT_TRUE(offline->IsDone());
    EXPECT_TRUE(offline->IsNetworkError());
    EXPECT_EQ(offline->Error(), WebError::NoNetwork);
    EXPECT_EQ(offline->ResponseCode(), 0);
    EXPECT_EQ(offline->ErrorText(), "web request to " + server_.Url("/pic.png") +
                                        ": the device has no network; try again once it is connected");

    // With a network reported again, the addresses themselves are the only reason left to fail.
    reachability_ = Reachability::Carrier;
    // The last address holds a zero byte. Its length of 19 (17 characters, the zero and the x) is
    // passed explicitly, since the string would otherwise end at the zero.
    const std::vector<std::string> badAddresses = {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "no address",
                                  "", "127.0.0.1/text", std::string("http://127.0.0.1/\0x", 19)};
    for (const std::string& url : badAddresses) {
        auto bad = web_.GetText(url);
        ASSERT_TRUE(bad->IsDone()) << url;
        EXPECT_TRUE(bad->IsNetworkError()) << url;
        EXPECT_EQ(bad->Error(), WebError::BadAddress) << url << ": " << bad->ErrorText();
    }
    struct BadLimits {
        WebLimits limits;
        const char* says;
    };
    // Each entry spoils one field and leaves the rest at their defaults, so the message has to
    // name exactly that field.
    std::vector<BadLimits> badLimits(4);
    badLimits[0].limits.totalTimeout = 0ms;
    badLimits[0].says = "the limit totalTimeout (ms) is 0, but it must be above 0; fix the request's limits";
    badLimits[1].limits.maxRedirects = -1;
    badLimits[1].says = "the limit maxRedirects is -1, but it must be 0 or more";
    badLimits[2].limits.textMaxBytes = 0;
    badLimits[2].says = "the limit textMaxBytes is 0, but it must be above 0";
    badLimits[3].limits.lowSpeedTime = -1s;
    badLimits[3].says = "the limit lowSpeedTime (s) is -1, but it must be 0 (off) or more";
    for (const BadLimits& c : badLimits) {
        auto bad = web_.GetText(server_.Url("/text"), c.limits);
        ASSERT_TRUE(bad->IsDone()) << c.says;
        EXPECT_EQ(bad->Error(), WebError::BadLimits) << c.says;
        EXPECT_NE(bad->ErrorText().find(c.says), std::string::npos) << bad->ErrorText();
    }
    EXPECT_EQ(web_.InFlight(), 0u);
    // Polling with nothing in flight must leave the server untouched as well.
    web_.Poll();
    EXPECT_EQ(hits_.load(), 0);

    // The same address works once there is a network.
    auto online = web_.GetText(server_.Url("/text"));
    PollUntilDone(web_, {online});
    EXPECT_EQ(online->Text(), "hello, loopback");
    // Exactly one hit for the whole test: the request that was allowed through.
    EXPECT_EQ(hits_.load(), 1);
}

TEST_F(WebRequestsTest, ProgressRisesWithTheBodyAndIsOneOnlyWhenDone) {
    auto request = web_.GetText(server_.Url("/paced"));
    std::vector<float> seen;
    const auto end = Clock::now() + 10s;
    // Polls by hand because PollUntilDone does not sample Progress(). The 10 s limit keeps a stuck
    // transfer from hanging the test.
    while (!request->IsDone() && Clock::now() < end) {
        web_.Poll();
        seen.push_back(request->Progress());
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(request->IsDone()) << request->ErrorText();
    EXPECT_EQ(request->Text().size(), 64u * 1024u);
    EXPECT_EQ(request->Progress(), 1.0f);
    // Equal neighbours are fine, since many polls see no new data; a single drop fails.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // After one, two or three of the four blocks, the share received is 0.25, 0.5 or 0.75, all
    // inside this window. Jumping straight from 0 to 1 would find no such sample.
    const bool midway = std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0.2f && p < 0.9f; });
    EXPECT_TRUE(midway) << "no progress was reported while the body arrived";
}

// Twelve requests compete for the connections to one host. All must finish, so those above the cap
// have to wait their turn and not fail.
TEST_F(WebRequestsTest, ConnectionsToOneServerAreCappedAndTheRestWait) {
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (int i = 0; i < 12; ++i) requests.push_back(web_.GetText(server_.Url("/busy/" + std::to_string(i))));
    PollUntilDone(web_, requests);
    for (const auto& r : requests) EXPECT_EQ(r->Text(), "done") << r->Url() << ": " << r->ErrorText();
    // Equality checks both directions: a higher count breaks the cap, and a lower one means that
    // the allowed connections were not used in parallel.
    EXPECT_EQ(mostBusy_.load(), web_.Defaults().maxConnectionsPerHost);
}

TEST_F(WebRequestsTest, LoopbackAddressesBypassAnEnvironmentProxy) {
    // A proxy that refuses every connection: any request sent through it fails.
    RefusingPort proxy;
    const std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.Port());
    const char* saved = std::getenv("http_proxy");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    const std::string savedValue = saved ? saved : "";
    setenv("http_proxy", proxyUrl.c_str(), 1);
    auto request = web_.GetText(server_.Url("/text"));
    PollUntilDone(web_, {request});
    // The environment belongs to the whole process, so it is restored before the result is
    // checked, and later tests see the old value or none.
    if (saved) {
        setenv("http_proxy", savedValue.c_str(), 1);
    } else {
        unsetenv("http_proxy");
    }
    EXPECT_EQ(request->Text(), "hello, loopback") << request->ErrorText();
}

// The TLS handshake must fail, so the outcome is a connection error that mentions the certificate,
// and the route's body never reaches the caller.
TEST(WebRequestsTls, AnUntrustedCertificateIsRefused) {
    testing::LoopbackServer server(testing::LoopbackServer::Tls::SelfSigned);
    server.Routes().Get("/text", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("secret", "text/plain");
    });
    server.Start();
    // Declared after the server, so it is destroyed first and its connections close before the
    // server stops.
    WebRequests web([] { return Reachability::LocalArea; });
    auto request = web.GetText(server.Url("/text"));
    PollUntilDone(web, {request});
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), WebError::Connect) << request->ErrorText();
    EXPECT_NE(request->ErrorText().find("certificate"), std::string::npos) << request->ErrorText();
    EXPECT_EQ(request->Text(), "");
}

// Checks both ways of abandoning a transfer, from the client's side through InFlight() and Error()
// and from the server's side through failed writes.
TEST(WebRequestsCancel, DroppingTheLastReferenceOrTheSystemEndsTheTransfer) {
    testing::LoopbackServer server;
    std::atomic<int> started{0};
    std::atomic<int> hungUp{0};
    server.Routes().Get("/forever", [&](const httplib::Request&, httplib::Response& res) {
        ++started;
        res.set_chunked_content_provider("text/plain", [&](std::size_t, httplib::DataSink& sink) {
            // A failed write is how the server learns that the client has closed the connection.
            // The short nap between bytes makes that show up quickly.
            if (!sink.write("x", 1)) {
                ++hungUp;
                return false;
            }
            return server.Nap(20ms);
        });
    });
    server.Start();
    // Runs poll until the counter reaches value or 5 s pass, and tells whether it got there. The
    // client advances only through poll, so merely sleeping would not be enough while a request
    // has yet to start.
    auto waitFor = [](const std::atomic<int>& counter, int value, auto&& poll) {
        const auto end = Clock::now() + 5s;
        while (counter < value && Clock::now() < end) {
            poll();
            std::this_thread::sleep_for(1ms);
        }
        return counter >= value;
    };

    auto web = std::make_unique<WebRequests>([] { return Reachability::LocalArea; });
    auto dropped = web->GetText(server.Url("/forever"));
    ASSERT_TRUE(waitFor(started, 1, [&] { web->Poll(); }));
    EXPECT_EQ(web->InFlight(), 1u);
    // This was the last reference, so the request leaves the in-flight count at once, without
    // another Poll().
    dropped.reset();
    EXPECT_EQ(web->InFlight(), 0u);
    EXPECT_TRUE(waitFor(hungUp, 1, [&] { web->Poll(); })) << "the server kept sending to a cancelled request";

    // Shutting the system down ends what is still held, so no waiter hangs.
    auto held = web->GetText(server.Url("/forever"));
    // The counter runs on from the first request, so the second one makes it 2.
    ASSERT_TRUE(waitFor(started, 2, [&] { web->Poll(); }));
    // The request object outlives the system through held and must already be marked done and
    // cancelled when the destructor returns.
    web.reset();
    ASSERT_TRUE(held->IsDone());
    EXPECT_EQ(held->Error(), WebError::Cancelled);
    EXPECT_TRUE(held->IsNetworkError());
    // There is nothing left to poll, so this only waits for the server to notice the second
    // hang-up.
    EXPECT_TRUE(waitFor(hungUp, 2, [] {}));
}

}  // namespace
}  // namespace pm
