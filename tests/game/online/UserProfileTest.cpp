/*
 * Exercises how the player's profile is written to the "UserProfile" setting and read back. The
 * tests fill the UserProfile singleton through its setters and call saveData(), then either
 * compare the raw text or call restart() and load it into a new instance. The parameterised cases
 * work the other way round: they store a text first and then create the singleton, which the
 * fixture has already dropped, so that the load sees that text. The recorded fetchUserAgent
 * messages tell a first launch, which sends one, from a load of stored text, which sends none.
 */
#include "OnlineTest.h"

#include <sqlite3.h>

#include <utility>
#include <vector>

using UserProfileTest = OnlineTest;

namespace {

// The copies of damaged profile texts kept in the stored settings: key and text.
std::vector<std::pair<std::string, std::string>> keptAside() {
    // The rows come sorted by key, so the results of two calls can be compared directly to show
    // that nothing was added, changed or lost between them.
    std::vector<std::pair<std::string, std::string>> rows;
    // The dot in the pattern keeps the live "UserProfile" entry out of the result, leaving just
    // the keys that extend it.
    engine::SqliteStatement query =
        engine::StoredSettings::getInstance()->databaseForTests().statement(
            "SELECT key, value FROM settings WHERE key LIKE 'UserProfile.%' ORDER BY key");
    // Any result other than SQLITE_ROW ends the loop, so a table without copies gives an empty
    // vector.
    while (query.step() == SQLITE_ROW) {
        rows.emplace_back(query.columnText(0), query.columnText(1));
    }
    return rows;
}

} // namespace

TEST_F(UserProfileTest, FirstLaunchAsksForTheUserAgentOnceAndLoadsEmpty) {
    UserProfile* profile = UserProfile::getInstance();
    // A second call must reuse the instance: the count of one below covers both calls.
    UserProfile::getInstance();
    EXPECT_EQ(transport_.count("fetchUserAgent"), 1);
    EXPECT_EQ(profile->getID(), "");
    EXPECT_EQ(profile->getUserName(), "");
    EXPECT_EQ(profile->getUserAgent(), "");
}

// Fourteen values are set but eleven are written: pushId, pushRegId and googleId must not appear
// in the text.
TEST_F(UserProfileTest, WritesElevenMembersInOrderCompactly) {
    UserProfile* p = UserProfile::getInstance();
    p->setID("i");
    // The quote here and the newline in the user agent make the writer escape its strings.
    p->setUserName("u\"q");
    p->setEmail("e");
    p->setPhoneNo("ph");
    p->setGender("g");
    p->setFirstName("f");
    p->setLastName("l");
    p->setPicture("pi");
    p->setLocation("lo");
    p->setFacebookID("fb");
    p->setUserAgent("ua\n");
    p->setPushId("push");
    p->setPushRegId("reg");
    p->setGoogleId("goo");
    p->saveData();
    // In these raw strings \" and \n are two characters each, as they stand in the stored text.
    // The comparison is exact, so member order, the key spellings "facebookId" and "user-agent",
    // and the absence of spaces are all fixed by it.
    EXPECT_EQ(stored(), R"({"id":"i","userName":"u\"q","email":"e","phoneNo":"ph","gender":"g",)"
                        R"("firstName":"f","lastName":"l","picture":"pi","location":"lo",)"
                        R"("facebookId":"fb","user-agent":"ua\n"})");
}

