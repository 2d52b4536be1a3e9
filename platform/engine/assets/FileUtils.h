// Finds asset files by name under the search roots and their resolution folders (first match
// wins), reads them, writes files atomically and owns the writable directory where progress
// lives. Lookups are cached, so asking for the same name every frame touches no disk.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();

    // Roots searched in order. Relative roots are taken from the working directory; with no
    // roots at all, names are looked up in the working directory. Clears the lookup cache.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    // Subfolders tried in each root, in order, before the root itself ("scene3", "sounds").
    // Replaces any earlier order and clears the lookup cache.
    void setSearchResolutionsOrder(const std::vector<std::string>& folders);
    const std::vector<std::string>& getSearchResolutionsOrder() const { return resolutions_; }

    // The first existing regular file for the name, "" if there is none. An absolute path is
    // returned as it is when the file exists.
    std::string fullPathForFilename(const std::string& filename) const;
    // The same into path, whose capacity a name looked up before reuses: a lookup repeated every
    // frame allocates nothing.
    void fullPathForFilename(const std::string& filename, std::string& path) const;
    // Forgets cached lookups (for files added under a root behind our back).
    void purgeCachedEntries();

    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& path) const;

    // The whole file, found like fullPathForFilename. Empty, and ok false, when it is missing or
    // unreadable; the caller logs, since only it knows whether the file was optional.
    std::vector<uint8_t> getDataFromFile(const std::string& filename, bool* ok = nullptr) const;
    std::string getStringFromFile(const std::string& filename, bool* ok = nullptr) const;

    // Writes to a temporary file beside the target (TARGET.tmp-PID-XXXXXX, made new and private),
    // then renames it over the target, so the file holds either the old or the new content even
    // if the program is killed. Nothing is written through a link: a link at the target is
    // replaced by the new file, and what it points at is left as it was. A new file is readable
    // by this account alone (0600); a regular file replaced keeps its permissions. Logs and
    // returns false on failure (a directory at the target, among others). The folder must exist.
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& path);
    bool writeStringToFile(const std::string& text, const std::string& path);

    // Where progress lives, ending in '/'; created on first use. Default: vantu-viror/ in the
    // user's data folder (UserFolders::dataHome: $XDG_DATA_HOME or ~/.local/share), or in the
    // working directory when there is no home folder. On first use the temporaries that killed
    // writes left there are removed: those whose writer process is gone or that are older than
    // five minutes (one line says how many).
    std::string getWritablePath();
    // An empty directory restores the default.
    void setWritablePath(const std::string& directory);

    // mkdir -p; true when the directory exists afterwards.
    bool createDirectory(const std::string& path);
    bool removeFile(const std::string& path);

private:
    friend class Engine; // the one instance
    FileUtils() = default;
    bool writeAtomically(const char* data, size_t size, const std::string& path);

    std::vector<std::string> searchPaths_; // each ends in '/'
    std::vector<std::string> resolutions_; // each ends in '/'
    std::string writablePath_;
    bool writablePathReady_ = false;

    mutable std::mutex lock_; // guards the roots, the order, the cache and the writable path
    mutable std::unordered_map<std::string, std::string> fullPathCache_;
};

} // namespace engine
