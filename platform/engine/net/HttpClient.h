// Sends HTTP requests without ever blocking a frame: the transfers run on a worker thread
// (libcurl), and every answer is delivered to its request's callback on the main thread, at the
// start of a later frame's timer pass, never inside send(). One per process.
//
// Success means the exchange completed and the status was 2xx; anything else fails with an
// error text. TLS peers and host names are always verified; only http and https are spoken,
// redirects included (at most 5), and a request sent over https is never redirected to http.
// Cookies live in one jar shared by all requests, kept in the cookie file when one is set.
//
// A callback may run after the screen that sent the request is gone: give the request an owner
// (HttpRequest::setOwner) so that the callback is skipped once that node is destroyed, and never
// capture raw pointers to nodes that may die in the callback itself.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class HttpWorker;
class Scheduler;
struct HttpResult;

class HttpClient {
public:
    // The engine context's client, made on first use on the main thread, which is where every
    // callback runs.
    static HttpClient* getInstance();
    // Stops the worker (transfers in flight are abandoned) and joins it; callbacks still
    // pending are dropped and their requests released. The next getInstance() starts afresh.
    // (The engine context's reset() does the same.)
    static void destroyInstance();

    // Retains the request until its callback has returned; returns at once. A request whose
    // address is not http:// or https:// fails without a transfer (in a later frame too).
    void send(HttpRequest* request);
    // Abandons every request sent so far: none of their callbacks runs, and the client releases
    // them (a request made with new and released only in its callback stays with its maker).
    void cancelAll();

    // Seconds allowed to set up a connection (default 10), for requests sent from now on.
    void setTimeoutForConnect(double seconds);
    double getTimeoutForConnect() const { return connectTimeout_; }
    // Seconds allowed for the whole exchange (default 30), for requests sent from now on.
    void setTimeoutForRead(double seconds);
    double getTimeoutForRead() const { return readTimeout_; }
    // Largest body accepted (default 1 MB); a longer one aborts the transfer, which fails.
    void setMaxResponseSize(size_t bytes);
    size_t getMaxResponseSize() const { return maxResponseSize_; }
    // The cookie jar's file (a full path): read now, written after every completed request
    // that changed the cookies, so they outlive the program. Only a regular file is read (never
    // through a link, never a FIFO); the jar is written as a new private file (0600) that
    // replaces whatever stands at the name. Empty keeps cookies in memory only.
    void setCookieFilename(const std::string& path);
    const std::string& getCookieFilename() const { return cookieFilename_; }
    // A PEM file of the certificate authorities that TLS peers are verified against instead of
    // the system's (a development server's own), for requests sent from now on; empty for the
    // system's.
    void setCertificateAuthorities(const std::string& pemFile) {
        certificateAuthorities_ = pemFile;
    }

    // Percent-encodes every byte but A-Z a-z 0-9 - . _ ~ (a space becomes %20).
    static std::string urlEncode(const std::string& text);
    // "key=value&key=value" for an application/x-www-form-urlencoded body, keys and values
    // percent-encoded, in the given order.
    static std::string formEncode(const std::vector<std::pair<std::string, std::string>>& fields);

    // Requests sent whose callbacks have not run yet.
    size_t getPendingCount() const { return pending_.size(); }

private:
    friend class Engine; // owns the one client
    // Answers are handed to the main thread through the scheduler, and an answer waits for a
    // frame (as currentFrame counts them) after the one that sent its request.
    HttpClient(Scheduler& scheduler, std::function<unsigned long()> currentFrame);
    ~HttpClient();
    // Deletes the client, or, from inside one of its callbacks, stops everything now and lets
    // the delivery in progress delete it when the callback returns.
    static void destroy(HttpClient* client);
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Runs on the main thread: hands every waiting result to its callback.
    void deliverResults();
    void deliver(HttpRequest* request, HttpResult& result);
    // Makes the main thread call deliverResults() in its next timer pass, unless this client
    // is gone by then. Safe from any thread.
    void scheduleDelivery();

    // Lets queued deliveries find out, on the main thread, whether this client still exists.
    struct Link {
        HttpClient* client = nullptr;
    };

    Scheduler& scheduler_;
    std::function<unsigned long()> currentFrame_;
    std::thread::id mainThread_;
    std::shared_ptr<Link> link_;
    std::unique_ptr<HttpWorker> worker_;
    uint64_t nextId_ = 1;
    struct Pending {
        RefPtr<HttpRequest> request;
        unsigned long sentInFrame = 0;
    };
    std::unordered_map<uint64_t, Pending> pending_;
    // Results taken from the worker (or refused in send()) whose callbacks have not run: an
    // answer waits for a frame after the one that sent its request.
    std::vector<HttpResult> waiting_;
    int delivering_ = 0;
    bool destroyAfterDelivery_ = false;

    double connectTimeout_ = 10;
    double readTimeout_ = 30;
    size_t maxResponseSize_ = 1024 * 1024;
    std::string cookieFilename_;
    std::string certificateAuthorities_;
};

} // namespace engine
