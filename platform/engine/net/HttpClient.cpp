/*
 * Checks outgoing HTTP requests on the main thread, passes them to a worker as self-contained jobs
 * and brings the answers back as callbacks on the main thread. A request waits in pending_ under
 * its id; a result, from the worker or from a refused address, passes through waiting_ and is
 * matched to that id, so removing the pending entry is enough to silence an answer. Deliveries are
 * queued on the scheduler through a shared link that is cut when the client goes. A callback runs
 * in a later frame than its send and may itself send, cancel or destroy the client.
 */
#include "engine/net/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/net/HttpWorker.h"
#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include <curl/curl.h>

namespace engine {

namespace {

// Process-wide, because curl's global set-up must run once however many clients are constructed.
std::once_flag curlReady;

// Longest time-out accepted, so that the milliseconds handed to curl stay in range.
constexpr double kMaxTimeoutSeconds = 24 * 3600;

// Unlike std::isalnum this ignores the locale and accepts negative char values, so the bytes of a
// non-ASCII UTF-8 character are never taken for letters.
bool isAsciiAlnum(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

const char* methodName(HttpRequest::Type type) {
    switch (type) {
    case HttpRequest::Type::GET:
        return "GET";
    case HttpRequest::Type::POST:
        return "POST";
    case HttpRequest::Type::PUT:
        return "PUT";
    case HttpRequest::Type::DELETE:
        return "DELETE";
    }
    return "?";
}

// The address without what may carry secrets: the query, the fragment and any user:password@.
std::string urlForLog(const std::string& url) {
    std::string shown = url.substr(0, url.find_first_of("?#"));
    size_t authority = shown.find("://");
    authority = authority == std::string::npos ? 0 : authority + 3;
    const size_t path = std::min(shown.find('/', authority), shown.size());
    const size_t at = shown.rfind('@', path);
    if (at != std::string::npos && at >= authority) {
        shown.erase(authority, at + 1 - authority);
    }
    // One log line stays one line.
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            c = '?';
        }
    }
    return shown;
}

// Lower-cased letters before "://", or "" when the address has no scheme.
std::string schemeOf(const std::string& url) {
    const size_t end = url.find("://");
    if (end == std::string::npos || end == 0) {
        return "";
    }
    std::string scheme = url.substr(0, end);
    for (char& c : scheme) {
        if (!isAsciiAlnum(c) && c != '+' && c != '-' && c != '.') {
            return "";
        }
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return scheme;
}

// Why the address may not be sent, or "" when it may.
std::string refusalOf(const std::string& url) {
    for (char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            return "the address contains control characters";
        }
    }
    const std::string scheme = schemeOf(url);
    if (scheme.empty()) {
        return "the address does not start with http:// or https://";
    }
    if (scheme != "http" && scheme != "https") {
        return "the address scheme \"" + scheme + "\" is not allowed (only http and https are)";
    }
    return "";
}

// Rounds to the nearest millisecond. The longest time-out the setters accept, one day, gives
// 86,400,000, which fits even a 32-bit long.
long toMilliseconds(double seconds) {
    return static_cast<long>(std::lround(seconds * 1000.0));
}

// Zero, negative, infinite and NaN values all fail, and the setters then keep the previous
// time-out.
bool isTimeout(double seconds) {
    return std::isfinite(seconds) && seconds > 0 && seconds <= kMaxTimeoutSeconds;
}

} // namespace

void HttpClient::destroy(HttpClient* dying) {
    if (!dying) {
        return;
    }
    if (dying->delivering_ > 0) {
        // Called from a callback: deliverResults() is still walking this client and deletes it
        // when the callback returns. Everything else stops now.
        dying->destroyAfterDelivery_ = true;
        // Deliveries already queued on the scheduler find a null client and do nothing. The
        // request whose callback is running survives the clearing below, because deliverResults()
        // has moved it out of pending_.
        dying->link_->client = nullptr;
        dying->worker_.reset();
        dying->pending_.clear();
        dying->waiting_.clear();
        return;
    }
    delete dying;
}

HttpClient::HttpClient(Scheduler& scheduler, std::function<unsigned long()> currentFrame)
    : scheduler_(scheduler), currentFrame_(std::move(currentFrame)),
      mainThread_(std::this_thread::get_id()), link_(std::make_shared<Link>()) {
    std::call_once(curlReady, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // Registered after curl (and the TLS library it starts) so that the worker is joined
        // before their own exit handlers tear them down.
        std::atexit([] { HttpClient::destroyInstance(); });
    });
    link_->client = this;
    // The worker is joined before this client goes, so it may call back into it.
    worker_ = std::make_unique<HttpWorker>([this] { scheduleDelivery(); });
}

