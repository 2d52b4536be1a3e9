// The social-network agent: whether the player is logged in, and graph requests to the network.
// No network is reachable from a PC: the player is never logged in and every request is answered
// with the error "not logged in". Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace plugin {

class SocialAgent {
public:
    enum class HttpMethod { GET, POST, DELETE };
    // error is empty on success; result is the answer's JSON text ("" with an error).
    using GraphCallback = std::function<void(const std::string& error, const std::string& result)>;

    static SocialAgent* getInstance();

    bool isLoggedIn() const;

    // path: the graph resource, e.g. "/me/likes/123". The callback runs on the main thread at the
    // next timer pass, never during the call; whatever it reaches must still be alive then.
    void graphRequest(const std::string& path, HttpMethod method,
                      const std::map<std::string, std::string>& params, GraphCallback callback);

private:
    SocialAgent() = default;
};

} // namespace plugin
