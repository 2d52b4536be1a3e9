/*
 * Makes and checks HMAC-SHA256 tags over an item id and its balance. setSecret must succeed first:
 * it hashes the two padded key blocks once into inner_ and outer_, and mac copies those states
 * into work_ for each message, so the key itself is not needed again. sign lays out the message
 * for mac, and verify signs the same values again and compares.
 */
#include "economy/BalanceSigner.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <string>

namespace economy {

namespace {
const size_t BLOCK_BYTES = 64; // SHA-256's block
} // namespace

BalanceSigner::BalanceSigner() = default;

BalanceSigner::~BalanceSigner() {
    clear();
}

void BalanceSigner::clear() {
    // EVP_MD_CTX_free wipes the hash state before freeing it.
    EVP_MD_CTX_free(inner_);
    EVP_MD_CTX_free(outer_);
    EVP_MD_CTX_free(work_);
    // Null pointers make a repeated clear harmless, since EVP_MD_CTX_free ignores null.
    inner_ = outer_ = work_ = nullptr;
    ready_ = false;
}

bool BalanceSigner::setSecret(std::string_view secret) {
    clear();
    // HMAC's key block (RFC 2104): a key longer than a block is hashed first.
    unsigned char key[BLOCK_BYTES] = {};
    if (secret.size() > BLOCK_BYTES) {
        unsigned int size = 0;
        if (EVP_Digest(secret.data(), secret.size(), key, &size, EVP_sha256(), nullptr) != 1) {
            return false;
        }
    } else {
        // A shorter secret leaves the rest of the block at the zeros it was initialised with, as
        // HMAC's padding requires.
        std::copy(secret.begin(), secret.end(), key);
    }
    unsigned char innerPad[BLOCK_BYTES];
    unsigned char outerPad[BLOCK_BYTES];
    for (size_t i = 0; i < BLOCK_BYTES; ++i) {
        // For example, a key byte of 0x41 gives 0x77 in the inner block and 0x1d in the outer one.
        innerPad[i] = key[i] ^ 0x36;
        outerPad[i] = key[i] ^ 0x5c;
    }
    inner_ = EVP_MD_CTX_new();
    outer_ = EVP_MD_CTX_new();
    work_ = EVP_MD_CTX_new();
    // The && chain tests the three allocations before any context is used, and stops at the first
    // failing step.
    ready_ = inner_ && outer_ && work_ && EVP_DigestInit_ex(inner_, EVP_sha256(), nullptr) == 1 &&
             EVP_DigestUpdate(inner_, innerPad, BLOCK_BYTES) == 1 &&
             EVP_DigestInit_ex(outer_, EVP_sha256(), nullptr) == 1 &&
             EVP_DigestUpdate(outer_, outerPad, BLOCK_BYTES) == 1;
    // OPENSSL_cleanse is used because a plain memset on arrays about to go out of scope may be
    // optimised away.
    OPENSSL_cleanse(key, sizeof key);
    OPENSSL_cleanse(innerPad, sizeof innerPad);
    OPENSSL_cleanse(outerPad, sizeof outerPad);
    if (!ready_) {
        clear();
    }
    return ready_;
}

BalanceSigner::Tag BalanceSigner::mac(std::string_view message) const {
    Tag tag{};
    if (!ready_) {
        return tag;
    }
    unsigned char innerHash[32];
    unsigned int size = 0;
    // Finalising ends a hash state, so the work is done on copies and the keyed states stay good
    // for the next message.
    bool ok = EVP_MD_CTX_copy_ex(work_, inner_) == 1 &&
              EVP_DigestUpdate(work_, message.data(), message.size()) == 1 &&
              EVP_DigestFinal_ex(work_, innerHash, &size) == 1 &&
              EVP_MD_CTX_copy_ex(work_, outer_) == 1 &&
              EVP_DigestUpdate(work_, innerHash, sizeof innerHash) == 1 &&
              EVP_DigestFinal_ex(work_, tag.data(), &size) == 1;
    if (!ok) {
        tag.fill(0);
    }
    return tag;
}

BalanceSigner::Tag BalanceSigner::sign(std::string_view itemId, int64_t balance) const {
    // The 0 byte keeps ("ab", 1) and ("a", ...) apart; ids hold no 0 byte.
    std::string message(itemId);
    message.push_back('\0');
    auto bits = static_cast<uint64_t>(balance);
    // The highest byte goes first: a balance of 300 becomes six 0 bytes, then 0x01 and 0x2c.
    for (int shift = 56; shift >= 0; shift -= 8) {
        message.push_back(static_cast<char>((bits >> shift) & 0xff));
    }
    return mac(message);
}

bool BalanceSigner::verify(std::string_view itemId, int64_t balance, std::string_view tag) const {
    // The length is checked first because the comparison reads 32 bytes from both sides.
    if (!ready_ || tag.size() != sizeof(Tag)) {
        return false;
    }
    Tag expected = sign(itemId, balance);
    return CRYPTO_memcmp(expected.data(), tag.data(), expected.size()) == 0;
}

} // namespace economy
