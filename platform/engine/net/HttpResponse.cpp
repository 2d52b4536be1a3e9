/*
 * Builds autoreleased responses, each tied from construction to the request it answers.
 */
#include "engine/net/HttpResponse.h"

namespace engine {

HttpResponse* HttpResponse::create(HttpRequest* request) {
    return autoreleased(new HttpResponse(request));
}

HttpResponse::HttpResponse(HttpRequest* request) : request_(request) {}
HttpResponse::~HttpResponse() = default;

} // namespace engine
