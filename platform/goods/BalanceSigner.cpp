#include "goods/BalanceSigner.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>

namespace goods {

BalanceSigner::BalanceSigner() = default;

BalanceSigner::~BalanceSigner() {
    clear();
}

void BalanceSigner::clear() {
    // EVP_MAC_CTX_free wipes the key and the hash states before freeing them.
    EVP_MAC_CTX_free(mac_);
    mac_ = nullptr;
    ready_ = false;
}

bool BalanceSigner::setSecret(std::string_view secret) {
    clear();
    EVP_MAC* hmac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    mac_ = hmac ? EVP_MAC_CTX_new(hmac) : nullptr;
    EVP_MAC_free(hmac); // the context holds its own reference
    char digest[] = "SHA256";
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_end(),
    };
    // An empty secret is a key of no bytes, not "no key": the pointer must not be null.
    static const unsigned char noBytes = 0;
    const auto* key =
        secret.empty() ? &noBytes : reinterpret_cast<const unsigned char*>(secret.data());
    ready_ = mac_ && EVP_MAC_init(mac_, key, secret.size(), params) == 1;
    if (!ready_) {
        clear();
    }
    return ready_;
}

BalanceSigner::Tag BalanceSigner::mac(std::string_view message) const {
    return macOf(message, {});
}

BalanceSigner::Tag BalanceSigner::sign(std::string_view itemId, int64_t balance) const {
    // The 0 byte keeps ("ab", 1) and ("a", ...) apart; ids hold no 0 byte.
    std::array<unsigned char, 9> suffix{};
    auto bits = static_cast<uint64_t>(balance);
    for (size_t i = 1; i < suffix.size(); ++i) {
        suffix[i] = static_cast<unsigned char>((bits >> (8 * (suffix.size() - 1 - i))) & 0xff);
    }
    return macOf(itemId,
                 std::string_view(reinterpret_cast<const char*>(suffix.data()), suffix.size()));
}

BalanceSigner::Tag BalanceSigner::macOf(std::string_view head, std::string_view tail) const {
    Tag tag{};
    if (!ready_) {
        return tag;
    }
    size_t size = 0;
    // A null key starts the context again with the key it was given.
    bool ok = EVP_MAC_init(mac_, nullptr, 0, nullptr) == 1 && update(head) && update(tail) &&
              EVP_MAC_final(mac_, tag.data(), &size, tag.size()) == 1 && size == tag.size();
    if (!ok) {
        tag.fill(0);
    }
    return tag;
}

bool BalanceSigner::update(std::string_view bytes) const {
    return EVP_MAC_update(mac_, reinterpret_cast<const unsigned char*>(bytes.data()),
                          bytes.size()) == 1;
}

bool BalanceSigner::verify(std::string_view itemId, int64_t balance, std::string_view tag) const {
    if (!ready_ || tag.size() != sizeof(Tag)) {
        return false;
    }
    Tag expected = sign(itemId, balance);
    return CRYPTO_memcmp(expected.data(), tag.data(), expected.size()) == 0;
}

} // namespace goods
