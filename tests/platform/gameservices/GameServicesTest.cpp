/*
 * Checks the gpg classes by what they return and by the lines they log. The configuration hands
 * back the activity pointer it was given, each life-cycle hook writes one line that starts with
 * its name, and an unlock leaves only a log line behind. The log is shared by the calls of a test,
 * so it is cleared wherever lines are counted per call.
 */
#include "gameservices/GameServices.h"
#include "gameservices/AndroidPlatformConfiguration.h"
#include "gameservices/AndroidSupport.h"

#include "support/HeadlessTest.h"

#include <functional>
#include <string>

using GameServicesTest = HeadlessTest;

TEST_F(GameServicesTest, TheConfigurationKeepsTheActivity) {
    int activity = 0;
    gpg::AndroidPlatformConfiguration configuration;
    EXPECT_EQ(configuration.GetActivity(), nullptr);
    // The setter returns the configuration itself, so that calls can be chained.
    EXPECT_EQ(&configuration.SetActivity(&activity), &configuration);
    EXPECT_EQ(configuration.GetActivity(), &activity);
}

TEST_F(GameServicesTest, EachLifeCycleHookWritesOneDebugLineNamingIt) {
    using gpg::AndroidSupport;
    // Plain ints lend their addresses; this works as long as the hooks do not use them as real JNI
    // objects.
    int env = 0, activity = 0, bundle = 0;
    const std::pair<const char*, std::function<void()>> hooks[] = {
        {"OnActivityCreated", [&] { AndroidSupport::OnActivityCreated(&env, &activity, &bundle); }},
        {"OnActivityDestroyed", [&] { AndroidSupport::OnActivityDestroyed(&env, &activity); }},
        {"OnActivityPaused", [&] { AndroidSupport::OnActivityPaused(&env, &activity); }},
        {"OnActivityResumed", [&] { AndroidSupport::OnActivityResumed(&env, &activity); }},
        {"OnActivitySaveInstanceState",
         [&] { AndroidSupport::OnActivitySaveInstanceState(&env, &activity, &bundle); }},
        {"OnActivityStarted", [&] { AndroidSupport::OnActivityStarted(&env, &activity); }},
        {"OnActivityStopped", [&] { AndroidSupport::OnActivityStopped(&env, &activity); }},
        {"OnActivityResult",
         [&] { AndroidSupport::OnActivityResult(&env, &activity, 9001, -1, nullptr); }},
    };
    for (const auto& [name, call] : hooks) {
        clearLog();
        call();
        ASSERT_EQ(logLines().size(), 1u) << name;
        // A search from position 0 backwards can match only at the very start, so this tests for a
        // prefix.
        EXPECT_EQ(logLines()[0].rfind(std::string("gpg: ") + name, 0), 0u) << logLines()[0];
    }
    // The log still holds the last hook's line, so OnActivityResult has to stay last in the table.
    EXPECT_TRUE(logged("request 9001, result -1"));
}

TEST_F(GameServicesTest, IsNeverAuthorizedAndAnUnlockOnlyLogs) {
    gpg::GameServices services;
    EXPECT_FALSE(services.IsAuthorized());
    services.Achievements().Unlock("CgkI_district_0");
    EXPECT_EQ(countLogged("achievement CgkI_district_0 not unlocked"), 1);
}
