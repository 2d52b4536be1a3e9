// The HTTP client's worker thread: one libcurl multi handle runs every transfer, so name
// resolution, connecting, TLS and the transfers never hold up a frame. It sees plain data only,
// never engine objects (their reference counts are the main thread's): jobs go in, results come
// out, and a hook tells the client that results are waiting.
#pragma once

#include "engine/net/HttpRequest.h"

#include <curl/curl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {

struct HttpJob {
    uint64_t id = 0;
    HttpRequest::Type method = HttpRequest::Type::GET;
    std::string url;
    std::vector<std::string> headers; // already free of CR and LF
    std::vector<char> body;
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    size_t maxResponseSize = 1024 * 1024;
    std::string certificateAuthorities; // a PEM file; empty for the system's
};

struct HttpResult {
    uint64_t id = 0;
    // The exchange completed (whatever the status); when false, error says why.
    bool transportOk = false;
    long status = 0;
    std::vector<char> body;
    std::vector<std::string> headers;
    std::string error;
};

class HttpWorker {
public:
    // resultsReady runs on the worker thread each time new results were queued.
    explicit HttpWorker(std::function<void()> resultsReady);
    // Abandons the transfers in flight and joins the thread.
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    // These return at once; the thread picks the work up at its next turn.
    void submit(HttpJob job);
    // Drops the jobs not started and aborts the running ones; none of them gives a result.
    void cancelAll();
    // Cookies are read from this file now (only if it is a regular file, never through a link)
    // and written back through FileUtils' atomic writer after every completed transfer that
    // changed them, and at the end; empty keeps cookies in memory only.
    void setCookieFile(const std::string& path);

    // Results queued since the last call, in order of completion.
    std::vector<HttpResult> takeResults();

private:
    struct Transfer;
    // What the other threads asked for since the thread's last turn.
    struct Requests {
        std::vector<HttpJob> jobs;
        bool cancel = false;
        bool stop = false;
        bool cookieFileChanged = false;
        std::string cookieFile;
    };

    // The thread: each turn takes the requests, starts the new jobs, hands over what finished
    // and sleeps until curl or a request wakes it.
    void run();
    Requests takeRequests();
    void useCookieFile(const std::string& path);
    void saveCookies();
    // Drops every transfer in flight; none gives a result.
    void abandonAll();
    // The results of the jobs that could not start; the others are in flight.
    std::vector<HttpResult> startAll(std::vector<HttpJob>& jobs);
    // A result (its id set) when the job could not start.
    HttpResult start(HttpJob& job);
    // Lets curl work, then adds the transfers that finished to done.
    void collectFinished(std::vector<HttpResult>& done);
    // Queues the results for takeResults() and tells the client.
    void deliver(std::vector<HttpResult>& done);

    std::function<void()> resultsReady_;
    CURLM* multi_ = nullptr; // made before the thread, so that any thread can wake it

    std::mutex lock_; // guards what follows
    std::vector<HttpJob> incoming_;
    bool cancelRequested_ = false;
    bool stopRequested_ = false;
    bool cookieFileChanged_ = false;
    std::string cookieFile_;
    std::vector<HttpResult> results_;

    // The thread's own.
    CURLSH* share_ = nullptr;
    CURL* cookieHandle_ = nullptr; // loads and saves the jar's file
    std::string cookieFileInUse_;
    std::string cookiesSaved_; // what the file holds, so that an unchanged jar is not written
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers_;

    std::thread thread_; // last: starts once everything above exists
};

} // namespace engine
