// The integrity tag on each stored balance: HMAC-SHA256, keyed by the kit's secret, of the item
// id and the balance, so a balance edited outside the game is noticed. Only the keyed hash
// states are kept, never the secret itself (and they are wiped on destruction). One thread at a
// time (the store locks).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

typedef struct evp_md_ctx_st EVP_MD_CTX;

namespace economy {

class BalanceSigner {
public:
    using Tag = std::array<unsigned char, 32>;

    BalanceSigner();
    ~BalanceSigner();
    BalanceSigner(const BalanceSigner&) = delete;
    BalanceSigner& operator=(const BalanceSigner&) = delete;

    // False when libcrypto fails (then nothing can be signed).
    bool setSecret(std::string_view secret);
    bool isReady() const { return ready_; }

    Tag sign(std::string_view itemId, int64_t balance) const;
    // Compares in constant time; a tag of the wrong length is simply wrong.
    bool verify(std::string_view itemId, int64_t balance, std::string_view tag) const;

    // HMAC-SHA256 of any message (the two above sign "item id, 0 byte, balance big-endian").
    Tag mac(std::string_view message) const;

private:
    void clear();

    EVP_MD_CTX* inner_ = nullptr; // SHA-256 after the key ^ ipad block
    EVP_MD_CTX* outer_ = nullptr; // SHA-256 after the key ^ opad block
    EVP_MD_CTX* work_ = nullptr;
    bool ready_ = false;
};

} // namespace economy