// The link is cut first so that queued deliveries become no-ops. The worker is then ended
// explicitly, while the members its callback uses through scheduleDelivery() still exist.
HttpClient::~HttpClient() {
    link_->client = nullptr;
    worker_.reset();
    pending_.clear();
    waiting_.clear();
}

void HttpClient::send(HttpRequest* request) {
    assert(std::this_thread::get_id() == mainThread_ &&
           "HttpClient::send must be called on the main thread; hand the request over with "
           "Scheduler::runOnMainThread");
    if (!request) {
        ENGINE_ERROR("HttpClient::send: no request given");
        return;
    }
    const uint64_t id = nextId_++;
    // Registered before the address is checked, so a refused request also has an entry for
    // deliverResults() to find. The frame number is what holds the callback back until a later
    // frame.
    pending_[id] = Pending{request, currentFrame_()};

    const std::string refusal = refusalOf(request->getUrl());
    if (!refusal.empty()) {
        // The refusal travels as an ordinary result, so the caller hears of it through the
        // request's callback and never from inside send().
        HttpResult refused;
        refused.id = id;
        refused.error = refusal;
        waiting_.push_back(std::move(refused));
        scheduleDelivery();
        return;
    }

    HttpJob job;
    job.id = id;
    job.method = request->getRequestType();
    job.url = request->getUrl();
    job.body = request->getRequestData();
    // Time-outs and the size limit are read at this moment; changing them later affects only
    // requests sent afterwards.
    job.connectTimeoutMs = toMilliseconds(connectTimeout_);
    job.totalTimeoutMs = toMilliseconds(readTimeout_);
    job.maxResponseSize = maxResponseSize_;
    job.certificateAuthorities = certificateAuthorities_;
    bool removedBreaks = false;
    // Works on a copy, leaving the request's own headers as they were. A line break inside a value
    // would start a new header: "X-A: 1\r\nX-B: 2" is sent as the single line "X-A: 1X-B: 2". A
    // line made only of breaks is dropped.
    for (std::string line : request->getHeaders()) {
        const size_t before = line.size();
        std::erase_if(line, [](char c) { return c == '\r' || c == '\n'; });
        removedBreaks = removedBreaks || line.size() != before;
        if (!line.empty()) {
            job.headers.push_back(std::move(line));
        }
    }
    if (removedBreaks) {
        ENGINE_WARN("HttpClient: removed line breaks from header values of %s %s",
                    methodName(job.method), urlForLog(job.url).c_str());
    }
    worker_->submit(std::move(job));
}

// No callback runs for a cancelled request. A result that still arrives, or sits in the batch
// being delivered, no longer finds its id in pending_ and is skipped.
void HttpClient::cancelAll() {
    pending_.clear();
    waiting_.clear();
    worker_->cancelAll();
}

void HttpClient::setTimeoutForConnect(double seconds) {
    if (!isTimeout(seconds)) {
        ENGINE_ERROR("HttpClient::setTimeoutForConnect: %g is not a time-out in seconds (above 0, "
                     "at most a day); keeping %g",
                     seconds, connectTimeout_);
        return;
    }
    connectTimeout_ = seconds;
}

void HttpClient::setTimeoutForRead(double seconds) {
    if (!isTimeout(seconds)) {
        ENGINE_ERROR("HttpClient::setTimeoutForRead: %g is not a time-out in seconds (above 0, at "
                     "most a day); keeping %g",
                     seconds, readTimeout_);
        return;
    }
    readTimeout_ = seconds;
}

void HttpClient::setMaxResponseSize(size_t bytes) {
    if (bytes == 0) {
        ENGINE_ERROR("HttpClient::setMaxResponseSize: 0 bytes would refuse every answer; keeping "
                     "%zu",
                     maxResponseSize_);
        return;
    }
    maxResponseSize_ = bytes;
}

void HttpClient::setCookieFilename(const std::string& path) {
    if (!path.empty()) {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        // A missing folder is only reported; the path is still stored and passed on. A bare file
        // name has no parent folder and skips the check. The error_code overload keeps a file
        // system failure from throwing.
        if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
            ENGINE_ERROR("HttpClient::setCookieFilename: folder %s does not exist; cookies will "
                         "not be kept",
                         folder.string().c_str());
        }
    }
    cookieFilename_ = path;
    worker_->setCookieFile(path);
}

