#include "economy/InstallSecret.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <string_view>
#include <sys/random.h>
#include <unistd.h>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

void logFailure(const std::string& path, const char* what) {
    engine::Log::write(engine::LogLevel::ERROR, "main", "the economy is off: %s %s (%s)", what,
                       path.c_str(), std::strerror(errno));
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

// The file's whole content, at most a little more than a secret; false if it cannot be read.
bool readSecretFile(const std::string& path, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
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
    const std::string temporary = path + ".new." + std::to_string(::getpid());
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

std::string InstallSecret::obtain(const std::string& directory) {
    const std::string path = directory + kFileName;
    std::string secret;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (readSecretFile(path, secret)) {
            if (isSecret(secret))
                return secret;
            std::fill(secret.begin(), secret.end(), '\0');
            engine::Log::write(engine::LogLevel::ERROR, "main",
                               "the economy is off: %s does not hold a secret of %zu printable "
                               "characters; it is left as it is",
                               path.c_str(), kLength);
            return {};
        }
        if (errno != ENOENT) {
            logFailure(path, "cannot read");
            return {};
        }
        if (!randomSecret(secret)) {
            logFailure(path, "no random source for");
            return {};
        }
        if (storeNewSecret(path, secret)) {
            engine::Log::write(engine::LogLevel::INFO, "main",
                               "made this install's economy secret in %s", path.c_str());
            return secret;
        }
        std::fill(secret.begin(), secret.end(), '\0');
        // Another launch stored one first: read that one.
        if (errno != EEXIST) {
            logFailure(path, "cannot store");
            return {};
        }
    }
    return {};
}
