#include "engine/assets/FileUtils.h"

#include "engine/base/Log.h"
#include "engine/base/RegularFile.h"
#include "engine/base/UserFolders.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

const char* const kAppFolder = "vantu-viror/";

// A temporary is named TARGET + ".tmp-" + the writer's process id + "-" + six random letters
// and digits. Earlier versions left TARGET + ".tmp-" + six letters (mkstemp's), without the id.
const char* const kTemporaryMark = ".tmp-";
constexpr size_t kRandomLetters = 6;
// A write takes milliseconds; a temporary this old was left by a writer that died.
constexpr time_t kStaleSeconds = 5 * 60;

// stat follows symbolic links, so a link to a regular file passes, while a folder, a device or a
// dangling link does not.
bool isRegularFile(const std::string& path) {
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// An empty folder stays empty instead of turning into "/": as a root it still means the working
// directory, and as the writable path it still selects the default.
std::string withSlash(const std::string& folder) {
    if (folder.empty() || folder.back() == '/') {
        return folder;
    }
    return folder + '/';
}

std::string defaultWritablePath() {
    // Without a home folder (UserFolders says so in the log), the working directory's.
    std::string data = UserFolders::dataHome();
    return (data.empty() ? std::string("./") : data) + kAppFolder;
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // write may accept fewer bytes than asked. If it takes 4 of 10, the next round starts at
        // data + 4 with 6 left.
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool isLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool allDigits(const std::string& text) {
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return !text.empty();
}

// Makes TARGET.tmp-PID-XXXXXX afresh: never an existing name, never through a link, and readable
// by this account alone whatever the umask.
int createTemporary(const std::string& path, std::string& temporary) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    const std::string stem = path + kTemporaryMark + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = stem;
        for (size_t i = 0; i < kRandomLetters; ++i) {
            temporary += kLetters[pick(random)];
        }
        int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || (errno != EEXIST && errno != EINTR)) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// Whether a name in the data folder is a temporary of ours whose writer cannot finish it: its
// process is gone, or it is older than any write takes.
bool isStaleTemporary(const std::string& name, const struct stat& info, time_t now) {
    const size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0) {
        return false;
    }
    const std::string tail = name.substr(mark + std::strlen(kTemporaryMark));
    const size_t dash = tail.find('-');
    const std::string letters = dash == std::string::npos ? tail : tail.substr(dash + 1);
    if (letters.size() != kRandomLetters) {
        return false;
    }
    for (char c : letters) {
        if (!isLetterOrDigit(c)) {
            return false;
        }
    }
    const bool old = now - info.st_mtime > kStaleSeconds;
    if (dash == std::string::npos) {
        return old; // no process id to ask about
    }
    const std::string pid = tail.substr(0, dash);
    if (!allDigits(pid) || pid.size() > 9) {
        return false;
    }
    const pid_t writer = static_cast<pid_t>(std::stol(pid));
    const bool alive = writer > 0 && (::kill(writer, 0) == 0 || errno == EPERM);
    return old || !alive;
}

// Removes what writers killed half-way left in the folder (only the names themselves: a link is
// removed, never what it points at). Returns how many.
int removeStaleTemporaries(const std::string& folder) {
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) {
        return 0;
    }
    const time_t now = ::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        struct stat info;
        if (name.find(kTemporaryMark) == std::string::npos ||
            ::fstatat(::dirfd(listing), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) ||
            !isStaleTemporary(name, info, now)) {
            continue;
        }
        if (::unlinkat(::dirfd(listing), name.c_str(), 0) == 0) {
            ++removed;
        }
    }
    ::closedir(listing);
    return removed;
}

} // namespace

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> guard(lock_);
    searchPaths_.clear();
    for (const std::string& path : paths) {
        searchPaths_.push_back(withSlash(path));
    }
    fullPathCache_.clear();
}

void FileUtils::addSearchPath(const std::string& path) {
    std::lock_guard<std::mutex> guard(lock_);
    searchPaths_.push_back(withSlash(path));
    fullPathCache_.clear();
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& folders) {
    std::lock_guard<std::mutex> guard(lock_);
    resolutions_.clear();
    for (const std::string& folder : folders) {
        // An empty folder would only repeat the root itself, which is tried after the folders
        // anyway.
        if (!folder.empty()) {
            resolutions_.push_back(withSlash(folder));
        }
    }
    fullPathCache_.clear();
}

