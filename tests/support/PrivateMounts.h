// For tests that need a disk that is full or a folder that cannot be written, whoever runs them
// (root included, whom file modes do not stop): a child process gets a mount namespace of its own
// (in a user namespace where the machine allows it, so no root is needed) and mounts there, so
// nothing outside the child sees the mounts. Only ever mount over the test's own temporary
// folders.
#pragma once

#include <string>

namespace private_mounts {

// The child's exit status when the machine allows no private mount (the test then skips).
inline constexpr int kNotPossible = 77;

// In a single-threaded child: moves it into a mount namespace of its own whose mounts do not
// reach the parent. Returns why not, or "".
std::string enterNamespace();
// Mounts a tmpfs of the options ("size=512k") over the folder. Returns why not, or "".
std::string mountTmpfs(const std::string& folder, const char* options);
// Makes the file or folder read-only for everyone, root too (a read-only bind mount of it over
// itself). Returns why not, or "".
std::string makeReadOnly(const std::string& path);

} // namespace private_mounts