TEST_F(UserProfileTest, SurvivesARestartExceptTheInMemoryIds) {
    UserProfile* p = UserProfile::getInstance();
    p->setID("id-1");
    // The bytes C3 BC are the UTF-8 form of ü. The literal is split because a hex escape takes
    // every hex digit that follows, and would swallow the "de" of "der".
    p->setUserName("R\xC3\xBC"
                   "der");
    p->setEmail("a@b");
    p->setPhoneNo("1");
    p->setGender("m");
    p->setFirstName("F");
    p->setLastName("L");
    p->setPicture("http://p");
    p->setLocation("Lagos");
    p->setFacebookID("fb");
    p->setUserAgent("Agent/2");
    p->setPushId("push");
    p->setPushRegId("reg");
    p->setGoogleId("goo");
    p->saveData();
    restart();
    // Creating the first instance asked for the user agent, so the messages are cleared to let the
    // final count cover the second load alone.
    transport_.messages.clear();

    const UserProfile* q = UserProfile::getInstance();
    EXPECT_EQ(q->getID(), "id-1");
    EXPECT_EQ(q->getUserName(), "R\xC3\xBC"
                                "der");
    EXPECT_EQ(q->getEmail(), "a@b");
    EXPECT_EQ(q->getPhoneNo(), "1");
    EXPECT_EQ(q->getGender(), "m");
    EXPECT_EQ(q->getFirstName(), "F");
    EXPECT_EQ(q->getLastName(), "L");
    EXPECT_EQ(q->getPicture(), "http://p");
    EXPECT_EQ(q->getLocation(), "Lagos");
    EXPECT_EQ(q->getFacebookID(), "fb");
    EXPECT_EQ(q->getUserAgent(), "Agent/2");
    // These three were set before the save but live in memory alone, so the new instance starts
    // with them empty.
    EXPECT_EQ(q->getPushId(), "");
    EXPECT_EQ(q->getPushRegId(), "");
    EXPECT_EQ(q->getGoogleId(), "");
    EXPECT_EQ(transport_.count("fetchUserAgent"), 0);
}

// One stored text and what loading it must give; the expected strings are empty where the text is
// refused.
struct StoredCase {
    const char* name;
    std::string text;
    std::string id;
    std::string userName;
    std::string pushId;
    bool damaged; // kept aside, since the next save replaces it
    // Lets GoogleTest print a failing case by its name instead of dumping the object's bytes.
    friend void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }
};

class StoredText : public OnlineTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredText, LoadsOnlyAnObjectWithAnId) {
    const StoredCase& c = GetParam();
    engine::StoredSettings::getInstance()->setString("UserProfile", c.text);
    const UserProfile* p = UserProfile::getInstance();
    EXPECT_EQ(p->getID(), c.id);
    EXPECT_EQ(p->getUserName(), c.userName);
    EXPECT_EQ(p->getPushId(), c.pushId);
    // A text that fails to load is not a first launch.
    EXPECT_EQ(transport_.count("fetchUserAgent"), 0);
    // Loading leaves the stored text as it was, even when it is damaged; a save is what replaces
    // it.
    EXPECT_EQ(stored(), c.text);

    std::vector<std::pair<std::string, std::string>> aside = keptAside();
    EXPECT_EQ(countLogged("stored UserProfile is damaged"), c.damaged ? 1 : 0);
    if (!c.damaged) {
        EXPECT_TRUE(aside.empty());
        return;
    }
    ASSERT_EQ(aside.size(), 1u);
    // rfind with position 0 can match at the start alone, so this is a prefix test.
    EXPECT_EQ(aside[0].first.rfind("UserProfile.broken-", 0), 0u) << aside[0].first;
    EXPECT_EQ(aside[0].second, c.text);
    EXPECT_EQ(countLogged(aside[0].first), 1) << "the line names the copy";
    // The next save (a new anonymous profile, say) replaces the text; the copy stays.
    UserProfile::getInstance()->saveData();
    EXPECT_NE(stored(), c.text);
    // Comparing whole vectors shows that the save neither altered the copy nor made a second one.
    EXPECT_EQ(keptAside(), aside);
}

// A missing id or a numeric one counts as damage, but an empty string id does not: that is a valid
// profile with no server id yet. The pushId case shows that a member the save leaves out is still
// read when the text has it.
INSTANTIATE_TEST_SUITE_P(
    UserProfileTest, StoredText,
    ::testing::Values(
        StoredCase{"NoId", R"({"userName":"x"})", "", "", "", true},
        StoredCase{"NotJson", "{\"id\":", "", "", "", true},
        StoredCase{"CutShort", R"({"id":"server-id-42","userName":"Ri)", "", "", "", true},
        StoredCase{"NotAnObject", R"(["id"])", "", "", "", true},
        StoredCase{"NonStringMembers", R"({"id":5,"userName":["a"]})", "", "", "", true},
        StoredCase{"ReadOnlyMembersAreRead", R"({"id":"i","userName":"n","pushId":"p"})", "i", "n",
                   "p", false},
        StoredCase{"NoServerIdYet", R"({"id":"","user-agent":"UA/1"})", "", "", "", false}),
    [](const auto& param) { return std::string(param.param.name); });
