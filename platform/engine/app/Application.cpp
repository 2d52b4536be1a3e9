/*
 * Keeps the pointer to the one Application and opens web addresses. openURL checks the scheme and
 * then calls opener_, which starts as openWithXdgOpen and can be swapped with setURLOpener;
 * openInBrowser makes the same check but goes straight to xdg-open.
 */
#include "engine/app/Application.h"

#include "engine/base/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cassert>
#include <thread>

extern char** environ;

namespace engine {

namespace {

Application* instance = nullptr;

// Starts the desktop's opener without a shell, so the address is one argument whatever it holds.
bool openWithXdgOpen(const std::string& url) {
    pid_t pid = 0;
    std::string program = "xdg-open";
    // The list must end in a null pointer, and posix_spawnp takes non-const strings, hence the
    // writable local copy and the cast.
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    // The error number is returned directly; 0 means the opener was started, not that a page was
    // shown.
    int status = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (status != 0) {
        ENGINE_ERROR("openURL: could not start xdg-open (error %d)", status);
        return false;
    }
    // Reap the opener when it exits so no zombie stays behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

} // namespace

bool Application::openInBrowser(const std::string& url) {
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        ENGINE_ERROR("openURL: refusing '%s' (only http and https addresses are opened)",
                     url.c_str());
        return false;
    }
    return openWithXdgOpen(url);
}

Application::Application() : opener_(openWithXdgOpen) {
    assert(instance == nullptr && "only one Application may exist");
    instance = this;
}

Application::~Application() {
    if (instance == this) {
        instance = nullptr;
    }
}

Application* Application::getInstance() {
    return instance;
}

bool Application::openURL(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        ENGINE_ERROR("openURL: refusing '%s' (only http and https addresses are opened)",
                     url.c_str());
        return false;
    }
    ENGINE_LOG("openURL: %s", url.c_str());
    // An empty std::function tests false, so a cleared opener makes this return false rather than
    // throw.
    return opener_ ? opener_(url) : false;
}

void Application::setURLOpener(std::function<bool(const std::string&)> opener) {
    opener_ = std::move(opener);
}

} // namespace engine
