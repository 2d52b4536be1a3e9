#include "engine/net/HttpWorker.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/RegularFile.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <sstream>
#include <strings.h>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {

// How long the thread sleeps when nothing happens; new work and shutdown wake it at once.
constexpr int kIdlePollMs = 1000;

// A jar holds a handful of cookies; a file much larger is not ours.
constexpr size_t kMaxCookieFileBytes = 1024 * 1024;
const char* const kCookieFileHeader = "# Netscape HTTP Cookie File\n";

std::string tooLargeText(size_t limit) {
    return "response body larger than the limit of " + std::to_string(limit) + " bytes";
}

bool isHttps(const std::string& url) {
    return ::strncasecmp(url.c_str(), "https://", 8) == 0;
}

// Whether a jar line (domain, subdomains, path, secure, expiry, name, value; tab-separated) has
// an expiry that has passed. Session cookies (expiry 0) are kept, as curl's own jar keeps them.
bool hasExpired(const std::string& line, time_t now) {
    size_t field = 0;
    for (int tab = 0; tab < 4; ++tab) {
        field = line.find('\t', field);
        if (field == std::string::npos) {
            return false;
        }
        ++field;
    }
    const long long expiry = std::strtoll(line.c_str() + field, nullptr, 10);
    return expiry > 0 && expiry < static_cast<long long>(now);
}

// The jar's cookies into the share, through the handle: only cookie lines (tab-separated, the
// "#HttpOnly_" prefix included), never curl's commands ("ALL", "RELOAD", ...) nor comments.
// False when something other than a regular file stands at the name (logged).
bool loadCookieFile(CURL* handle, const std::string& file) {
    std::string text;
    std::string problem;
    switch (
        RegularFile::read(file, RegularFile::Links::REFUSE, kMaxCookieFileBytes, text, problem)) {
    case RegularFile::Status::OK:
        break;
    case RegularFile::Status::MISSING:
        return true;
    case RegularFile::Status::REFUSED:
        ENGINE_ERROR("HttpClient: cookie file %s is not read (%s); the cookies of this session "
                     "will replace it",
                     file.c_str(), problem.c_str());
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const bool comment = line.rfind('#', 0) == 0 && line.rfind("#HttpOnly_", 0) != 0;
        if (comment || line.find('\t') == std::string::npos) {
            continue;
        }
        curl_easy_setopt(handle, CURLOPT_COOKIELIST, line.c_str());
    }
    return true;
}

// Every cookie the share holds, in the jar format curl reads.
std::string cookieFileText(CURL* handle) {
    curl_slist* cookies = nullptr;
    curl_easy_getinfo(handle, CURLINFO_COOKIELIST, &cookies);
    std::string text = kCookieFileHeader;
    const time_t now = ::time(nullptr);
    for (curl_slist* item = cookies; item; item = item->next) {
        const std::string line = item->data;
        if (!hasExpired(line, now)) {
            text += line;
            text += '\n';
        }
    }
    curl_slist_free_all(cookies);
    return text;
}

} // namespace

struct HttpWorker::Transfer {
    uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::vector<char> body; // curl reads the request body from here while it runs
    size_t maxResponseSize = 0;
    bool secure = false; // asked for over https
    bool tooLarge = false;
    HttpResult result;
    char error[CURL_ERROR_SIZE] = {};

    // The easy handle goes first because it still refers to headerList. A handle that was added to
    // the multi handle must have been removed from it before this runs.
    ~Transfer() {
        if (easy) {
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headerList);
    }

    // Where it goes, how long it may take, and which certificates and redirects it accepts.
    void aim(const HttpJob& job) {
        curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // What was asked for over TLS is never redirected into the clear.
        secure = isHttps(job.url);
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!job.certificateAuthorities.empty()) {
            curl_easy_setopt(easy, CURLOPT_CAINFO, job.certificateAuthorities.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, job.connectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, job.totalTimeoutMs);
    }

