/*
 * Checks the order in which settings win: a default gives way to a value read from a file, and
 * that to an environment variable. Config is one shared instance, so the fixture empties it before
 * and after each test. The last test reads the printable listing and checks that a value
 * registered as secret is masked there while get still returns it.
 */
#include "engine/base/Config.h"
#include "support/HeadlessTest.h"

#include <cstdlib>
#include <fstream>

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
        // The environment belongs to the whole process, so a variable left set would outrank the
        // defaults and files of later tests.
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
    // The unnamed stream is closed at the end of this statement, so the text is on disk before
    // loadFile opens it.
    std::ofstream(file)
        << "# local server\n  shop.url =  http://127.0.0.1:8080/a=b  \nbroken line\n";
    EXPECT_TRUE(config.loadFile(file));
    EXPECT_EQ(config.get("shop.url"), "http://127.0.0.1:8080/a=b") << "only the first '=' splits";
    EXPECT_EQ(countLogged("vantu-viror.conf:3"), 1) << "the malformed line is named once";
    EXPECT_EQ(config.get("game.id"), "0123456789abcdef01234567");

    setenv("VANTU_SHOP_URL", "https://env.example", 1);
    EXPECT_EQ(Config::environmentName("shop.url"), "VANTU_SHOP_URL");
    EXPECT_EQ(config.get("shop.url"), "https://env.example");
    EXPECT_EQ(config.get("missing", "fallback"), "fallback");
    EXPECT_FALSE(config.loadFile(dataDir() + "/none.conf"));
}

TEST_F(ConfigTest, DescribeNeverShowsASecret) {
    Config& config = Config::getInstance();
    config.setDefault("economy.secret", "s3cr3t-value-of-38-characters-long-xyz", true);
    config.setDefault("open.key", "visible");
    std::string text = config.describe();
    EXPECT_EQ(text.find("s3cr3t"), std::string::npos);
    EXPECT_NE(text.find("economy.secret = (secret)"), std::string::npos);
    EXPECT_NE(text.find("open.key = visible"), std::string::npos);
    EXPECT_EQ(config.get("economy.secret"), "s3cr3t-value-of-38-characters-long-xyz");
}
