/*
 * Runs HTTP downloads through one libcurl multi handle and reports each outcome on the WebRequest
 * given to the caller. Start validates, configures an easy handle and registers the request in
 * active_; Poll drives the transfers, and Finish sorts each ended one into success, failure or,
 * for a picture, a decode job tracked in decoding_. CollectDecoded completes those pictures in a
 * later step. Both containers hold plain pointers, so the caller's shared_ptr keeps a request
 * alive, and Detach must remove it from them when it is destroyed early. A request that has ended
 * has a null owner_ and no longer refers to WebRequests.
 */
#include "engine/net/WebRequests.h"

#include "engine/net/CurlLibrary.h"
#include "engine/platform/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace pm {
namespace {

// The header stores curl's handles as void*; these two restore the types for the calls.
CURL* Easy(void* handle) { return static_cast<CURL*>(handle); }
CURLM* Multi(void* handle) { return static_cast<CURLM*>(handle); }

// The scheme of a well-formed absolute address, lower case; empty when curl cannot parse it.
std::string SchemeOf(const CurlLibrary& curl, const std::string& url) {
    std::unique_ptr<CURLU, decltype(curl.url_cleanup)> parsed(curl.url(), curl.url_cleanup);
    if (!parsed || curl.url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
    char* scheme = nullptr;
    if (curl.url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return {};
    std::string result = scheme;
    // curl allocated the string, so curl must free it, after the copy above.
    curl.free(scheme);
    return result;
}

// Empty when every limit can be applied; otherwise the first one that cannot, and its valid range.
std::string LimitsProblem(const WebLimits& limits) {
    auto bad = [](const char* name, long long value, const char* range) {
        return fmt::format("the limit {} is {}, but it must be {}; fix the request's limits", name, value, range);
    };
    // Zero is refused because curl does not read it as "at once": a total time-out of 0 means no
    // time-out, and a connect time-out of 0 means curl's own default. The limits are checked
    // whatever the kind of request, so a text request with pictureMaxWidth 0 fails too.
    if (limits.connectTimeout.count() <= 0) return bad("connectTimeout (ms)", limits.connectTimeout.count(), "above 0");
    if (limits.totalTimeout.count() <= 0) return bad("totalTimeout (ms)", limits.totalTimeout.count(), "above 0");
    if (limits.lowSpeedBytesPerSecond < 0) {
        return bad("lowSpeedBytesPerSecond", limits.lowSpeedBytesPerSecond, "0 (off) or more");
    }
    if (limits.lowSpeedTime.count() < 0) return bad("lowSpeedTime (s)", limits.lowSpeedTime.count(), "0 (off) or more");
    // To curl, -1 means unlimited redirects, so a negative value must not reach it.
    if (limits.maxRedirects < 0) return bad("maxRedirects", limits.maxRedirects, "0 or more");
    if (limits.textMaxBytes == 0) return bad("textMaxBytes", 0, "above 0");
    if (limits.pictureMaxBytes == 0) return bad("pictureMaxBytes", 0, "above 0");
    if (limits.pictureMaxWidth <= 0) return bad("pictureMaxWidth", limits.pictureMaxWidth, "above 0");
    if (limits.pictureMaxHeight <= 0) return bad("pictureMaxHeight", limits.pictureMaxHeight, "above 0");
    if (limits.maxConnectionsPerHost < 0) {
        return bad("maxConnectionsPerHost", limits.maxConnectionsPerHost, "0 (no cap) or more");
    }
    if (limits.maxConnections < 0) return bad("maxConnections", limits.maxConnections, "0 (no cap) or more");
    return {};
}

}  // namespace

WebRequest::WebRequest(Key, WebRequests* owner, std::string url, Kind kind, const WebLimits& limits)
    : owner_(owner), url_(std::move(url)), kind_(kind), limits_(limits) {}

WebRequest::~WebRequest() {
    // A request dropped before it ended is still known to curl or to the decoder. Detach removes
    // it there first, so that no callback or result reaches freed memory. Once the request has
    // ended owner_ is null, so it may outlive WebRequests.
    if (owner_) owner_->Detach(*this);
}

std::size_t WebRequest::ByteCap() const {
    return kind_ == Kind::Text ? limits_.textMaxBytes : limits_.pictureMaxBytes;
}

void WebRequest::Fail(WebError error, std::string text) {
    error_ = error;
    errorText_ = std::move(text);
    // A cut-off body must never be mistaken for the answer; an HTTP error page is kept to read.
    if (error != WebError::Http) body_.clear();
    // From here on the destructor no longer calls Detach, so the request must already be out of
    // active_ and decoding_. Cleared before Complete(), so whatever completion sets off finds the
    // request already released.
    owner_ = nullptr;
    Complete();
}

// The results must be in place before this call, since Complete() marks the request as ended. As
// with Fail, it must already be out of both containers.
void WebRequest::Succeed() {
    owner_ = nullptr;
    Complete();
}

WebRequests::WebRequests(ReachabilityProvider reachability, WebLimits defaults)
    : reachability_(std::move(reachability)), defaults_(defaults) {}

std::string WebRequests::StartCurl() {
    // multi_ is the sign that everything is running. After a failure it stays null, so the next
    // request tries again.
    if (multi_) return {};
    std::string problem;
    curl_ = LoadCurl(problem);
    if (!curl_) return problem + "; no web request can be made in this run";
    multi_ = curl_->multi_init();
    if (!multi_) return "out of memory for the transfer engine; try again later";
    curl_->multi_setopt(Multi(multi_), CURLMOPT_MAX_HOST_CONNECTIONS, defaults_.maxConnectionsPerHost);
    curl_->multi_setopt(Multi(multi_), CURLMOPT_MAX_TOTAL_CONNECTIONS, defaults_.maxConnections);
    return {};
}

WebRequests::~WebRequests() {
    // Whoever still holds a request sees it end instead of waiting for ever.
    for (WebRequest* request : active_) {
        curl_->multi_remove_handle(Multi(multi_), Easy(request->easy_));
        curl_->easy_cleanup(Easy(request->easy_));
        request->easy_ = nullptr;
    }
    std::vector<WebRequest*> unfinished(active_.begin(), active_.end());
    for (const auto& [id, request] : decoding_) unfinished.push_back(request);
    active_.clear();
    decoding_.clear();
    for (WebRequest* request : unfinished) {
        request->Fail(WebError::Cancelled,
                      fmt::format("web request to {}: cancelled because web requests were shut down",
                                  request->url_));
    }
    // Null if no request ever got as far as starting curl. The easy handles were removed and freed
    // above, before the multi handle they belonged to goes.
    if (multi_) curl_->multi_cleanup(Multi(multi_));
}

std::shared_ptr<WebRequest> WebRequests::GetText(std::string url) {
    return Start(std::move(url), WebRequest::Kind::Text, defaults_);
}
std::shared_ptr<WebRequest> WebRequests::GetText(std::string url, const WebLimits& limits) {
    return Start(std::move(url), WebRequest::Kind::Text, limits);
}
std::shared_ptr<WebRequest> WebRequests::GetPicture(std::string url) {
    return Start(std::move(url), WebRequest::Kind::Picture, defaults_);
}
std::shared_ptr<WebRequest> WebRequests::GetPicture(std::string url, const WebLimits& limits) {
    return Start(std::move(url), WebRequest::Kind::Picture, limits);
}

// Returns a request in every case, never null: a failure found here is recorded on the request,
// which has then already ended when the caller receives it. The address check comes after
// StartCurl because it uses curl's own parser.
std::shared_ptr<WebRequest> WebRequests::Start(std::string url, WebRequest::Kind kind,
                                               const WebLimits& limits) {
    auto request = std::make_shared<WebRequest>(WebRequest::Key{}, this, std::move(url), kind, limits);
    WebRequest& r = *request;
    // Asked first, so a device without a network does not even load libcurl.
    if (reachability_() == Reachability::None) {
        r.Fail(WebError::NoNetwork,
               fmt::format("web request to {}: the device has no network; try again once it is "
                           "connected",
                           r.url_));
        return request;
    }
    if (std::string problem = LimitsProblem(limits); !problem.empty()) {
        r.Fail(WebError::BadLimits, fmt::format("web request to {}: {}", r.url_, problem));
        return request;
    }
    if (std::string problem = StartCurl(); !problem.empty()) {
        r.Fail(WebError::Transfer, fmt::format("web request to {}: {}", r.url_, problem));
        return request;
    }
    const std::string scheme = SchemeOf(*curl_, r.url_);
    // curl receives the address as a C string and would silently stop at an embedded NUL, fetching
    // something other than what Url() reports.
    if (r.url_.find('\0') != std::string::npos || (scheme != "http" && scheme != "https")) {
        r.Fail(WebError::BadAddress,
               fmt::format("web request to {}: not a valid http:// or https:// address; only those "
                           "are fetched, fix the address",
                           r.url_));
        return request;
    }

    CURL* easy = curl_->easy_init();
    if (!easy) {
        r.Fail(WebError::Transfer,
               fmt::format("web request to {}: out of memory for a transfer; try again later", r.url_));
        return request;
    }
    // Every option must take: a curl that ignored the protocol list would follow any redirect.
    CURLcode setFailed = CURLE_OK;
    // Keeps the first error and skips the remaining options, so one check after the list is
    // enough. easy_setopt is variadic and converts nothing: numeric options need a real long or
    // curl_off_t, hence the 1L literals and the casts. The pointers to r passed below stay in curl
    // until the handle is cleaned up, so the request must stay at its address until then.
    auto set = [&](CURLoption option, auto value) {
        if (setFailed == CURLE_OK) setFailed = curl_->easy_setopt(easy, option, value);
    };
    set(CURLOPT_URL, r.url_.c_str());
    set(CURLOPT_HTTPGET, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, limits.maxRedirects);
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
    set(CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.lowSpeedTime.count()));
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    // An environment proxy must never see loopback traffic (local servers, tests).
    set(CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    // Refuses at once an answer whose announced length is over the cap; bodies of unknown length
    // are counted in OnBody.
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.ByteCap()));
    set(CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
    set(CURLOPT_WRITEDATA, &r);
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, &WebRequest::OnProgress);
    set(CURLOPT_XFERINFODATA, &r);
    set(CURLOPT_ERRORBUFFER, r.curlError_);
    set(CURLOPT_PRIVATE, &r);
    if (setFailed != CURLE_OK) {
        // The handle has not joined multi_ yet, so freeing it is enough.
        curl_->easy_cleanup(easy);
        r.Fail(WebError::Transfer,
               fmt::format("web request to {}: this libcurl refused a required option ({}); install "
                           "libcurl 7.85 or newer",
                           r.url_, curl_->easy_strerror(setFailed)));
        return request;
    }
    // Adding only registers the transfer; it advances when Poll calls multi_perform.
    if (curl_->multi_add_handle(Multi(multi_), easy) != CURLM_OK) {
        curl_->easy_cleanup(easy);
        r.Fail(WebError::Transfer,
               fmt::format("web request to {}: the transfer could not be started; try again later",
                           r.url_));
        return request;
    }
    // Set together with active_, and only after curl accepted the handle: Detach takes a non-null
    // easy_ to mean that the request is in both the multi handle and active_.
    r.easy_ = easy;
    active_.insert(&r);
    return request;
}

