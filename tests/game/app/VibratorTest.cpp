/*
 * Checks that a vibration request reaches the installed host as a single call on its activity
 * class, and that a method the host cannot offer is logged once instead of called. The fixture
 * replaces the process-wide host, log level and log sink around each test. Tests install a
 * RecordingHost or leave the host null, then compare the recorded calls and the captured lines.
 */
#include "app/Vibrator.h"
#include "engine/base/Log.h"
#include "host/StaticMethods.h"
#include "support/RecordingHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Starts with no host installed and captures the host bridge's log lines.
class HostLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::StaticMethods::setHost(nullptr);
        savedLevel_ = engine::Log::getLevel();
        // The missing-method reports are logged at INFO, so a stricter level left by earlier code
        // could hide them.
        engine::Log::setLevel(engine::LogLevel::INFO);
        engine::Log::setSink([this](engine::LogLevel level, const std::string& tag,
                                    const std::string& text) {
            if (tag == "host") {
                // The prefix makes a report at another level fail the exact text comparisons.
                lines_.push_back(level == engine::LogLevel::INFO ? text : "(wrong level) " + text);
            }
        });
    }
    void TearDown() override {
        // The sink's lambda holds this fixture's pointer, so it must go before the fixture does.
        engine::Log::setSink({});
        engine::Log::setLevel(savedLevel_);
        // A test's recorder is a local of its body and already destroyed here, so the pointer must
        // not stay installed.
        host::StaticMethods::setHost(nullptr);
    }

    std::vector<std::string> lines_;
    engine::LogLevel savedLevel_ = engine::LogLevel::INFO;
};

class VibratorTest : public HostLogTest {};
class StaticMethodsTest : public HostLogTest {};

const std::string kVibrateMissing =
    "host method com/vantuviror/game/AppActivity.vibrate (I)V not found";

TEST_F(VibratorTest, AsksTheHostActivityToVibrateForTheGivenMilliseconds) {
    RecordingHost recorder;
    host::StaticMethods::setHost(&recorder);
    Vibrator::Vibrate(300);
    // An ASSERT, because indexing the first call below needs it to exist.
    ASSERT_EQ(recorder.calls().size(), 1U);
    const RecordingHost::Call& call = recorder.calls()[0];
    EXPECT_EQ(call.cls, "com/vantuviror/game/AppActivity");
    EXPECT_EQ(call.name, "vibrate");
    EXPECT_EQ(call.signature, "(I)V");
    EXPECT_EQ(call.args, engine::ValueVector{engine::Value(300)});
    EXPECT_EQ(call.args[0].getType(), engine::Value::Type::INTEGER);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(VibratorTest, WithoutAHostDoesNothingAndReportsTheMethodOnce) {
    for (int i = 0; i < 3; ++i) {
        Vibrator::Vibrate(300);
    }
    EXPECT_EQ(lines_, std::vector<std::string>{kVibrateMissing});
}

TEST_F(VibratorTest, HostLackingTheMethodIsNotCalledAndIsReportedOnce) {
    // The name matches but the parameter is a long (J), not an int (I), so a lookup by name alone
    // would fail this test.
    RecordingHost recorder(
        {{host::kActivityClass, "fbLike", "()V"}, {host::kActivityClass, "vibrate", "(J)V"}});
    host::StaticMethods::setHost(&recorder);
    for (int i = 0; i < 3; ++i) {
        Vibrator::Vibrate(300);
    }
    EXPECT_TRUE(recorder.calls().empty());
    EXPECT_EQ(lines_, std::vector<std::string>{kVibrateMissing});
}

TEST_F(StaticMethodsTest, ReportsEachMissingMethodOnceAndCallsTheOthersInOrder) {
    RecordingHost recorder;
    host::StaticMethods::setHost(&recorder);
    const std::string cls = host::kActivityClass;
    EXPECT_TRUE(host::StaticMethods::callVoid(cls, "fbLike", "()V"));
    EXPECT_FALSE(host::StaticMethods::callVoid(cls, "fbLike", "(I)V", {engine::Value(1)}));
    EXPECT_FALSE(host::StaticMethods::callVoid(cls, "share", "()V"));
    EXPECT_TRUE(host::StaticMethods::callVoid(cls, "vibrate", "(I)V", {engine::Value(40)}));
    // Repeated misses still return false but add no line.
    EXPECT_FALSE(host::StaticMethods::callVoid(cls, "share", "()V"));
    EXPECT_FALSE(host::StaticMethods::callVoid(cls, "fbLike", "(I)V", {engine::Value(1)}));

    EXPECT_EQ(lines_, (std::vector<std::string>{
                          "host method com/vantuviror/game/AppActivity.fbLike (I)V not found",
                          "host method com/vantuviror/game/AppActivity.share ()V not found"}));
    // Of the six requests only the two that returned true reach the host.
    ASSERT_EQ(recorder.calls().size(), 2U);
    EXPECT_EQ(recorder.calls()[0].name, "fbLike");
    EXPECT_TRUE(recorder.calls()[0].args.empty());
    EXPECT_EQ(recorder.calls()[1].name, "vibrate");
    EXPECT_EQ(recorder.calls()[1].args, engine::ValueVector{engine::Value(40)});
}

} // namespace
