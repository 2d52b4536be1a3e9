// One HTTP request for HttpClient: method, address, header lines, body, a tag that routes the
// answer, and the completion callback (run on the main thread). An owner node, where given,
// makes the client skip the callback once that node was destroyed.
#pragma once

#include "engine/base/Ref.h"
#include "engine/net/OwnerWatch.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class HttpClient;
class HttpResponse;
class Node;

class HttpRequest : public Ref {
public:
    enum class Type { GET, POST, PUT, DELETE };
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    // Autoreleased.
    static HttpRequest* create();
    // With new the caller holds one reference and releases it when done (in the callback, say);
    // the client holds its own while the request is in flight.
    HttpRequest();
    ~HttpRequest() override;

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    // Only http:// and https:// addresses are sent; others fail without a transfer.
    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    // Whole header lines, "Name: value" (or "Name:value"). CR and LF are removed before sending.
    void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
    const std::vector<std::string>& getHeaders() const { return headers_; }
    // Copies the bytes; sent as the body of POST, PUT and DELETE (a POST body is form-encoded
    // unless a Content-Type header says otherwise).
    void setRequestData(const char* data, size_t size);
    const std::vector<char>& getRequestData() const { return data_; }
    size_t getRequestDataSize() const { return data_.size(); }

    // Free text handed back with the answer.
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }
    void setResponseCallback(const Callback& callback) { callback_ = callback; }
    const Callback& getCallback() const { return callback_; }
    // Free-form pointer for the caller; not owned.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // The callback is skipped if this node is destroyed before the answer arrives. The node is
    // not retained. Main thread only; null clears it.
    void setOwner(Node* owner);
    // The owner, or null when none was set or it is gone.
    Node* getOwner() const { return ownerWatch_.get(); }
    // True when an owner was set and has been destroyed since.
    bool isOwnerGone() const { return ownerWatch_.isGone(); }

private:
    Type type_ = Type::GET;
    std::string url_;
    std::vector<std::string> headers_;
    std::vector<char> data_;
    std::string tag_;
    Callback callback_;
    void* userData_ = nullptr;
    OwnerWatch ownerWatch_;
};

} // namespace engine
