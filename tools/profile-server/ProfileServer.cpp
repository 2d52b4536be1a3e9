// A small stand-in for the profile and leaderboard server: it speaks the game's protocol (A, U,
// L, S, B), records every request it gets, and can be told to fail, answer non-JSON, answer
// slowly or not at all. It listens on 127.0.0.1 and prints its port on stdout first.
//
//   profile-server [--port N] [--fail] [--non-json] [--status TEXT] [--delay-ms N] [--no-answer]
//                  [--user-id ID] [--user-name NAME] [--new-user-id ID] [--no-new-user-id]
//                  [--log FILE]
//
// GET /_requests (and the --log file, line by line as they arrive) lists what was received, one
// line per request:
//   METHOD <tab> PATH[?QUERY] <tab> user-agent header (or "-" when absent) <tab> body
// each field percent-encoded so that the line stays one line.
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// What the command line can change. parseOptions overwrites only the fields whose flags are given,
// and the server then reads them without changing them.
struct Options {
    // 0 lets the system pick a free port, which run() then prints.
    int port = 0;
    bool fail = false;
    bool nonJson = false;
    bool noAnswer = false;
    int delayMs = 0;
    std::string status = "success";
    std::string userId = "5f0000000000000000000001";
    std::string userName = "rider-1";
    // Decides whether the reply carries the newUserId field at all; newUserId itself only sets its
    // value.
    bool sendNewUserId = true;
    std::string newUserId = "";
    std::string logPath;
};

const char kUsage[] =
    "usage: profile-server [--port N] [--fail] [--non-json] [--status TEXT] [--delay-ms N]\n"
    "                      [--no-answer] [--user-id ID] [--user-name NAME] [--new-user-id ID]\n"
    "                      [--no-new-user-id] [--log FILE]\n";

// Takes a whole decimal number from 0 to 65535000 and leaves out untouched on failure. end == text
// catches text with no digits, and *end catches leftovers, so "80x" is refused.
bool parseNumber(const char* text, int& out) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 65535 * 1000L) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--fail") {
            options.fail = true;
        } else if (arg == "--non-json") {
            options.nonJson = true;
        } else if (arg == "--no-answer") {
            options.noAnswer = true;
        } else if (arg == "--no-new-user-id") {
            options.sendNewUserId = false;
        } else if (arg == "--port" && hasValue) {
            // parseNumber would let 70000 through, so a port gets its own upper limit. By the time
            // of the message i has moved on, so argv[i] is the bad value.
            if (!parseNumber(argv[++i], options.port) || options.port > 65535) {
                std::fprintf(stderr, "profile-server: bad port '%s'\n", argv[i]);
                return false;
            }
        } else if (arg == "--delay-ms" && hasValue) {
            if (!parseNumber(argv[++i], options.delayMs)) {
                std::fprintf(stderr, "profile-server: bad delay '%s'\n", argv[i]);
                return false;
            }
        } else if (arg == "--status" && hasValue) {
            options.status = argv[++i];
        } else if (arg == "--log" && hasValue) {
            options.logPath = argv[++i];
        } else if (arg == "--user-id" && hasValue) {
            options.userId = argv[++i];
        } else if (arg == "--user-name" && hasValue) {
            options.userName = argv[++i];
        } else if (arg == "--new-user-id" && hasValue) {
            options.newUserId = argv[++i];
            // Turns the field back on, so of --no-new-user-id and --new-user-id the later one
            // wins.
            options.sendNewUserId = true;
        } else {
            // An option that needs a value but stands last also ends here, because hasValue is
            // false.
            std::fprintf(stderr, "profile-server: unknown or incomplete option '%s'\n%s",
                         arg.c_str(), kUsage);
            return false;
        }
    }
    return true;
}

