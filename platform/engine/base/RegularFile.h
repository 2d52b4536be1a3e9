// Opens files that come from outside (settings files, the cookie jar, stored records, assets)
// without being fooled by what stands at their name: a FIFO or a device is refused instead of
// blocking the caller for ever, a symbolic link is refused where the caller asks, and a file past
// the caller's size cap is not read at all. Used by Config, FileUtils and the HTTP client.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace engine {

class RegularFile {
public:
    enum class Links { FOLLOW, REFUSE };
    enum class Status { OK, MISSING, REFUSED };

    // A descriptor open for reading (blocking, close-on-exec) on a regular file, or -1: status
    // MISSING when nothing is at the path, REFUSED with the reason ("it is a FIFO, not a regular
    // file", "it is a symbolic link", strerror) otherwise. Never blocks.
    static int openForReading(const std::string& path, Links links, Status& status,
                              std::string& problem);

    // The whole file, when it holds at most maxBytes; otherwise REFUSED without reading it.
    static Status read(const std::string& path, Links links, size_t maxBytes, std::string& data,
                       std::string& problem);

    // What a file of this mode is, for log lines: "a FIFO", "a directory", "a symbolic link"...
    static const char* kindOf(mode_t mode);
};

} // namespace engine
