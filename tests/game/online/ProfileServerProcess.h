// Runs tools/profile-server as a child process for one test: started with switches, on
// 127.0.0.1 and an ephemeral port, stopped (by its own pid) when the object goes. requests()
// reads back what it received, in order.
#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves it to the program to declare this. It is handed to posix_spawn so that the child
// inherits the test's environment.
extern char** environ;

class ProfileServerProcess {
public:
    struct Request {
        std::string method;
        std::string target; // path and query
        std::string userAgent;
        bool hasUserAgent = false;
        std::string body; // as sent, still percent-encoded
    };

    ProfileServerProcess() = default;
    ~ProfileServerProcess() { stop(); }
    // Not copyable, because two objects with the same pid would both kill and reap it.
    ProfileServerProcess(const ProfileServerProcess&) = delete;
    ProfileServerProcess& operator=(const ProfileServerProcess&) = delete;

    // The tool as the build made it; VANTU_PROFILE_SERVER overrides.
    static std::string program() {
        if (const char* path = std::getenv("VANTU_PROFILE_SERVER")) {
            return path;
        }
        return std::string(VV_BINARY_DIR) + "/tools/profile-server/profile-server";
    }

    // False (with why()) when the tool is missing or did not report its port.
    bool start(const std::string& logPath, std::vector<std::string> switches = {}) {
        logPath_ = logPath;
        // argv below points into these strings, so the list must be complete before the first
        // pointer is taken; a later insert could move them.
        std::vector<std::string> words = {program(), "--log", logPath};
        words.insert(words.end(), switches.begin(), switches.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        int out[2];
        // The file is looked for first, so no pipe is opened, and none needs closing, when the
        // tool is missing.
        if (!std::filesystem::exists(words[0]) || pipe(out) != 0) {
            why_ = "no profile server at " + words[0] + " (build target profile-server)";
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // Returns an error number directly, with 0 for success; errno is not the thing to check.
        const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop its own write end, or the read below would never see end of file if
        // the child exits without printing a line.
        close(out[1]);
        if (failed != 0) {
            close(out[0]);
            pid_ = -1;
            why_ = "could not start " + words[0];
            return false;
        }
        std::string line;
        char c = 0;
        // Blocks until the child has printed its first line or closed its output, so start returns
        // only once the port is known or cannot come.
        while (read(out[0], &c, 1) == 1 && c != '\n') {
            line += c;
        }
        close(out[0]);
        // An empty or non-numeric line gives 0, which the next check treats as a failed start.
        port_ = std::atoi(line.c_str());
        if (port_ <= 0) {
            why_ = "the profile server printed no port";
            stop();
            return false;
        }
        return true;
    }

    void stop() {
        // The guard matters because kill with pid -1 signals every process it may reach. Resetting
        // pid_ afterwards makes repeated calls harmless, as when a test, TearDown and the
        // destructor each stop the server.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            // Reaps the child so that it does not stay behind as a zombie.
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

    int port() const { return port_; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    const std::string& why() const { return why_; }

    // Reads the log from the start on each call, so it also works while the server runs and after
    // it has stopped. A log that cannot be opened gives an empty list.
    std::vector<Request> requests() const {
        std::vector<Request> requests;
        std::ifstream file(logPath_);
        std::string line;
        while (std::getline(file, line)) {
            std::vector<std::string> fields;
            size_t start = 0;
            for (size_t tab = line.find('\t'); tab != std::string::npos;
                 tab = line.find('\t', start)) {
                fields.push_back(line.substr(start, tab - start));
                start = tab + 1;
            }
            fields.push_back(line.substr(start));
            // Method, target, user agent and body, separated by tabs; a line with any other number
            // of fields is skipped.
            if (fields.size() != 4) {
                continue;
            }
            Request request;
            request.method = fields[0];
            request.target = percentDecode(fields[1]);
            request.hasUserAgent = fields[2] != "-";
            request.userAgent = request.hasUserAgent ? percentDecode(fields[2]) : "";
            // Undoes only the log's own encoding. The form encoding of the body stays, for
            // formDecode to take off.
            request.body = percentDecode(fields[3]);
            requests.push_back(request);
        }
        return requests;
    }

    // What a form-decoding server reads: "+" is a space, %XX a byte.
    static std::string percentDecode(const std::string& text, bool plusIsSpace = false) {
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            // Needs two characters after the sign: "%41" becomes "A", while a trailing "%4" is
            // copied as it stands. Two characters that are not hex digits make stoi throw.
            if (text[i] == '%' && i + 2 < text.size()) {
                out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else if (plusIsSpace && text[i] == '+') {
                out += ' ';
            } else {
                out += text[i];
            }
        }
        return out;
    }

    // Splits before decoding, so an encoded "&" or "=" stays inside its value. Order and
    // duplicates are kept: "a=1&b" gives a with "1" and b with an empty value, and an empty body
    // gives no fields.
    static std::vector<std::pair<std::string, std::string>> formDecode(const std::string& body) {
        std::vector<std::pair<std::string, std::string>> fields;
        size_t start = 0;
        while (start <= body.size() && !body.empty()) {
            size_t end = body.find('&', start);
            if (end == std::string::npos) {
                end = body.size();
            }
            const std::string pair = body.substr(start, end - start);
            const size_t equals = pair.find('=');
            fields.emplace_back(
                percentDecode(pair.substr(0, equals), true),
                equals == std::string::npos ? "" : percentDecode(pair.substr(equals + 1), true));
            start = end + 1;
        }
        return fields;
    }

private:
    pid_t pid_ = -1;
    // Kept after stop, so baseUrl still names the address where the server was.
    int port_ = 0;
    std::string logPath_;
    std::string why_;
};