// Keeps letters, digits and - . _ ~ and escapes every other byte, tabs and newlines included.
// Slashes are escaped as well, so "/apps/user" is recorded as "%2Fapps%2Fuser".
std::string percentEncode(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned matters: as a negative char, a byte from 0x80 up would give an index outside hex.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High four bits first, then the low four: '/' is 0x2F and gives "2" and "F".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// An answer's text, members in the order given. Option and query values may be any bytes: what
// is not UTF-8 goes out as U+FFFD.
std::string jsonText(const nlohmann::ordered_json& answer) {
    return answer.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

class ProfileServer {
public:
    explicit ProfileServer(Options options) : options_(std::move(options)) {}

    int run() {
        server_.Get("/_requests", [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard<std::mutex> guard(lock_);
            std::string text;
            for (const std::string& line : requests_) {
                text += line + "\n";
            }
            response.set_content(text, "text/plain");
        });
        server_.Post(R"(/apps/([0-9A-Za-z]+)/user)", [this](const auto& request, auto& response) {
            answer(request, response,
                   jsonText({{"status", options_.status},
                             {"userId", options_.userId},
                             {"userName", options_.userName}}));
        });
        server_.Post("/apps/user", [this](const auto& request, auto& response) {
            nlohmann::ordered_json body = {{"status", options_.status}};
            if (options_.sendNewUserId) {
                body["newUserId"] = options_.newUserId;
            }
            answer(request, response, jsonText(body));
        });
        server_.Post("/apps/user/login", [this](const auto& request, auto& response) {
            answer(request, response, jsonText({{"status", options_.status}}));
        });
        server_.Post(R"(/apps/score/([0-9A-Za-z]+))", [this](const auto& request, auto& response) {
            answer(request, response, jsonText({{"status", options_.status}}));
        });
        server_.Get(R"(/apps/score/([0-9A-Za-z]+))", [this](const auto& request, auto& response) {
            // A leaderboard page carries no "status".
            const nlohmann::ordered_json score = {{"userName", "rider-1"}, {"score", "120"}};
            answer(request, response,
                   jsonText({{"offset", request.get_param_value("offset")},
                             {"limit", request.get_param_value("limit")},
                             {"scores", nlohmann::ordered_json::array({score})}}));
        });

        const int port =
            options_.port == 0
                ? server_.bind_to_any_port("127.0.0.1")
                : (server_.bind_to_port("127.0.0.1", options_.port) ? options_.port : -1);
        if (port <= 0) {
            std::fprintf(stderr, "profile-server: could not listen on 127.0.0.1:%d\n",
                         options_.port);
            return 1;
        }
        std::printf("%d\n", port);
        std::fflush(stdout);
        server_.listen_after_bind();
        return 0;
    }

private:
    void record(const httplib::Request& request) {
        std::string target = request.path;
        // Only a GET gets its query added: for a form POST httplib also fills params from the
        // body, which is recorded in its own field.
        if (!request.params.empty() && request.method == "GET") {
            std::string query;
            // The raw query is not kept by httplib; rebuild it from the target.
            const auto at = request.target.find('?');
            if (at != std::string::npos) {
                // The '?' is kept, so the query can be appended directly. It is still in its raw
                // form and is encoded again below: a %20 sent in it is recorded as %2520.
                query = request.target.substr(at);
            }
            target += query;
        }
        // An absent header gives "-", while one that is present but empty gives an empty field.
        const std::string agent = request.has_header("user-agent")
                                      ? percentEncode(request.get_header_value("user-agent"))
                                      : std::string("-");
        const std::string line = request.method + "\t" + percentEncode(target) + "\t" + agent +
                                 "\t" + percentEncode(request.body);
        // One lock covers the list and the file, so both keep the same order and lines from
        // parallel requests do not mix.
        std::lock_guard<std::mutex> guard(lock_);
        requests_.push_back(line);
        if (!options_.logPath.empty()) {
            // Written before the answer, so a client that got its answer finds the line.
            if (std::FILE* file = std::fopen(options_.logPath.c_str(), "a")) {
                std::fprintf(file, "%s\n", line.c_str());
                std::fclose(file);
            }
        }
    }

    void answer(const httplib::Request& request, httplib::Response& response,
                const std::string& json) {
        record(request);
        if (options_.noAnswer) {
            // Hold the connection open; the client gives up on its own.
            std::this_thread::sleep_for(std::chrono::hours(1));
        }
        if (options_.delayMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(options_.delayMs));
        }
        if (options_.fail) {
            response.status = 500;
            response.set_content(jsonText({{"status", "error"}}), "application/json");
            return;
        }
        if (options_.nonJson) {
            response.set_content("<html>not json</html>", "text/html");
            return;
        }
        response.set_content(json, "application/json");
    }

    Options options_;
    httplib::Server server_;
    std::mutex lock_;
    std::vector<std::string> requests_;
};

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        // parseOptions has already printed the reason. Exit status 2 means a bad command line, 1 a
        // port that could not be bound.
        return 2;
    }
    ProfileServer server(options);
    return server.run();
}
