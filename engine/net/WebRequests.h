#pragma once
#include "engine/net/Picture.h"
#include "engine/net/PictureDecodeQueue.h"
#include "engine/object/AsyncOperation.h"
#include "engine/platform/Application.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace pm {

// What the device can reach: the application facility's own answer.
using Reachability = NetworkReachability;
using ReachabilityProvider = std::function<Reachability()>;

// Every limit a request works under, in one place. The defaults suit the game's downloads (a short
// list of promotions, a few icons); a request may carry its own copy.
struct WebLimits {
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};
    // A transfer slower than lowSpeedBytesPerSecond for lowSpeedTime is given up.
    long lowSpeedBytesPerSecond = 64;
    std::chrono::seconds lowSpeedTime{10};
    long maxRedirects = 5;
    std::size_t textMaxBytes = 256 * 1024;
    std::size_t pictureMaxBytes = 1024 * 1024;
    int pictureMaxWidth = 1024;
    int pictureMaxHeight = 1024;
    // Connections open at once, per server and in all; further requests wait their turn. A long
    // list must not open hundreds of sockets or overrun a small server's accept queue. These two
    // come from the defaults given to WebRequests; a request's own copy does not change them.
    long maxConnectionsPerHost = 4;
    long maxConnections = 16;
};

// Why a request failed. Everything but None and Http raises the network-error flag.
enum class WebError {
    None,
    Http,              // the server answered with a code of 400 or above
    NoNetwork,         // reachability said none: no connection was attempted
    BadAddress,        // not an http:// or https:// address
    BadLimits,         // a limit out of its range (a time-out of 0, a negative cap...)
    RefusedRedirect,   // a redirect to anything but http:// or https://
    TooManyRedirects,
    Connect,           // name lookup, connection or TLS failed
    TimedOut,          // the connect or total time-out, or the low-speed limit
    TooLarge,          // the body passed the byte cap
    Transfer,          // the connection broke or the answer was not HTTP
    BadPicture,        // the body arrived but is not a picture we accept
    Cancelled,         // the request system was shut down first
};

class WebRequests;
struct CurlLibrary;

// One GET. Await it with `co_await WaitFor(request)`; read the results once IsDone(). Dropping the
// last reference to an unfinished request cancels its transfer.
class WebRequest : public AsyncOperation {
public:
    enum class Kind { Text, Picture };

    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& Url() const { return url_; }
    Kind GetKind() const { return kind_; }
    // The last HTTP status line's code; 0 when no answer came.
    long ResponseCode() const { return responseCode_; }
    bool IsNetworkError() const { return error_ != WebError::None && error_ != WebError::Http; }
    WebError Error() const { return error_; }
    // Names the address and the cause, and what would fix it; empty on success.
    const std::string& ErrorText() const { return errorText_; }
    // The body of a finished text request, and of any HTTP error page; a picture's bytes are
    // handed to the decoder instead.
    const std::string& Text() const { return body_; }
    // The decoded picture of a successful picture download; null otherwise.
    const Picture* GetPicture() const { return picture_ ? &*picture_ : nullptr; }

private:
    friend class WebRequests;
    struct Key {};

public:
    // Made by WebRequests only (the key keeps others out while make_shared still works).
    WebRequest(Key, WebRequests* owner, std::string url, Kind kind, const WebLimits& limits);

private:
    std::size_t ByteCap() const;
    void Fail(WebError error, std::string text);
    // libcurl's write and progress callbacks.
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);
    static int OnProgress(void* user, std::int64_t total, std::int64_t now, std::int64_t, std::int64_t);
    void Succeed();

    WebRequests* owner_;
    std::string url_;
    Kind kind_;
    WebLimits limits_;
    void* easy_ = nullptr;  // the CURL handle while in flight
    std::uint64_t decodeId_ = 0;  // the decode job while decoding
    char curlError_[256] = {};
    std::string body_;
    bool overCap_ = false;
    long responseCode_ = 0;
    WebError error_ = WebError::None;
    std::string errorText_;
    std::optional<Picture> picture_;
};

// The engine's web requests on one libcurl multi handle. Poll() once a frame: it moves every transfer
// along without blocking and completes the requests that ended. Pictures are decoded on a background
// thread and completed by a later Poll(). Main thread only.
class WebRequests {
public:
    explicit WebRequests(ReachabilityProvider reachability, WebLimits defaults = {});
    ~WebRequests();
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    std::shared_ptr<WebRequest> GetText(std::string url);
    std::shared_ptr<WebRequest> GetText(std::string url, const WebLimits& limits);
    std::shared_ptr<WebRequest> GetPicture(std::string url);
    std::shared_ptr<WebRequest> GetPicture(std::string url, const WebLimits& limits);

    void Poll();

    Reachability CurrentReachability() const { return reachability_(); }
    const WebLimits& Defaults() const { return defaults_; }
    // Transfers still running plus finished pictures waiting to be decoded.
    std::size_t InFlight() const { return active_.size() + decoding_.size(); }

private:
    friend class WebRequest;

    std::shared_ptr<WebRequest> Start(std::string url, WebRequest::Kind kind, const WebLimits& limits);
    // Loads and starts libcurl and the multi handle at the first request that needs them. Empty
    // when they run; otherwise why they do not.
    std::string StartCurl();
    void Finish(WebRequest& request, int curlCode);
    void Detach(WebRequest& request);
    void CollectDecoded();

    ReachabilityProvider reachability_;
    WebLimits defaults_;
    const CurlLibrary* curl_ = nullptr;  // from the first request on, with multi_
    void* multi_ = nullptr;              // the CURLM handle
    std::unordered_set<WebRequest*> active_;
    // Pictures whose bytes have arrived, by decode job id, while the decoder works on them.
    std::unordered_map<std::uint64_t, WebRequest*> decoding_;
    std::uint64_t nextDecodeId_ = 1;
    PictureDecodeQueue decoder_;
};

}  // namespace pm
