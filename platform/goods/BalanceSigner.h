// The integrity tag on each stored balance: HMAC-SHA256, keyed by the kit's secret, of the item
// id and the balance, so a balance edited outside the game is noticed. The secret is handed to
// OpenSSL's HMAC once and not kept here; OpenSSL's keyed context (which holds its own copy) is
// wiped when it is freed. One thread at a time (the store locks).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

typedef struct evp_mac_ctx_st EVP_MAC_CTX;

namespace goods {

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
    // The tag of head followed by tail (sign() passes the balance's bytes apart from the id).
    Tag macOf(std::string_view head, std::string_view tail) const;
    bool update(std::string_view bytes) const;

    EVP_MAC_CTX* mac_ = nullptr; // keyed; started afresh with the same key for every tag
    bool ready_ = false;
};

} // namespace goods
