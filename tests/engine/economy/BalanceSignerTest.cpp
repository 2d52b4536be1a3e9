/*
 * Checks the keyed hash that ties a stored balance to its item. Known keys and messages first
 * prove the plain mac; the later tests then sign one balance and verify the tag with a single
 * thing changed at a time: the amount, the item, the tag itself or the secret. A signer needs
 * setSecret before its tags count.
 */
#include "economy/BalanceSigner.h"

#include <gtest/gtest.h>

#include <string>

using economy::BalanceSigner;

namespace {

std::string hex(const BalanceSigner::Tag& tag) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : tag) {
        // The high half of the byte comes first: 0xb0 gives digits[11] and digits[0], so "b0".
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

std::string asText(const BalanceSigner::Tag& tag) {
    // The size is passed along because a tag is raw bytes and may hold a zero, at which a plain C
    // string would end.
    return std::string(reinterpret_cast<const char*>(tag.data()), tag.size());
}

} // namespace

// RFC 4231's HMAC-SHA256 test cases 1, 2 and 6 (a key longer than SHA-256's block).
TEST(BalanceSigner, ComputesHmacSha256AsTheStandardDefinesIt) {
    struct Case {
        std::string key;
        std::string message;
        const char* expected;
    };
    const Case cases[] = {
        {std::string(20, '\x0b'), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const Case& c : cases) {
        BalanceSigner signer;
        ASSERT_TRUE(signer.setSecret(c.key));
        EXPECT_EQ(hex(signer.mac(c.message)), c.expected) << c.message;
        EXPECT_EQ(hex(signer.mac(c.message)), c.expected) << "the keyed state is reused intact";
    }
}

TEST(BalanceSigner, ATagFitsOnlyItsItemItsBalanceAndItsSecret) {
    BalanceSigner signer;
    ASSERT_TRUE(signer.setSecret("a secret of thirty-eight characters..."));
    std::string tag = asText(signer.sign("coins", 7500));
    EXPECT_TRUE(signer.verify("coins", 7500, tag));
    EXPECT_FALSE(signer.verify("coins", 7501, tag));
    EXPECT_FALSE(signer.verify("coins", -7500, tag));
    EXPECT_FALSE(signer.verify("gems", 7500, tag));
    // A tag is 32 bytes, so this one lacks just its last byte: a matching beginning is not enough.
    EXPECT_FALSE(signer.verify("coins", 7500, tag.substr(0, 31)));
    EXPECT_FALSE(signer.verify("coins", 7500, ""));
    std::string flipped = tag;
    // One bit of one byte is changed and the length stays 32, so only a comparison of the contents
    // can refuse it.
    flipped[17] = static_cast<char>(flipped[17] ^ 1);
    EXPECT_FALSE(signer.verify("coins", 7500, flipped));
    // The id and the balance are kept apart: ("coin", ...) never signs like ("coins", ...).
    EXPECT_NE(signer.sign("coin", 0), signer.sign("coins", 0));

    BalanceSigner other;
    ASSERT_TRUE(other.setSecret("another secret of thirty-eight chars.."));
    EXPECT_FALSE(other.verify("coins", 7500, tag));
}

TEST(BalanceSigner, SignsNothingBeforeItHasASecret) {
    BalanceSigner signer;
    EXPECT_FALSE(signer.isReady());
    // Without a secret sign still returns a tag, and handing that same tag back must not make it
    // valid.
    EXPECT_FALSE(signer.verify("coins", 0, asText(signer.sign("coins", 0))));
}