// Encodes byte by byte, so a space becomes "%20", not '+', and a two-byte UTF-8 character becomes
// two escapes. The unsigned byte keeps the index into kHex between 0 and 15.
std::string HttpClient::urlEncode(const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size() * 3);
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (isAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0f];
        }
    }
    return encoded;
}

std::string HttpClient::formEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    for (const auto& [key, value] : fields) {
        // Each field adds at least '=', so an empty body reliably means the first field. Order and
        // repeated keys are kept: ("a", "1 2"), ("b", "") gives "a=1%202&b=".
        if (!body.empty()) {
            body += '&';
        }
        body += urlEncode(key);
        body += '=';
        body += urlEncode(value);
    }
    return body;
}

// Runs on the worker's side as well as on the main thread, so it only queues a task. The task
// holds the link weakly because it may outlive the client.
void HttpClient::scheduleDelivery() {
    std::weak_ptr<Link> link = link_;
    scheduler_.runOnMainThread([link] {
        std::shared_ptr<Link> alive = link.lock();
        if (alive && alive->client) {
            alive->client->deliverResults();
        }
    });
}

void HttpClient::deliverResults() {
    if (worker_) {
        for (HttpResult& result : worker_->takeResults()) {
            waiting_.push_back(std::move(result));
        }
    }
    const unsigned long frame = currentFrame_();
    std::vector<HttpResult> batch;
    // Callbacks can add to or clear waiting_, so the loop walks a local batch that they cannot
    // disturb.
    batch.swap(waiting_);
    // A count rather than a flag: should a callback lead to a nested delivery, only the outermost
    // call may delete the client.
    ++delivering_;
    for (HttpResult& result : batch) {
        if (destroyAfterDelivery_) {
            break;
        }
        auto found = pending_.find(result.id);
        if (found == pending_.end()) {
            continue; // cancelled
        }
        // An answer to a request sent in frame 10 and ready in frame 10 goes back to waiting_, is
        // rescheduled below and reaches its callback in frame 11 at the earliest.
        if (found->second.sentInFrame == frame) {
            waiting_.push_back(std::move(result));
            continue;
        }
        // Held here, so the callback may cancel, send or release what it likes.
        RefPtr<HttpRequest> request = std::move(found->second.request);
        // Erased before the callback runs, since the callback may change pending_ and invalidate
        // the iterator. It also means an id is answered at most once.
        pending_.erase(found);
        deliver(request.get(), result);
    }
    --delivering_;
    // After the delete no member may be touched, hence the return. Results left in the batch are
    // dropped without a callback.
    if (destroyAfterDelivery_) {
        if (delivering_ == 0) {
            delete this;
        }
        return;
    }
    if (!waiting_.empty()) {
        scheduleDelivery();
    }
}

void HttpClient::deliver(HttpRequest* request, HttpResult& result) {
    auto* made = new HttpResponse(request);
    RefPtr<HttpResponse> response(made);
    // Gives up the reference that came with new, leaving the RefPtr as holder; the response goes
    // when this method returns unless the callback keeps a reference.
    made->release();

    // Success needs both a completed transfer and a 2xx status. A 404 therefore counts as failed,
    // yet its body and headers still reach the callback.
    const bool statusOk = result.status >= 200 && result.status < 300;
    response->setSucceed(result.transportOk && statusOk);
    response->setResponseCode(result.status);
    response->setResponseData(std::move(result.body));
    response->setResponseHeaders(std::move(result.headers));
    if (!result.transportOk) {
        response->setErrorBuffer(result.error);
    } else if (!statusOk) {
        response->setErrorBuffer("HTTP status " + std::to_string(result.status));
    }
    if (!response->isSucceed()) {
        ENGINE_WARN("HTTP %s %s failed: %s", methodName(request->getRequestType()),
                    urlForLog(request->getUrl()).c_str(), response->getErrorBuffer().c_str());
    }
    // Asked just before the callback, because an earlier callback in the same batch may have
    // removed the node.
    if (request->isOwnerGone()) {
        ENGINE_DEBUG("HTTP answer to %s dropped: the node that sent it is gone",
                     urlForLog(request->getUrl()).c_str());
        return;
    }
    // A copy: the callback may replace the request's callback while it runs.
    const HttpRequest::Callback callback = request->getCallback();
    if (callback) {
        callback(this, response.get());
    }
}

} // namespace engine
