/*
 * Runs the program in a window on an X server of its own and drives it with mouse and keyboard
 * input. The order is startDisplay, then launch, then input and waiting, then finish: startDisplay
 * sets the display name that launch and xdotool use, and launch finds the window id that input is
 * sent to. The program's output goes to a log in the session's folder, which waitFor polls. Both
 * child processes are kept as pids, set to -1 once reaped, and the destructor stops whichever
 * still runs.
 */
#include "XWindowSession.h"

#include "ProgramRun.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The shell's own "command -v" does the lookup, so the exit status tells whether the program was
// found without starting it.
bool onPath(const char* program) {
    const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Starts /bin/sh -c command; the shell execs the last program so the pid is its.
pid_t spawnShell(const std::string& command) {
    const pid_t pid = fork();
    if (pid == 0) {
        // A process group of its own lets stop signal the child and everything it started through
        // the negative pid.
        setpgid(0, 0);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        // Reached only if exec failed. _exit skips the exit handlers and buffered output copied
        // from the test process.
        _exit(127);
    }
    return pid;
}

void pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

} // namespace

bool XWindowSession::available(std::string& why) {
    for (const char* program : {"Xvfb", "xdotool"}) {
        if (!onPath(program)) {
            why = std::string(program) + " is not installed (scripts/deps installs it)";
            return false;
        }
    }
    return true;
}

XWindowSession::XWindowSession(std::string folder) : folder_(std::move(folder)) {}

XWindowSession::~XWindowSession() {
    // The program goes first, while its X server is still there.
    stop(program_);
    stop(xvfb_);
}

// Asks the group to end with SIGTERM, polls 50 times at 0.1 seconds, about 5 seconds in all, then
// kills it and waits. The guard matters because a pid of 0 or -1, negated for kill, would address
// the test's own group or process 1.
void XWindowSession::stop(pid_t& pid) {
    if (pid <= 0) {
        return;
    }
    kill(-pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        pause(0.1);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// Returns once Xvfb has reported its display number, so clients can connect from then on.
bool XWindowSession::startDisplay(int width, int height) {
    // Xvfb picks a display nobody uses and writes its number to the pipe.
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    xvfb_ = fork();
    if (xvfb_ == 0) {
        setpgid(0, 0);
        close(fds[0]);
        // The pipe's write end stays open across exec, and Xvfb is told its descriptor number.
        const std::string fd = std::to_string(fds[1]);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        const int log = open((folder_ + "/xvfb.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (log >= 0) {
            dup2(log, 1);
            dup2(log, 2);
        }
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent must close its copy of the write end; otherwise the read below would never see
    // end of file if Xvfb died without writing.
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    if (xvfb_ < 0 || number.empty()) {
        stop(xvfb_);
        return false;
    }
    // A reported "99" gives the display ":99".
    display_ = ":" + number;
    return true;
}

// True once the window is visible; false if the program ends first or time runs out. After a
// timeout the program is still running and program_ keeps its pid, so finish or the destructor can
// end it.
bool XWindowSession::launch(const std::string& dataDir, const std::string& options,
                            double seconds) {
    // In the sanitizer build the window's GL driver and D-Bus leave allocations behind at exit,
    // in libraries unloaded by then (LeakSanitizer cannot name them to suppress): leaks are
    // checked in the headless runs, which draw through the engine's own renderer alone.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Appended after any options already set, with a colon between: "a=1" becomes
    // "a=1:detect_leaks=0".
    const std::string sanitizer =
        std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
    // The options are left unquoted so that the shell splits them into arguments. The log is
    // truncated at each launch, so output covers the latest one only.
    const std::string command =
        "export ASAN_OPTIONS='" + sanitizer + "' DISPLAY='" + display_ +
        "' SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy VANTU_ECONOMY_SECRET='" +
        ProgramRun::kEconomySecret + "' VANTU_TABREL_BASEURL='" + ProgramRun::kProfileServer +
        "'; exec '" + VV_BINARY_DIR + "/vantu-viror' --data-dir '" + dataDir +
        "' --mute --log-level info " + options + " > '" + folder_ + "/program.log' 2>&1";
    program_ = spawnShell(command);
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
        std::string found = xdotool("search --onlyvisible --name 'Vantu Viror'");
        if (!found.empty()) {
            // xdotool prints one window id per line; the first is used.
            window_ = found.substr(0, found.find('\n'));
            return true;
        }
        if (waitpid(program_, nullptr, WNOHANG) == program_) {
            program_ = -1;
            return false;
        }
        pause(0.1);
    }
    return false;
}

std::string XWindowSession::output() const {
    std::ifstream in(folder_ + "/program.log");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts from the start of the log, not from the previous call, so waiting for a second appearance
// needs times = 2. The log is checked at least once, even with no time left.
bool XWindowSession::waitFor(const std::string& text, int times, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    do {
        const std::string printed = output();
        int seen = 0;
        for (size_t at = printed.find(text); at != std::string::npos;
             at = printed.find(text, at + text.size())) {
            ++seen;
        }
        if (seen >= times) {
            return true;
        }
        pause(0.05);
    } while (Clock::now() < deadline);
    return false;
}

// Blocks until xdotool ends and returns what it printed. Its error output is dropped, so a failed
// command looks like an empty result.
std::string XWindowSession::xdotool(const std::string& arguments) const {
    const std::string command = "DISPLAY='" + display_ + "' xdotool " + arguments + " 2>/dev/null";
    std::string result;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            result.append(buffer, n);
        }
        pclose(pipe);
    }
    return result;
}

void XWindowSession::click(int x, int y) {
    xdotool("mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) +
            " click 1");
}

// No window manager is started on this display to hand out focus, so the window is focused first,
// and --sync waits for that before the key is sent.
void XWindowSession::key(const std::string& name) {
    xdotool("windowfocus --sync " + window_ + " key --window " + window_ + " " + name);
}

void XWindowSession::resize(int width, int height) {
    xdotool("windowsize --sync " + window_ + " " + std::to_string(width) + " " +
            std::to_string(height));
    pause(0.5);
}

// Waits for the program to end by itself; the test must already have made it quit. Returns its
// exit status, or -1 if none is running, a signal ended it, or it had to be stopped.
int XWindowSession::finish(double seconds) {
    if (program_ <= 0) {
        return -1;
    }
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
        int status = 0;
        if (waitpid(program_, &status, WNOHANG) == program_) {
            program_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        pause(0.05);
    }
    stop(program_);
    return -1;
}
