/*
 * Creates autoreleased requests, copies their body bytes and passes the owner node on to
 * ownerWatch_.
 */
#include "engine/net/HttpRequest.h"

namespace engine {

HttpRequest* HttpRequest::create() {
    return autoreleased(new HttpRequest());
}

HttpRequest::HttpRequest() = default;
HttpRequest::~HttpRequest() = default;

void HttpRequest::setRequestData(const char* data, size_t size) {
    // Null data or a size of 0 clears any earlier body.
    if (data && size > 0) {
        data_.assign(data, data + size);
    } else {
        data_.clear();
    }
}

void HttpRequest::setOwner(Node* owner) {
    ownerWatch_.watch(owner);
}

} // namespace engine