    // The answer's body and headers come into result, the body no larger than the job allows.
    void collectAnswer(const HttpJob& job) {
        // Refuses at once when the server announces a longer body; onBody catches the rest.
        const size_t announcedCap =
            std::min<size_t>(job.maxResponseSize, std::numeric_limits<curl_off_t>::max());
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(announcedCap));
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    }

    // The job's header lines, and the cookies every transfer shares.
    void sendHeaders(const HttpJob& job, CURLSH* share) {
        for (const std::string& line : job.headers) {
            headerList = curl_slist_append(headerList, line.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
        curl_easy_setopt(easy, CURLOPT_SHARE, share);
        curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    }

    // The method, and the body for those that send one.
    void setMethod(HttpRequest::Type method) {
        const bool hasBody = !body.empty();
        switch (method) {
        case HttpRequest::Type::GET:
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            break;
        case HttpRequest::Type::POST:
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            break;
        case HttpRequest::Type::PUT:
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
            break;
        case HttpRequest::Type::DELETE:
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
            break;
        }
        if (method == HttpRequest::Type::POST || method == HttpRequest::Type::PUT ||
            (method == HttpRequest::Type::DELETE && hasBody)) {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, hasBody ? body.data() : "");
        }
    }

    // The result of a transfer curl reports done.
    HttpResult finished(CURLcode code) {
        HttpResult done = std::move(result);
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &done.status);
        done.transportOk = code == CURLE_OK;
        if (tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            done.transportOk = false;
            done.error = tooLargeText(maxResponseSize);
        } else if (code == CURLE_UNSUPPORTED_PROTOCOL && secure) {
            done.error = "a redirect away from https was refused";
        } else if (code != CURLE_OK) {
            done.error = error[0] ? error : curl_easy_strerror(code);
        }
        return done;
    }

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // The limit itself is still accepted: with a limit of 1000 and 900 bytes held, a chunk of
        // 100 passes and one of 101 aborts.
        if (self->result.body.size() + bytes > self->maxResponseSize) {
            // Any count other than bytes makes curl abort the transfer.
            self->tooLarge = true;
            return 0;
        }
        self->result.body.insert(self->result.body.end(), data, data + bytes);
        return bytes;
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        std::string line(data, bytes);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.pop_back();
        }
        if (line.rfind("HTTP/", 0) == 0) {
            // A new response (after a redirect or a 100 Continue): keep only the last one's.
            self->result.headers.clear();
        }
        // The blank line that ends a header block is empty by now and is not stored. The return
        // value is still the untrimmed length, since curl takes any other count as an error.
        if (!line.empty()) {
            self->result.headers.push_back(std::move(line));
        }
        return bytes;
    }
};

HttpWorker::HttpWorker(std::function<void()> resultsReady)
    : resultsReady_(std::move(resultsReady)), multi_(curl_multi_init()) {
    // Started in the body, once multi_ and resultsReady_ are set, because run() uses both.
    thread_ = std::thread([this] { run(); });
}

HttpWorker::~HttpWorker() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopRequested_ = true;
    }
    if (multi_) {
        curl_multi_wakeup(multi_);
    }
    if (thread_.joinable()) {
        thread_.join();
    }
    // Only after the join, since run() uses multi_ until it returns and detaches its remaining
    // transfers on the way out.
    if (multi_) {
        curl_multi_cleanup(multi_);
    }
}

void HttpWorker::submit(HttpJob job) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        incoming_.push_back(std::move(job));
    }
    curl_multi_wakeup(multi_);
}

void HttpWorker::cancelAll() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        incoming_.clear();
        results_.clear();
        // Running transfers belong to the worker thread, so they are only flagged here; run()
        // drops them in its next pass.
        cancelRequested_ = true;
    }
    curl_multi_wakeup(multi_);
}

void HttpWorker::setCookieFile(const std::string& path) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        cookieFile_ = path;
        // The flag, not a comparison of paths, triggers the change, so setting the same path again
        // reloads the file. Of several calls between two passes, the last path wins.
        cookieFileChanged_ = true;
    }
    curl_multi_wakeup(multi_);
}

std::vector<HttpResult> HttpWorker::takeResults() {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<HttpResult> taken;
    // The swap empties results_, so each result is handed out once.
    taken.swap(results_);
    return taken;
}

