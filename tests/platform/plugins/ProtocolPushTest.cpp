/*
 * Exercises the push plug-in's pair of ids: made once, kept in a file under the writable path, and
 * told through a callback in a later frame. A new run of the program is played by unloading the
 * plug-in and loading it again, so the pair and its tags have to survive in the file. Tests write,
 * read or remove that file around freshPush(), then ask for the pair with askIds(). What the
 * plug-in refuses or moves aside is judged by counting captured log lines.
 */
#include "plugins/ProtocolPush.h"

#include "engine/assets/FileUtils.h"
#include "plugins/PluginManager.h"
#include "support/HeadlessTest.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

using namespace engine;
using plugin::PluginManager;
using plugin::ProtocolPush;

namespace {

// Only the address of this function matters: it is compared with what getNotificationHandler()
// returns.
void noteNotification(const char*, const char*, bool) {}

struct Ids {
    std::string userId;
    std::string registrationId;
    // Counts the callbacks, so that no answer (0) and a repeated answer (2) both differ from the
    // one expected.
    int answers = 0;
};

class ProtocolPushTest : public HeadlessTest {
protected:
    // The plug-in goes before the base class resets the engine and deletes the data directory, so
    // the next test does not get this test's instance from the manager.
    void TearDown() override {
        PluginManager::getInstance()->unloadPlugin(ProtocolPush::kName);
        HeadlessTest::TearDown();
    }