static_assert(std::is_same_v<curl_off_t, std::int64_t>, "OnProgress must match curl's signature");

// Called by curl from within multi_perform, once per piece of the body. A body of exactly the cap
// is accepted. With the default text cap of 262,144 bytes, 260,000 already held and a piece of
// 4,000 make 264,000, so the piece is refused and overCap_ tells Finish that the resulting write
// error was ours.
std::size_t WebRequest::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& r = *static_cast<WebRequest*>(user);
    const std::size_t length = size * count;
    if (r.body_.size() + length > r.ByteCap()) {
        r.overCap_ = true;
        return 0;  // curl ends the transfer with a write error
    }
    r.body_.append(data, length);
    return length;
}

int WebRequest::OnProgress(void* user, std::int64_t total, std::int64_t now, std::int64_t, std::int64_t) {
    // Short of 1: the request is not done until Poll() has finished it.
    if (total > 0) {
        static_cast<WebRequest*>(user)->SetProgress(0.99f * static_cast<float>(now) /
                                                    static_cast<float>(total));
    }
    // Any non-zero value, apart from curl's special continue code, would abort the transfer.
    return 0;
}

void WebRequests::Poll() {
    if (!active_.empty()) {
        int running = 0;
        if (CURLMcode failed = curl_->multi_perform(Multi(multi_), &running); failed != CURLM_OK) {
            // Nothing would move again and no time-out would fire: end every transfer now.
            Log::Error(fmt::format("web requests: the transfer engine failed ({}); every running "
                                   "request ends, new ones may be tried",
                                   curl_->multi_strerror(failed)));
            std::vector<WebRequest*> ended(active_.begin(), active_.end());
            for (WebRequest* request : ended) {
                Detach(*request);
                request->Fail(WebError::Transfer,
                              fmt::format("web request to {}: the transfer engine failed ({}); try again",
                                          request->url_, curl_->multi_strerror(failed)));
            }
            // Pictures being decoded no longer depend on curl, so they can still complete in this
            // call.
            CollectDecoded();
            return;
        }
        int queued = 0;
        // Reads curl's message queue rather than walking active_, because Finish erases from that
        // set.
        while (CURLMsg* message = curl_->multi_info_read(Multi(multi_), &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            WebRequest* request = nullptr;
            // Gives back the request pointer stored with CURLOPT_PRIVATE in Start.
            curl_->easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
            // The result is passed by value because Finish removes the handle, after which curl's
            // message is no longer valid.
            Finish(*request, message->data.result);
        }
    }
    // Runs even with no transfer active, since pictures may still be waiting for the decoder.
    CollectDecoded();
}

// Works in two steps: it first takes the request out of curl and active_, then decides the
// outcome. That order matters because Fail and Succeed clear owner_, after which nothing else
// would release the handle.
void WebRequests::Finish(WebRequest& r, int curlCode) {
    CURL* easy = Easy(r.easy_);
    // The code is stored in the easy handle, so it must be read before the cleanup. It stays 0 if
    // no answer came.
    curl_->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.responseCode_);
    curl_->multi_remove_handle(Multi(multi_), easy);
    curl_->easy_cleanup(easy);
    r.easy_ = nullptr;
    active_.erase(&r);

    // The error buffer holds the specific cause when curl wrote one; otherwise the general text
    // for the code is used.
    const std::string detail = r.curlError_[0] ? r.curlError_ : curl_->easy_strerror(CURLcode(curlCode));
    const std::string& url = r.url_;
    switch (curlCode) {
        case CURLE_OK:
            break;
        case CURLE_WRITE_ERROR:
        case CURLE_FILESIZE_EXCEEDED:
            // An announced length over the cap gives CURLE_FILESIZE_EXCEEDED; a body that grew
            // past it in OnBody gives CURLE_WRITE_ERROR with overCap_ set. A write error without
            // that flag falls through to the general transfer failure.
            if (curlCode == CURLE_FILESIZE_EXCEEDED || r.overCap_) {
                r.Fail(WebError::TooLarge,
                       fmt::format("web request to {}: the answer is over the {}-byte limit for {}; "
                                   "serve a smaller file or raise the limit",
                                   url, r.ByteCap(), r.kind_ == WebRequest::Kind::Text ? "text" : "pictures"));
                return;
            }
            [[fallthrough]];
        default:
            r.Fail(WebError::Transfer,
                   fmt::format("web request to {}: the transfer failed ({}); try again later", url, detail));
            return;
        case CURLE_UNSUPPORTED_PROTOCOL:
            r.Fail(WebError::RefusedRedirect,
                   fmt::format("web request to {}: refused a redirect to an address that is not http:// "
                               "or https:// ({}); fix the server's redirect",
                               url, detail));
            return;
        case CURLE_TOO_MANY_REDIRECTS:
            r.Fail(WebError::TooManyRedirects,
                   fmt::format("web request to {}: more than {} redirects ({}); fix the server's "
                               "redirects",
                               url, r.limits_.maxRedirects, detail));
            return;
        case CURLE_OPERATION_TIMEDOUT:
            r.Fail(WebError::TimedOut,
                   fmt::format("web request to {}: {}; the server is too slow or silent, try again "
                               "later",
                               url, detail));
            return;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
            r.Fail(WebError::Connect,
                   fmt::format("web request to {}: could not connect ({}); check the address and the "
                               "network",
                               url, detail));
            return;
    }

    // curl reports CURLE_OK for any complete HTTP answer, error pages included, so the status has
    // to be judged here. A 404 fails with Http and keeps its page in body_.
    if (r.responseCode_ >= 400) {
        r.Fail(WebError::Http, fmt::format("web request to {}: the server answered {}", url, r.responseCode_));
        return;
    }
    // For text, any code below 400 is a success, even one with no body such as 204.
    if (r.kind_ == WebRequest::Kind::Text) {
        r.Succeed();
        return;
    }
    // A 304 stops here. A 204 passes, but its empty body then makes DecodePicture report an empty
    // picture.
    if (r.responseCode_ < 200 || r.responseCode_ >= 300) {
        r.Fail(WebError::BadPicture,
               fmt::format("web request to {}: the server answered {} without a picture; serve the "
                           "picture with code 200",
                           url, r.responseCode_));
        return;
    }
    // Ids start at 1 because 0 means "not decoding" in decodeId_ and "nothing running" in the
    // queue.
    r.decodeId_ = nextDecodeId_++;
    decoding_.emplace(r.decodeId_, &r);
    // The bytes move to the worker and body_ is left empty, so Text() is empty for a picture. The
    // worker gets no pointer to the request, just the id, so the request may be destroyed while
    // its picture is being decoded.
    decoder_.Push(r.decodeId_, std::exchange(r.body_, {}),
                  PictureLimits{r.limits_.pictureMaxWidth, r.limits_.pictureMaxHeight, r.limits_.pictureMaxBytes});
}

