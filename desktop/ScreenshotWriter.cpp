/*
 * Reads the renderer's pixels, encodes them as PNG and puts the file under folder_. save() takes
 * the steps in order and skips the rest after a failure, whose reason goes into the warning it
 * logs. writeWhole() fills a temporary file first, so whoever opens the final name finds the
 * earlier picture or the complete new one.
 */
#include "desktop/ScreenshotWriter.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib> // mkstemp
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace desktop {

namespace {

// Writes `bytes` to a temporary file beside `path` and renames it over `path`. On failure the
// temporary file is gone, `path` is untouched and `error` says why.
bool writeWhole(const std::vector<uint8_t>& bytes, const std::string& path, std::string& error) {
    std::string temporary = path + ".part-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // mkstemp() makes the file readable by its owner alone; 0644 lets others read it too.
    bool ok = ::fchmod(fd, 0644) == 0;
    // write() may take less than it was given: of 10000 bytes, a first count of 4096 leaves 5904
    // for the next round.
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count == 0) {
            errno = ENOSPC; // nothing written and no reason given: the disk is full
        }
        ok = count > 0;
        done += ok ? static_cast<size_t>(count) : 0;
    }
    ok = ok && ::fsync(fd) == 0;
    // Kept now because close() and unlink() may change errno; the first failure is the one
    // reported.
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        error = std::strerror(savedErrno);
        ::unlink(temporary.c_str());
    }
    return ok;
}

} // namespace

ScreenshotWriter::ScreenshotWriter(std::string folder) : folder_(std::move(folder)) {}

bool ScreenshotWriter::save(engine::Renderer& renderer, const std::string& name) const {
    const std::string path = (std::filesystem::path(folder_) / name).string();
    engine::Image image;
    std::vector<uint8_t> png;
    std::string error;
    bool ok = renderer.readPixels(image);
    if (!ok) {
        error = "this renderer keeps no pixels";
    }
    ok = ok && image.encodePNG(png, error);
    if (ok) {
        std::error_code folderError;
        // A folder that cannot be made shows up as mkstemp() failing in writeWhole(), and that
        // reason is logged.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), folderError);
        ok = writeWhole(png, path, error);
    }
    if (!ok) {
        engine::Log::write(engine::LogLevel::WARN, "desktop", "screenshot %s not written: %s",
                           path.c_str(), error.c_str());
        return false;
    }
    engine::Log::write(engine::LogLevel::INFO, "desktop", "screenshot: %s", path.c_str());
    return true;
}

} // namespace desktop
