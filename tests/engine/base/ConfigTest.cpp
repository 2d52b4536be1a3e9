/*
 * Checks where Config finds a value: the environment first, then a loaded file, then the
 * registered default, then the caller's fallback. The other tests cover how secrets are described
 * and what loadFile does with malformed or unreadable files, judged by its result, the values left
 * behind and the captured log. Config is a singleton, so the fixture clears it before and after
 * each test.
 */
#include "engine/base/Config.h"
#include "support/FifoRescue.h"
#include "support/HeadlessTest.h"

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

using engine::Config;

namespace {
class ConfigTest : public HeadlessTest {
protected:
    // The fixture registers settings of its own (the economy's test secret): start from none.
    void SetUp() override {
        HeadlessTest::SetUp();
        Config::getInstance().clear();
    }
    void TearDown() override {
        Config::getInstance().clear();
        // The environment belongs to the process, and this variable would override shop.url in
        // whatever test runs next.
        unsetenv("VANTU_SHOP_URL");
        HeadlessTest::TearDown();
    }
};
} // namespace

TEST_F(ConfigTest, FilesOverrideDefaultsAndTheEnvironmentOverridesFiles) {
    Config& config = Config::getInstance();
    config.setDefault("shop.url", "https://default.example");
    config.setDefault("game.id", "0123456789abcdef01234567");
    EXPECT_EQ(config.get("shop.url"), "https://default.example");

    std::string file = dataDir() + "/vantu-viror.conf";
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // loadFile reads it. The second line has spaces around both key and value to show that they
    // are trimmed.
    std::ofstream(file)
        << "# local server\n  shop.url =  http://127.0.0.1:8080/a=b  \nbroken line\n";
    // A malformed line does not make the load fail: the good line beside it still counts.
    EXPECT_TRUE(config.loadFile(file));
    EXPECT_EQ(config.get("shop.url"), "http://127.0.0.1:8080/a=b") << "only the first '=' splits";
    EXPECT_EQ(countLogged("vantu-viror.conf:3"), 1) << "the malformed line is named once";
    EXPECT_EQ(config.get("game.id"), "0123456789abcdef01234567");

    // Set after the file was loaded, so get() has to see the environment as it is at the time of
    // the call.
    setenv("VANTU_SHOP_URL", "https://env.example", 1);
    EXPECT_EQ(Config::environmentName("shop.url"), "VANTU_SHOP_URL");
    EXPECT_EQ(config.get("shop.url"), "https://env.example");
    EXPECT_EQ(config.get("missing", "fallback"), "fallback");
    EXPECT_FALSE(config.loadFile(dataDir() + "/none.conf"));
}

TEST_F(ConfigTest, DescribeNeverShowsASecret) {
    Config& config = Config::getInstance();
    // The last argument marks the value as secret: describe() still lists the key but masks the
    // value, while get() returns it unchanged.
    config.setDefault("economy.secret", "s3cr3t-value-of-38-characters-long-xyz", true);
    config.setDefault("open.key", "visible");
    std::string text = config.describe();
    EXPECT_EQ(text.find("s3cr3t"), std::string::npos);
    EXPECT_NE(text.find("economy.secret = (secret)"), std::string::npos);
    EXPECT_NE(text.find("open.key = visible"), std::string::npos);
    EXPECT_EQ(config.get("economy.secret"), "s3cr3t-value-of-38-characters-long-xyz");
}

// What stands at a settings file's name may be anything; none of it holds up the launch or
// floods the log.
struct UnreadableFile {
    const char* name;
    // A plain function pointer, so the lambdas below can't capture anything. It returns void,
    // which the ASSERT_ macros need.
    void (*make)(const std::string& path);
};
void PrintTo(const UnreadableFile& file, std::ostream* out) {
    *out << file.name;
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one ConfigTest already has.
class ConfigUnreadableFile : public ConfigTest,
                             public ::testing::WithParamInterface<UnreadableFile> {};

TEST_P(ConfigUnreadableFile, IsRefusedWithOneLineNamingItAndNothingInItIsTaken) {
    Config& config = Config::getInstance();
    config.setDefault("shop.url", "https://default.example");
    const std::string file = dataDir() + "/vantu-viror.conf";
    GetParam().make(file);
    // Drops what was logged so far, so the counts below cover loadFile alone.
    clearLog();

    // Opening a FIFO for reading normally blocks until a writer opens it, so a loadFile that
    // waited could hang the whole run.
    FifoRescue rescue(file, std::chrono::seconds(3));
    EXPECT_FALSE(config.loadFile(file));
    rescue.stop();
    EXPECT_FALSE(rescue.rescued()) << "loadFile waited on the file";
    EXPECT_EQ(config.get("shop.url"), "https://default.example");
    EXPECT_EQ(countLogged(""), 1);
    EXPECT_EQ(countLogged(file), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ConfigUnreadableFile,
    ::testing::Values(UnreadableFile{"aFifo",
                                     [](const std::string& path) {
                                         ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                                     }},
                      UnreadableFile{"pastTheSizeCap",
                                     [](const std::string& path) {
                                         std::ofstream out(path, std::ios::binary);
                                         // A valid setting ahead of the junk: the test expects the
                                         // default to survive, so a file over the cap must be
                                         // refused whole, not read up to the cap.
                                         out << "shop.url = http://from-the-file\n";
                                         // 63 characters and a newline make 64 bytes, and 49152
                                         // such lines make 3145728 bytes.
                                         const std::string junk(63, 'j');
                                         for (int i = 0; i < 3 * 16384; ++i) {
                                             out << junk << '\n'; // 3 MiB of lines
                                         }
                                     }}),
    [](const auto& entry) { return std::string(entry.param.name); });

TEST_F(ConfigTest, ManyMalformedLinesGiveTheFirstOnesNumberAndOneCount) {
    Config& config = Config::getInstance();
    const std::string file = dataDir() + "/vantu-viror.conf";
    {
        std::ofstream out(file);
        out << "# settings\n\nfirst.key = 1\n";
        for (int i = 0; i < 1000; ++i) {
            out << "junk " << i << "\n";
            if (i == 500) {
                out << "middle.key = 2\n";
            }
        }
        out << "last.key = 3\n";
    }
    clearLog();
    EXPECT_TRUE(config.loadFile(file));
    EXPECT_EQ(config.get("first.key"), "1");
    EXPECT_EQ(config.get("middle.key"), "2");
    EXPECT_EQ(config.get("last.key"), "3");
    // A thousand bad lines may cost two log lines: one with the number of the first, one with the
    // total.
    ASSERT_EQ(logLines().size(), 2u);
    EXPECT_NE(logLines()[0].find("vantu-viror.conf:4:"), std::string::npos) << logLines()[0];
    EXPECT_NE(logLines()[1].find("1000 lines"), std::string::npos) << logLines()[1];
}