void FileUtils::fullPathForFilename(const std::string& filename, std::string& path) const {
    if (!filename.empty() && filename.front() != '/') {
        std::lock_guard<std::mutex> guard(lock_);
        auto cached = fullPathCache_.find(filename);
        if (cached != fullPathCache_.end()) {
            path.assign(cached->second);
            return;
        }
    }
    path = fullPathForFilename(filename);
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) {
        return "";
    }
    if (filename.front() == '/') {
        // Not cached: these are mostly files we write ourselves, which come and go.
        return isRegularFile(filename) ? filename : "";
    }
    // Held during the disk checks too, so that a result found under old roots cannot enter the
    // cache after it was cleared for new ones.
    std::lock_guard<std::mutex> guard(lock_);
    auto cached = fullPathCache_.find(filename);
    if (cached != fullPathCache_.end()) {
        return cached->second;
    }
    static const std::vector<std::string> workingDirectory{""};
    const std::vector<std::string>& roots = searchPaths_.empty() ? workingDirectory : searchPaths_;
    std::string found;
    for (const std::string& root : roots) {
        for (const std::string& folder : resolutions_) {
            std::string candidate = root + folder + filename;
            if (isRegularFile(candidate)) {
                found = std::move(candidate);
                break;
            }
        }
        // The bare root comes after its folders but before the next root, so a plain file in an
        // earlier root beats one in a later root's resolution folder.
        if (found.empty() && isRegularFile(root + filename)) {
            found = root + filename;
        }
        if (!found.empty()) {
            break;
        }
    }
    // A miss is stored as "", so a file that appears later stays unseen until the cache is
    // cleared.
    fullPathCache_.emplace(filename, found);
    return found;
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> guard(lock_);
    fullPathCache_.clear();
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename, bool* ok) const {
    std::vector<uint8_t> data;
    if (ok) {
        *ok = false;
    }
    std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        return data;
    }
    // Checked again on the open file: a FIFO put in its place since would block the read.
    RegularFile::Status status = RegularFile::Status::OK;
    std::string problem;
    const int fd = RegularFile::openForReading(path, RegularFile::Links::FOLLOW, status, problem);
    FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "rb");
    if (!file) {
        if (fd >= 0) {
            ::close(fd);
        }
        return data;
    }
    struct stat info;
    if (::fstat(::fileno(file), &info) == 0 && info.st_size > 0) {
        data.reserve(static_cast<size_t>(info.st_size));
    }
    uint8_t buffer[64 * 1024];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        data.insert(data.end(), buffer, buffer + count);
    }
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        data.clear();
        return data;
    }
    if (ok) {
        *ok = true;
    }
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename, bool* ok) const {
    std::vector<uint8_t> data = getDataFromFile(filename, ok);
    return std::string(data.begin(), data.end());
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) {
    return writeAtomically(reinterpret_cast<const char*>(data.data()), data.size(), path);
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) {
    return writeAtomically(text.data(), text.size(), path);
}

bool FileUtils::writeAtomically(const char* data, size_t size, const std::string& path) {
    if (path.empty() || path.back() == '/') {
        ENGINE_ERROR("file: cannot write '%s': not a file name", path.c_str());
        return false;
    }
    // What stands at the name is looked at, never followed: a link is replaced by the new file
    // and what it points at stays as it was; a directory is never replaced.
    struct stat existing;
    const bool replacing = ::lstat(path.c_str(), &existing) == 0;
    if (replacing && S_ISDIR(existing.st_mode)) {
        ENGINE_ERROR("file: cannot write %s: a directory is there", path.c_str());
        return false;
    }
    // A regular file keeps its permissions; a new file is private to this account.
    const mode_t mode = replacing && S_ISREG(existing.st_mode) ? (existing.st_mode & 0777) : 0600;
    std::string temporary;
    int fd = createTemporary(path, temporary);
    if (fd < 0) {
        ENGINE_ERROR("file: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, data, size) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    int savedErrno = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        ENGINE_ERROR("file: cannot write %s: %s", path.c_str(), std::strerror(savedErrno));
        return false;
    }
    purgeCachedEntries(); // a name that was missing may exist now
    return true;
}

std::string FileUtils::getWritablePath() {
    std::lock_guard<std::mutex> guard(lock_);
    if (writablePath_.empty()) {
        writablePath_ = defaultWritablePath();
    }
    if (!writablePathReady_) {
        writablePathReady_ = true; // one attempt and one error line, not one per call
        if (!createDirectory(writablePath_)) {
            ENGINE_ERROR("file: cannot create the data directory %s: %s", writablePath_.c_str(),
                         std::strerror(errno));
        } else if (int removed = removeStaleTemporaries(writablePath_)) {
            ENGINE_LOG("file: removed %d temporary file(s) left in %s by writes cut short", removed,
                       writablePath_.c_str());
        }
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& directory) {
    std::lock_guard<std::mutex> guard(lock_);
    writablePath_ = withSlash(directory);
    // Makes the next getWritablePath create the new folder.
    writablePathReady_ = false;
}

bool FileUtils::createDirectory(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    // Make each missing level in turn; another process making one meanwhile is fine.
    for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        // "/a/b/" gives "/a", "/a/b" and "/a/b/". Searching from index 1 skips the leading slash,
        // and at npos substr takes the whole path.
        std::string prefix = path.substr(0, end);
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) {
            return false;
        }
        if (end == std::string::npos) {
            break;
        }
    }
    // mkdir also reports EEXIST when a plain file has the name, so this check decides the result.
    return isDirectoryExist(path);
}

bool FileUtils::removeFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) {
        return false;
    }
    purgeCachedEntries();
    return true;
}

} // namespace engine
