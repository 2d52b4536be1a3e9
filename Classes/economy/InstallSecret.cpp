#include "economy/InstallSecret.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <string_view>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

constexpr char kTemporaryInfix[] = ".new.";

std::string failure(const std::string& path, const char* what) {
    return std::string(what) + " " + path + " (" + std::strerror(errno) + ")";
}

bool isSecret(std::string_view text) {
    if (text.size() != InstallSecret::kLength)
        return false;
    for (char c : text) {
        if (c < '!' || c > '~')
            return false;
    }
    return true;
}

// The file's whole content, at most a little more than a secret; false if it cannot be read
// (errno says why; 0 when it is not a regular file). Opening does not wait: a FIFO in the
// file's place would otherwise hold the launch until something wrote to it.
bool readSecretFile(const std::string& path, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = 0;
        return false;
    }
    char buffer[InstallSecret::kLength + 2];
    ssize_t total = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer + total, sizeof buffer - static_cast<size_t>(total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        total += got;
        if (static_cast<size_t>(total) == sizeof buffer)
            break;
    }
    ::close(fd);
    text.assign(buffer, static_cast<size_t>(total));
    std::fill(std::begin(buffer), std::end(buffer), '\0');
    // One trailing newline is allowed, so a hand-written file works as well.
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return true;
}

bool randomSecret(std::string& secret) {
    unsigned char bytes[InstallSecret::kLength];
    size_t filled = 0;
    while (filled < sizeof bytes) {
        const ssize_t got = ::getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        filled += static_cast<size_t>(got);
    }
    secret.resize(InstallSecret::kLength);
    // 62 letters: the bias of the modulo is of no consequence for a key that is only ever
    // compared with itself.
    for (size_t i = 0; i < sizeof bytes; ++i)
        secret[i] = kAlphabet[bytes[i] % (sizeof kAlphabet - 1)];
    std::fill(std::begin(bytes), std::end(bytes), 0);
    return true;
}

bool writeAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

// Writes the secret beside the target and links it into place, so the target appears whole
// or not at all, and a launch that made one at the same moment keeps its own: false with
// EEXIST then.
bool storeNewSecret(const std::string& path, const std::string& secret) {
    const std::string temporary = path + kTemporaryInfix + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, secret) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = ::link(temporary.c_str(), path.c_str()) == 0;
    const int saved = errno;
    ::unlink(temporary.c_str());
    // The balances are tagged with this secret from now on: its name must outlive a crash.
    if (ok) {
        const std::string folder = path.substr(0, path.find_last_of('/') + 1);
        const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    errno = saved;
    return ok;
}

} // namespace

InstallSecret::Found InstallSecret::read(const std::string& directory, std::string& secret,
                                         std::string& problem) {
    const std::string path = directory + kFileName;
    secret.clear();
    problem.clear();
    if (!readSecretFile(path, secret)) {
        if (errno == ENOENT)
            return Found::MISSING;
        problem = errno == 0 ? path + " is not a regular file" : failure(path, "cannot read");
        return Found::UNUSABLE;
    }
    if (isSecret(secret))
        return Found::SECRET;
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
    problem =
        path + " does not hold a secret of " + std::to_string(kLength) + " printable characters";
    return Found::UNUSABLE;
}

std::string InstallSecret::create(const std::string& directory, std::string& problem) {
    const std::string path = directory + kFileName;
    std::string secret;
    problem.clear();
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!randomSecret(secret)) {
            problem = failure(path, "no random source for");
            return {};
        }
        if (storeNewSecret(path, secret)) {
            engine::Log::write(engine::LogLevel::INFO, "main",
                               "made this install's economy secret in %s", path.c_str());
            return secret;
        }
        std::fill(secret.begin(), secret.end(), '\0');
        if (errno != EEXIST) {
            problem = failure(path, "cannot store");
            return {};
        }
        // Another launch stored one first: that one is the install's.
        if (read(directory, secret, problem) == Found::SECRET)
            return secret;
        if (!problem.empty())
            return {};
    }
    problem = failure(path, "cannot store");
    return {};
}

std::string InstallSecret::obtain(const std::string& directory) {
    std::string secret;
    std::string problem;
    if (read(directory, secret, problem) == Found::MISSING)
        secret = create(directory, problem);
    if (secret.empty())
        engine::Log::write(engine::LogLevel::ERROR, "main", "the economy is off: %s",
                           problem.c_str());
    return secret;
}

int InstallSecret::removeStaleTemporaries(const std::string& directory) {
    DIR* folder = ::opendir(directory.empty() ? "." : directory.c_str());
    if (!folder)
        return 0;
    const std::string prefix = std::string(kFileName) + kTemporaryInfix;
    int removed = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix)
            continue;
        const std::string_view digits = name.substr(prefix.size());
        if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c));
            }))
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(std::string(digits)));
        if (std::to_string(pid) != digits)
            continue; // not a name storeNewSecret makes
        // A live process may be writing it now (kill() with no signal only asks).
        if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        const std::string path = directory + std::string(name);
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::unlink(path.c_str()) == 0)
            ++removed;
    }
    ::closedir(folder);
    if (removed > 0)
        engine::Log::write(engine::LogLevel::INFO, "main",
                           "removed %d half-made economy secret file%s that killed launches left "
                           "in %s",
                           removed, removed == 1 ? "" : "s", directory.c_str());
    return removed;
}
