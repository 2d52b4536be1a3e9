// Host messages over JNI both ways: the game's JSON text reaches the host activity's receiver as
// written, and the host's texts reach the game's handlers through the native method, as UTF-8.
#include "JvmSession.h"

#include "engine/base/Clock.h"
#include "engine/base/Value.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "host/HostBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using host::HostBridge;
using Calls = std::vector<std::string>;

namespace {

constexpr char kGroup[] = "jni-test";
// "☃" and "😀" in UTF-8.
constexpr char kSnowman[] = "\xE2\x98\x83";
constexpr char kEmoji[] = "\xF0\x9F\x98\x80";

} // namespace

class JniMessages : public ::testing::Test {
protected:
    // The session outlives each test, so calls and log lines left by an earlier one are dropped
    // first. With driven time on, the test steps its frames itself, and owner_ hangs in the
    // running scene before a test adds a handler for it.
    void SetUp() override {
        session().takeCalls();
        session().clearLog();
        engine::Clock::useDrivenTime();
        director()->reset();
        engine::Scene* scene = engine::Scene::create();
        director()->runWithScene(scene);
        owner_ = engine::Node::create();
        scene->addChild(owner_);
        stepFrames(1);
    }
    void TearDown() override {
        // The handlers capture this fixture, so they must be gone from the bridge before the
        // fixture is destroyed.
        HostBridge::removeGroup(kGroup);
        director()->reset();
        engine::Clock::useRealTime();
    }

    static JvmSession& session() { return JvmSession::get(); }
    static engine::Director* director() { return engine::Director::getInstance(); }
    static void stepFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            director()->stepDrivenFrame();
        }
    }
    // Collects the params of every message of that name.
    void listen(const std::string& name) {
        HostBridge::addHandler(kGroup, name, owner_, [this](const engine::ValueMap& params) {
            received_.push_back(params);
        });
    }

    engine::Node* owner_ = nullptr;
    std::vector<engine::ValueMap> received_;
};

TEST_F(JniMessages, AGameMessageReachesTheHostAsItsJsonText) {
    const HostBridge::Params params = {
        {"message", std::string("Caf\xC3\xA9 ") + kSnowman + kEmoji}};
    // The expected text comes from the same format call with the same params, so what is compared
    // is the passage through JNI, byte for byte, and not the layout of the JSON.
    std::string expected;
    ASSERT_TRUE(HostBridge::format("showMessage", params, expected));

    HostBridge::send("showMessage", params);

    EXPECT_EQ(session().pendingException(), "");
    EXPECT_EQ(session().takeCalls(), Calls{"message " + expected});
}

TEST_F(JniMessages, TheHostsAnswerComesBackToTheGamesHandler) {
    listen("setUserAgent");

    // The handler is registered before the request goes out. The count must still be 0 when send
    // returns and 1 after the frames: an answer that ran the handler straight from the host's call
    // would fail the first check.
    HostBridge::send("fetchUserAgent");
    EXPECT_EQ(received_.size(), 0u) << "delivered as an action, not inside the host's call";
    stepFrames(2);

    ASSERT_EQ(received_.size(), 1u);
    EXPECT_EQ(received_[0].at("user-agent").asString(),
              std::string("VantuViror/1.0 (JVM ") + kSnowman + " " + kEmoji + ")");
}

TEST_F(JniMessages, AHostTextReachesItsHandlerAsUtf8) {
    listen("handleTwitterFollow");
    // The literal is split after \x91 because a hex escape takes in every hex digit that follows:
    // the 'a' of "and" would otherwise become part of the escape.
    const std::string note = std::string("\xC3\x91"
                                         "and\xC3\xBA ") +
                             kEmoji;

    // The text travels as a byte array holding plain UTF-8. Making a Java string of it here with
    // NewStringUTF would expect JNI's modified UTF-8, in which the emoji is written differently.
    session().callStaticWithBytes(
        "deliver", "{\"calling_method_name\":\"handleTwitterFollow\",\"calling_method_params\":"
                   "{\"following\":\"true\",\"note\":\"" +
                       note + "\"}}");
    stepFrames(2);

    ASSERT_EQ(received_.size(), 1u);
    EXPECT_EQ(received_[0].at("following").asString(), "true");
    EXPECT_EQ(received_[0].at("note").asString(), note);
}

TEST_F(JniMessages, AHostTextThatIsNoMessageIsDroppedWithALogLine) {
    listen("setUserAgent");

    // Two kinds of bad input: no text at all, and a bare word that is not a JSON message. The word
    // is the very name being listened for, so an empty received_ shows that a name alone does not
    // trigger a handler.
    session().callStatic("deliverNothing");
    session().callStaticWithBytes("deliver", "setUserAgent");
    stepFrames(2);

    EXPECT_EQ(session().pendingException(), "");
    EXPECT_TRUE(received_.empty());
    EXPECT_TRUE(session().logged("host message dropped: null text"));
    EXPECT_TRUE(session().logged("host message dropped"));
}
