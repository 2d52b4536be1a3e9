// Linked into every test program: before main, the XDG data and config folders point into the
// build, so no test, and no program a test starts, reads or writes the user's own.
#include <cstdlib>
#include <string>

namespace {

struct TestUserFolders {
    TestUserFolders() {
        const std::string root = VV_TEST_USER_FOLDERS;
        ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    }
};

const TestUserFolders testUserFolders;

} // namespace
