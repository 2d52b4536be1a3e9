/*
 * Opens a path, accepts it only when a regular file stands behind it, and reads it whole up to a
 * byte limit. read() gets its descriptor from openForReading(), and both ask fstat() about that
 * open descriptor rather than the path, so the answer concerns the very file being read even if
 * the name is given to another meanwhile. Failures come back as a status with a reason, and a
 * descriptor already opened is closed first.
 */
#include "engine/base/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

const char* RegularFile::kindOf(mode_t mode) {
    if (S_ISREG(mode)) {
        return "a regular file";
    }
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISLNK(mode)) {
        return "a symbolic link";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    return "not a file";
}

int RegularFile::openForReading(const std::string& path, Links links, Status& status,
                                std::string& problem) {
    // Stands for every failure below except ENOENT, which turns it into MISSING; it becomes OK
    // only after the type check has passed.
    status = Status::REFUSED;
    problem.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
    int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (links == Links::REFUSE) {
        // Applies to the last part of the path only; links among the directories leading there are
        // still followed.
        flags |= O_NOFOLLOW;
    }
    int fd = -1;
    // A signal can interrupt open(), which says nothing about the file, so the call is repeated.
    do {
        fd = ::open(path.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT) {
            status = Status::MISSING;
            problem = std::strerror(errno);
        } else if (errno == ELOOP && links == Links::REFUSE) {
            problem = "it is a symbolic link";
        } else {
            problem = std::strerror(errno);
        }
        return -1;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        problem = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = std::string("it is ") + kindOf(info.st_mode) + ", not a regular file";
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    status = Status::OK;
    return fd;
}

RegularFile::Status RegularFile::read(const std::string& path, Links links, size_t maxBytes,
                                      std::string& data, std::string& problem) {
    data.clear();
    Status status = Status::REFUSED;
    const int fd = openForReading(path, links, status, problem);
    if (fd < 0) {
        return status;
    }
    struct stat info;
    // With a limit of 10, a file of 10 bytes passes and one of 11 is refused before any read.
    // Should fstat() fail, the count kept in the loop still holds the limit.
    if (::fstat(fd, &info) == 0 && static_cast<unsigned long long>(info.st_size) > maxBytes) {
        problem = "it is " + std::to_string(info.st_size) + " bytes, past the limit of " +
                  std::to_string(maxBytes);
        ::close(fd);
        return Status::REFUSED;
    }
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            problem = std::strerror(errno);
            status = Status::REFUSED;
            break;
        }
        if (got == 0) {
            break;
        }
        // A file that grows while it is read stops at the cap too.
        if (data.size() + static_cast<size_t>(got) > maxBytes) {
            problem = "it grew past the limit of " + std::to_string(maxBytes) + " bytes";
            status = Status::REFUSED;
            break;
        }
        data.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    // An error may come after some chunks were appended, so the caller gets empty data, not part
    // of a file.
    if (status != Status::OK) {
        data.clear();
    }
    return status;
}

} // namespace engine
