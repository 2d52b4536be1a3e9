/*
 * Pins down the tag that goes with a stored balance, an HMAC-SHA256 keyed with a secret. The raw
 * mac is compared with published vectors, sign with tags kept as fixed hex, and verify with tags
 * that differ from the right one in a single respect. A signer takes its secret through setSecret
 * before it can confirm anything. Tags are compared as hex for readable failures but handed to
 * verify as raw bytes in a string.
 */
#include "goods/BalanceSigner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using goods::BalanceSigner;

namespace {

// Writes two digits a byte, high half first: 0xb0 gives digits[11] and digits[0], so "b0".
std::string hex(const BalanceSigner::Tag& tag) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : tag) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

std::string asText(const BalanceSigner::Tag& tag) {
    // The size is passed along because a tag may contain zero bytes, at which a plain C string
    // would end.
    return std::string(reinterpret_cast<const char*>(tag.data()), tag.size());
}

} // namespace

// RFC 4231's HMAC-SHA256 test cases 1 to 4, 6 and 7 (6 and 7: a key longer than SHA-256's
// block, which HMAC hashes first), and the empty key and message.
TEST(BalanceSigner, ComputesHmacSha256AsTheStandardDefinesIt) {
    struct Case {
        std::string key;
        std::string message;
        const char* expected;
    };
    // Keys of one repeated byte are built from a count: 20 bytes fit SHA-256's 64-byte block, 131
    // do not and take the path that hashes the key first.
    const Case cases[] = {
        {std::string(20, '\x0b'), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {std::string(20, '\xaa'), std::string(50, '\xdd'),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {"\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14\x15\x16"
         "\x17\x18\x19",
         std::string(50, '\xcd'),
         "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {std::string(131, '\xaa'),
         "This is a test using a larger than block-size key and a larger than block-size data. "
         "The key needs to be hashed before being used by the HMAC algorithm.",
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
        {"", "", "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
    };
    for (const Case& c : cases) {
        BalanceSigner signer;
        ASSERT_TRUE(signer.setSecret(c.key));
        EXPECT_EQ(hex(signer.mac(c.message)), c.expected) << c.message;
        EXPECT_EQ(hex(signer.mac(c.message)), c.expected) << "the keyed state is reused intact";
    }
}

// Tags written by earlier builds (made then with the hand-built HMAC) must still verify, or every
// stored balance would read 0 after an update.
TEST(BalanceSigner, TagsStoredByEarlierBuildsStillVerify) {
    struct Case {
        std::string secret;
        const char* itemId;
        int64_t balance;
        const char* stored;
    };
    // These tags are fixed data. If sign ever lays out the id or the balance differently they stop
    // matching, and they must not be recomputed to suit. The cases include a negative balance, a
    // zero and a 200-byte secret, longer than the hash's block.
    const Case cases[] = {
        {"install secret: 7Kp2#vQ9!mW4$zR8", "coins", 7500,
         "fa445da27013be827a25ab9e1cbd7bcf7dcceaa4637cbd3e3248ae1cbb79e6d5"},
        {"install secret: 7Kp2#vQ9!mW4$zR8", "helmet", -3,
         "7c7046e674762bf1e0735661263601175a98957c139a0eafdc2782ed05806642"},
        {std::string(200, 'k'), "coins", 0,
         "f8fa8849a4c1c6f391e7861c292fd873ca40057cdd27679c17cb59c5e921949c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemId);
        BalanceSigner signer;
        ASSERT_TRUE(signer.setSecret(c.secret));
        BalanceSigner::Tag tag = signer.sign(c.itemId, c.balance);
        EXPECT_EQ(hex(tag), c.stored);
        EXPECT_TRUE(signer.verify(c.itemId, c.balance, asText(tag)));
    }
}

TEST(BalanceSigner, ATagFitsOnlyItsItemItsBalanceAndItsSecret) {
    BalanceSigner signer;
    ASSERT_TRUE(signer.setSecret("a secret of thirty-eight characters..."));
    std::string tag = asText(signer.sign("coins", 7500));
    // The unchanged tag passes, so each refusal below comes from the one thing altered there.
    EXPECT_TRUE(signer.verify("coins", 7500, tag));
    EXPECT_FALSE(signer.verify("coins", 7501, tag));
    EXPECT_FALSE(signer.verify("coins", -7500, tag));
    EXPECT_FALSE(signer.verify("gems", 7500, tag));
    // A tag is 32 bytes, so this one lacks just its last; a matching beginning is not enough.
    EXPECT_FALSE(signer.verify("coins", 7500, tag.substr(0, 31)));
    EXPECT_FALSE(signer.verify("coins", 7500, ""));
    std::string flipped = tag;
    // Flips the lowest bit of one byte and leaves the length as it was.
    flipped[17] = static_cast<char>(flipped[17] ^ 1);
    EXPECT_FALSE(signer.verify("coins", 7500, flipped));
    // The id and the balance are kept apart: ("coin", ...) never signs like ("coins", ...).
    EXPECT_NE(signer.sign("coin", 0), signer.sign("coins", 0));

    BalanceSigner other;
    ASSERT_TRUE(other.setSecret("another secret of thirty-eight chars.."));
    // Same item, balance and tag as the first check, which passed; only the secret differs.
    EXPECT_FALSE(other.verify("coins", 7500, tag));
}

TEST(BalanceSigner, SignsNothingBeforeItHasASecret) {
    BalanceSigner signer;
    EXPECT_FALSE(signer.isReady());
    // Even without a secret sign returns a tag, and verify refuses that very tag, so the two
    // cannot agree on a key that was not set.
    EXPECT_FALSE(signer.verify("coins", 0, asText(signer.sign("coins", 0))));
}