void WebRequests::CollectDecoded() {
    // With nobody waiting there is nothing to fetch: Detach had the queue drop the results of
    // abandoned requests.
    if (decoding_.empty()) return;
    for (PictureDecodeQueue::Result& result : decoder_.TakeFinished()) {
        const auto found = decoding_.find(result.id);
        // TakeFinished has already emptied the queue, so Drop cannot reach the results in this
        // loop. If completing one request destroys another whose result is also here, Detach
        // erases its id and the lookup skips it.
        if (found == decoding_.end()) continue;
        WebRequest& r = *found->second;
        // Unregistered before Succeed or Fail, because those clear owner_ and the destructor would
        // then leave a stale pointer in decoding_.
        decoding_.erase(found);
        r.decodeId_ = 0;
        if (result.decoded) {
            r.picture_ = std::move(result.decoded.picture);
            r.Succeed();
        } else {
            // Takes the decoder's own text, which already says what to send instead.
            r.Fail(WebError::BadPicture, fmt::format("web request to {}: {}", r.url_, result.decoded.error));
        }
    }
}

// Cancels whatever stage the request is in: a transfer has easy_ set, a decode job has decodeId_
// set, and Finish clears the first before setting the second. It does not complete the request;
// Poll calls Fail itself afterwards, while the destructor needs no more.
void WebRequests::Detach(WebRequest& r) {
    if (r.easy_) {
        // The handle leaves the multi handle before it is freed, the order curl requires.
        curl_->multi_remove_handle(Multi(multi_), Easy(r.easy_));
        curl_->easy_cleanup(Easy(r.easy_));
        r.easy_ = nullptr;
        active_.erase(&r);
    }
    if (r.decodeId_) {
        // Drop covers a job that is waiting, running or finished but not yet taken.
        decoder_.Drop(r.decodeId_);
        decoding_.erase(r.decodeId_);
        r.decodeId_ = 0;
    }
}

}  // namespace pm