void HttpWorker::run() {
    // Every transfer shares one cookie jar.
    share_ = curl_share_init();
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    for (;;) {
        Requests requests = takeRequests();
        if (requests.cookieFileChanged) {
            useCookieFile(requests.cookieFile);
        }
        if (requests.stop) {
            break;
        }
        if (requests.cancel) {
            abandonAll();
        }
        std::vector<HttpResult> done = startAll(requests.jobs);
        collectFinished(done);
        deliver(done);
        curl_multi_poll(multi_, nullptr, 0, kIdlePollMs, nullptr);
    }
    abandonAll();
    saveCookies();
    if (cookieHandle_) {
        curl_easy_cleanup(cookieHandle_);
    }
    curl_share_cleanup(share_);
}

HttpWorker::Requests HttpWorker::takeRequests() {
    Requests requests;
    std::lock_guard<std::mutex> guard(lock_);
    requests.jobs.swap(incoming_);
    requests.cancel = std::exchange(cancelRequested_, false);
    requests.stop = stopRequested_;
    requests.cookieFileChanged = std::exchange(cookieFileChanged_, false);
    requests.cookieFile = cookieFile_;
    return requests;
}

// The old file gets the jar as it is now; the new one's cookies join it.
void HttpWorker::useCookieFile(const std::string& path) {
    saveCookies();
    if (cookieHandle_) {
        curl_easy_cleanup(cookieHandle_);
        cookieHandle_ = nullptr;
    }
    cookieFileInUse_ = path;
    cookiesSaved_.clear();
    if (cookieFileInUse_.empty()) {
        return;
    }
    cookieHandle_ = curl_easy_init();
    if (cookieHandle_) {
        curl_easy_setopt(cookieHandle_, CURLOPT_SHARE, share_);
        // Written again only once the jar changes; what stands at a name that could not be
        // read is replaced then.
        if (loadCookieFile(cookieHandle_, cookieFileInUse_)) {
            cookiesSaved_ = cookieFileText(cookieHandle_);
        }
    }
}

// Written by us rather than by curl, which would open the file through a link and with the
// umask's permissions: the atomic writer replaces whatever stands at the name by a new, private
// file.
void HttpWorker::saveCookies() {
    if (!cookieHandle_ || cookieFileInUse_.empty()) {
        return;
    }
    std::string text = cookieFileText(cookieHandle_);
    if (text != cookiesSaved_ &&
        FileUtils::getInstance()->writeStringToFile(text, cookieFileInUse_)) {
        cookiesSaved_ = std::move(text);
    }
}

void HttpWorker::abandonAll() {
    for (auto& [easy, transfer] : transfers_) {
        curl_multi_remove_handle(multi_, easy);
    }
    transfers_.clear();
}

std::vector<HttpResult> HttpWorker::startAll(std::vector<HttpJob>& jobs) {
    std::vector<HttpResult> refused;
    for (HttpJob& job : jobs) {
        HttpResult result = start(job);
        if (result.id != 0) {
            refused.push_back(std::move(result));
        }
    }
    return refused;
}

HttpResult HttpWorker::start(HttpJob& job) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = job.id;
    transfer->result.id = job.id;
    transfer->maxResponseSize = job.maxResponseSize;
    transfer->body = std::move(job.body);
    CURL* easy = curl_easy_init();
    if (!easy) {
        transfer->result.error = "could not start a transfer";
        return std::move(transfer->result);
    }
    transfer->easy = easy;
    transfer->aim(job);
    transfer->collectAnswer(job);
    transfer->sendHeaders(job, share_);
    transfer->setMethod(job.method);
    CURLMcode added = curl_multi_add_handle(multi_, easy);
    if (added != CURLM_OK) {
        transfer->result.error = curl_multi_strerror(added);
        return std::move(transfer->result);
    }
    transfers_.emplace(easy, std::move(transfer));
    return HttpResult{};
}

void HttpWorker::collectFinished(std::vector<HttpResult>& done) {
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        auto found = transfers_.find(message->easy_handle);
        if (found == transfers_.end()) {
            continue;
        }
        done.push_back(found->second->finished(message->data.result));
        curl_multi_remove_handle(multi_, message->easy_handle);
        transfers_.erase(found);
    }
}

void HttpWorker::deliver(std::vector<HttpResult>& done) {
    if (done.empty()) {
        return;
    }
    // The jar is on disk before anyone hears of the answer that set its cookies.
    saveCookies();
    {
        std::lock_guard<std::mutex> guard(lock_);
        for (HttpResult& result : done) {
            results_.push_back(std::move(result));
        }
    }
    resultsReady_();
}

} // namespace engine
