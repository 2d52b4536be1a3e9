/*
 * Checks the two static text encoders of HttpClient against literal expected strings, with no
 * request sent.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using engine::HttpClient;

namespace {

TEST(HttpClientEncoding, UrlEncodeKeepsOnlyUnreservedBytes) {
    struct Case {
        std::string text;
        std::string encoded;
    };
    // Every byte is escaped on its own, so é, two bytes in UTF-8, becomes %C3%A9. The NUL case
    // passes its length, 3 + 1 + 4 = 8, because a string built from the bare literal would end at
    // the NUL.
    const std::vector<Case> cases = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"a+b", "a%2Bb"},
        {"a b&c=d/é", "a%20b%26c%3Dd%2F%C3%A9"},
        {"?#[]@!$'()*,;:%", "%3F%23%5B%5D%40%21%24%27%28%29%2A%2C%3B%3A%25"},
        {"line\r\nbreak", "line%0D%0Abreak"},
        {std::string("nul\0byte", 8), "nul%00byte"},
        {"\x7f\xff", "%7F%FF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HttpClient::urlEncode(c.text), c.encoded) << "for \"" << c.text << "\"";
    }
}

TEST(HttpClientEncoding, FormEncodeJoinsEncodedPairsInOrder) {
    EXPECT_EQ(HttpClient::formEncode({}), "");
    EXPECT_EQ(HttpClient::formEncode({{"gameId", "5a1b"}}), "gameId=5a1b");
    // An empty value keeps its key and equals sign, and keys are escaped like values.
    EXPECT_EQ(HttpClient::formEncode({{"userId", ""}, {"pushId", "p&q"}, {"a b", "c=d"}}),
              "userId=&pushId=p%26q&a%20b=c%3Dd");
    // A value cannot smuggle in another field.
    EXPECT_EQ(HttpClient::formEncode({{"name", "x&admin=1"}}), "name=x%26admin%3D1");
}

} // namespace
