#include "engine/assets/FileUtils.h"

#include "engine/base/Log.h"
#include "engine/base/UserFolders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

const char* const APP_FOLDER = "vantu-viror/";

bool isRegularFile(const std::string& path) {
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string withSlash(const std::string& folder) {
    if (folder.empty() || folder.back() == '/') {
        return folder;
    }
    return folder + '/';
}

std::string defaultWritablePath() {
    // Without a home folder (UserFolders says so in the log), the working directory's.
    std::string data = UserFolders::dataHome();
    return (data.empty() ? std::string("./") : data) + APP_FOLDER;
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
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

} // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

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
        if (!folder.empty()) {
            resolutions_.push_back(withSlash(folder));
        }
    }
    fullPathCache_.clear();
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) {
        return "";
    }
    if (filename.front() == '/') {
        // Not cached: these are mostly files we write ourselves, which come and go.
        return isRegularFile(filename) ? filename : "";
    }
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
        if (found.empty() && isRegularFile(root + filename)) {
            found = root + filename;
        }
        if (!found.empty()) {
            break;
        }
    }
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
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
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
    std::string temporary = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        ENGINE_ERROR("file: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // Keep the permissions of the file being replaced; mkstemp makes it private.
    struct stat existing;
    mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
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
        }
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& directory) {
    std::lock_guard<std::mutex> guard(lock_);
    writablePath_ = withSlash(directory);
    writablePathReady_ = false;
}

bool FileUtils::createDirectory(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    // Make each missing level in turn; another process making one meanwhile is fine.
    for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        std::string prefix = path.substr(0, end);
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) {
            return false;
        }
        if (end == std::string::npos) {
            break;
        }
    }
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
