/*
 * Pins down the social agent on a PC: nobody is logged in, yet a graph request is still answered,
 * exactly once, with an error and in a later frame.
 */
#include "plugins/SocialAgent.h"

#include "support/HeadlessTest.h"

#include <string>

using plugin::SocialAgent;

using SocialAgentTest = HeadlessTest;

TEST_F(SocialAgentTest, IsNeverLoggedInOnAPc) {
    EXPECT_FALSE(SocialAgent::getInstance()->isLoggedIn());
}

TEST_F(SocialAgentTest, AGraphRequestIsAnsweredLaterWithNotLoggedIn) {
    int answers = 0;
    // Both start as "unset", so the empty result checked below proves that the callback assigned
    // it.
    std::string error = "unset", result = "unset";
    SocialAgent::getInstance()->graphRequest("/me/likes/123456789012345",
                                             SocialAgent::HttpMethod::GET, {},
                                             [&](const std::string& e, const std::string& r) {
                                                 ++answers;
                                                 error = e;
                                                 result = r;
                                             });
    EXPECT_EQ(answers, 0) << "never during the call";
    stepFrames(1);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(error, "not logged in");
    EXPECT_EQ(result, "");
    // Two more frames show that the request is not answered again.
    stepFrames(2);
    EXPECT_EQ(answers, 1);
}
