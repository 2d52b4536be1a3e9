// The answer to an HttpRequest, handed to its callback on the main thread: whether it succeeded
// (the transfer completed and the status was 2xx), the status code, the body, the header lines
// and, on failure, a text saying why.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/net/HttpRequest.h"

#include <string>
#include <vector>

namespace engine {

class HttpResponse : public Ref {
public:
    // Autoreleased; retains the request.
    static HttpResponse* create(HttpRequest* request);
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return request_.get(); }

    // Transport ok and a 2xx status. Any body counts: the caller judges its content.
    bool isSucceed() const { return succeed_; }
    void setSucceed(bool succeed) { succeed_ = succeed; }
    // The HTTP status of the last response, 0 when none was received.
    long getResponseCode() const { return responseCode_; }
    void setResponseCode(long code) { responseCode_ = code; }
    const std::vector<char>& getResponseData() const { return data_; }
    std::string getResponseDataString() const { return std::string(data_.begin(), data_.end()); }
    void setResponseData(std::vector<char> data) { data_ = std::move(data); }
    // The final response's header lines (its status line first), without line ends.
    const std::vector<std::string>& getResponseHeaders() const { return headers_; }
    void setResponseHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
    // Why it failed ("HTTP status 500", the transport's message); empty on success.
    const std::string& getErrorBuffer() const { return error_; }
    void setErrorBuffer(const std::string& error) { error_ = error; }

private:
    RefPtr<HttpRequest> request_;
    bool succeed_ = false;
    long responseCode_ = 0;
    std::vector<char> data_;
    std::vector<std::string> headers_;
    std::string error_;
};

} // namespace engine
