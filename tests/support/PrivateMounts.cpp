/*
 * Gives a process private mounts through raw unshare and mount calls, handing each failure back as
 * text. enterNamespace has to succeed first, since the other two mount into whatever namespace the
 * process is in at that moment. Nothing here unmounts: the mounts last as long as the namespace
 * does.
 */
#include "support/PrivateMounts.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace private_mounts {

namespace {

// A failed open also ends up as false; the flush makes a write the kernel refuses show in the
// result.
bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out.flush());
}

// Reads errno, so call it straight after the failing call.
std::string failed(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

std::string enterNamespace() {
    // Read before unshare: in a new user namespace the ids are unmapped until the maps are
    // written.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
        // Without privilege, gid_map is writable only once setgroups is denied. "0 1000 1" makes
        // outside id 1000 root inside, for one id.
        if (!writeText("/proc/self/setgroups", "deny") ||
            !writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
            return "cannot map the user into its namespace";
        }
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return failed("no mount namespace of our own");
    }
    // Whatever is mounted here stays here.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return failed("cannot make the mounts private");
    }
    return "";
}

std::string mountTmpfs(const std::string& folder, const char* options) {
    if (::mount("vv-test-disk", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options) != 0) {
        return failed("cannot mount a tmpfs");
    }
    return "";
}

std::string makeReadOnly(const std::string& path) {
    // A remount in a user namespace must keep the flags the mount it copies has (they are
    // locked there); read-only is added.
    struct statvfs info {};
    if (::statvfs(path.c_str(), &info) != 0) {
        return failed("cannot look at the mount");
    }
    unsigned long flags = MS_REMOUNT | MS_BIND | MS_RDONLY;
    const std::pair<unsigned long, unsigned long> kept[] = {
        {ST_NOSUID, MS_NOSUID},   {ST_NODEV, MS_NODEV},           {ST_NOEXEC, MS_NOEXEC},
        {ST_NOATIME, MS_NOATIME}, {ST_NODIRATIME, MS_NODIRATIME}, {ST_RELATIME, MS_RELATIME},
    };
    for (const auto& [from, to] : kept) {
        if (info.f_flag & from) {
            flags |= to;
        }
    }
    // Two steps, because a first bind mount ignores MS_RDONLY; the remount then changes this mount
    // alone, not the filesystem under it.
    if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        return failed("cannot bind-mount it");
    }
    if (::mount(nullptr, path.c_str(), nullptr, flags, nullptr) != 0) {
        return failed("cannot make the bind mount read-only");
    }
    return "";
}

} // namespace private_mounts