    // A fresh plug-in, as in a new run of the program.
    ProtocolPush* freshPush() {
        // loadPlugin() returns the instance already loaded, so without this call the "new run"
        // would go on with the old object and never depend on the file.
        PluginManager::getInstance()->unloadPlugin(ProtocolPush::kName);
        return dynamic_cast<ProtocolPush*>(
            PluginManager::getInstance()->loadPlugin(ProtocolPush::kName));
    }
    Ids askIds(ProtocolPush* push) {
        Ids ids;
        // The callback writes into a local by reference, so the frame has to be stepped before
        // this function returns. Assigning to std::string copies both texts, which need to live
        // only as long as the callback.
        push->getIds([&ids](const char* userId, const char* registrationId) {
            ids.userId = userId;
            ids.registrationId = registrationId;
            ++ids.answers;
        });
        EXPECT_EQ(ids.answers, 0) << "the answer comes later, never during the call";
        stepFrames(1);
        EXPECT_EQ(ids.answers, 1);
        return ids;
    }
    static std::string idsPath() {
        return FileUtils::getInstance()->getWritablePath() + ProtocolPush::kIdsFile;
    }
    // Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an
    // empty string.
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void writeFile(const std::string& path, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the plug-in is loaded to read it. Old contents are replaced.
        std::ofstream(path, std::ios::binary) << text;
    }
    // Both patterns must match the whole string: a lower-case UUID whose third group starts with 4
    // and whose fourth starts with 8, 9, a or b, and 64 lower-case hex digits.
    static bool looksRight(const Ids& ids) {
        static const std::regex uuidV4(
            "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
        static const std::regex registration("[0-9a-f]{64}");
        return std::regex_match(ids.userId, uuidV4) &&
               std::regex_match(ids.registrationId, registration);
    }
};

} // namespace

TEST_F(ProtocolPushTest, IsLoadedByItsNameOnceAndForAll) {
    PluginManager* manager = PluginManager::getInstance();
    plugin::PluginProtocol* loaded = manager->loadPlugin("OneSignalPush");
    ASSERT_NE(dynamic_cast<ProtocolPush*>(loaded), nullptr);
    EXPECT_EQ(loaded->getPluginName(), "OneSignalPush");
    EXPECT_EQ(manager->loadPlugin("OneSignalPush"), loaded);

    EXPECT_EQ(manager->loadPlugin("NoSuchPush"), nullptr);
    EXPECT_EQ(countLogged("no plug-in named \"NoSuchPush\""), 1);
}

TEST_F(ProtocolPushTest, InitKeepsTheNotificationHandler) {
    ProtocolPush* push = freshPush();
    push->init("6b1e8bd0-1d2c-4f3e-9a4b-5c6d7e8f9a0b", "1234567890123", noteNotification);
    EXPECT_EQ(push->getNotificationHandler(), &noteNotification);
}

TEST_F(ProtocolPushTest, MakesOnePairOfIdsAndTellsTheSamePairInEveryRun) {
    Ids first = askIds(freshPush());
    EXPECT_TRUE(looksRight(first)) << first.userId << " " << first.registrationId;
    EXPECT_NE(readFile(idsPath()).find(first.registrationId), std::string::npos);

    Ids again = askIds(freshPush());
    EXPECT_EQ(again.userId, first.userId);
    EXPECT_EQ(again.registrationId, first.registrationId);

    // Another device (data directory) gets its own pair.
    std::filesystem::remove(idsPath());
    Ids other = askIds(freshPush());
    EXPECT_TRUE(looksRight(other));
    EXPECT_NE(other.userId, first.userId);
    EXPECT_NE(other.registrationId, first.registrationId);
}

TEST_F(ProtocolPushTest, TagsAreKeptBesideTheIdsAndTheLastValueCounts) {
    ProtocolPush* push = freshPush();
    // The second value for this key replaces the first, so only "itch" is expected in the file.
    // The tag with an empty key is logged once and not stored.
    push->sendTag("publisher", "web");
    push->sendTag("publisher", "itch");
    push->sendTag("", "nameless");
    push->sendTag("clé", "日本");
    EXPECT_EQ(countLogged("a tag with no key"), 1);

    // Tagging made the pair; asking for it later tells that same pair.
    Ids ids = askIds(freshPush());
    // The whole text is compared, so field order, the lack of spaces and the unescaped UTF-8 all
    // count. "clé" was sent last but is written before "publisher": the tags come out ordered by
    // key.
    EXPECT_EQ(readFile(idsPath()), "{\"userId\":\"" + ids.userId + "\",\"registrationId\":\"" +
                                       ids.registrationId +
                                       "\",\"tags\":{\"clé\":\"日本\",\"publisher\":\"itch\"}}");
}

TEST_F(ProtocolPushTest, ATagThatIsNotUtf8IsIgnoredAndTheFileStaysGood) {
    ProtocolPush* push = freshPush();
    push->sendTag("publisher", "web");
    const std::string before = readFile(idsPath());
    // The byte ff never occurs in UTF-8, and c3 opens a two-byte sequence that is cut short here.
    // One is in a value and the other in a key, so both sides are checked.
    push->sendTag("publisher", "bad \xff");
    push->sendTag("\xc3", "web");
    EXPECT_EQ(countLogged("not UTF-8"), 2);
    EXPECT_EQ(readFile(idsPath()), before);
}

TEST_F(ProtocolPushTest, AFileThatIsNotOursIsMovedAsideAndANewPairMade) {
    const std::string good = "01234567-89ab-4def-8123-456789abcdef";
    const std::string hex64(64, 'a');
    // Builds the file's text; anything passed as "more" lands before the closing brace and so has
    // to begin with a comma.
    auto file = [&](const std::string& user, const std::string& registration,
                    const std::string& more = "") {
        return "{\"userId\":\"" + user + "\",\"registrationId\":\"" + registration + "\"" + more +
               "}";
    };
    // The two good ids pass every check, so each text built from them fails for one reason only.
    // The four raw bytes are given with their length because the leading zero byte would otherwise
    // end the string at once. The escape udc00 is half of a surrogate pair, which stands for no
    // character. The last text nests 100000 brackets, enough to exhaust the stack of a reader that
    // recurses at every one.
    const std::string cases[] = {
        "",
        "not json",
        "[]",
        std::string("\x00\x01\x02\xff", 4),
        file(good, hex64) + " trailing",
        file("", hex64),
        file("01234567-89AB-4DEF-8123-456789ABCDEF", hex64), // upper case
        file("01234567-89ab-1def-8123-456789abcdef", hex64), // not version 4
        file("01234567-89ab-4def-c123-456789abcdef", hex64), // wrong variant
        file("0123456789ab4def8123456789abcdef", hex64),     // no dashes
        file(good, std::string(63, 'a')),
        file(good, std::string(64, 'g')),
        file(good, hex64, ",\"tags\":[]"),
        file(good, hex64, ",\"tags\":{\"publisher\":1}"),
        file(good, hex64, ",\"tags\":{\"publisher\":\"w\xffx\"}"),
        file(good, hex64, ",\"tags\":{\"publisher\":\"\\udc00\"}"),
        "{\"userId\":" + std::string(100000, '[') + "}",
    };
    for (const std::string& text : cases) {
        // The log and the earlier ".bad" file are cleared for each case, so the count of one and
        // the kept copy can only come from this text.
        clearLog();
        std::filesystem::remove(idsPath() + ".bad");
        writeFile(idsPath(), text);

        Ids ids = askIds(freshPush());
        // The message is cut to 80 characters because the last case is over 100000 long.
        EXPECT_TRUE(looksRight(ids)) << text.substr(0, 80);
        EXPECT_EQ(countLogged("moved aside"), 1) << text.substr(0, 80);
        EXPECT_EQ(readFile(idsPath() + ".bad"), text) << "the old file is kept whole";
        EXPECT_NE(readFile(idsPath()).find(ids.userId), std::string::npos);
    }
}

TEST_F(ProtocolPushTest, AGoodFileIsReadAsItIs) {
    const std::string text = "{\"userId\":\"01234567-89ab-4def-8123-456789abcdef\","
                             "\"registrationId\":\"" +
                             std::string(64, 'b') + "\",\"tags\":{\"publisher\":\"web\"}}";
    writeFile(idsPath(), text);
    Ids ids = askIds(freshPush());
    EXPECT_EQ(ids.userId, "01234567-89ab-4def-8123-456789abcdef");
    EXPECT_EQ(ids.registrationId, std::string(64, 'b'));
    // Neither a ".bad" file nor a log line may appear: the ids alone would not show that the file
    // was left in place.
    EXPECT_FALSE(std::filesystem::exists(idsPath() + ".bad"));
    EXPECT_FALSE(logged("moved aside"));
}
