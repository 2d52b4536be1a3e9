// What went wrong in a call to the economy kit, handed back through an out-parameter (the kit
// throws nothing). A call that succeeds leaves the code NONE and the message empty.
#pragma once

#include <string>

namespace goods {

// READ_ONLY: the store keeps every balance as it is for this launch (Store::isReadOnly).
enum class ErrorCode {
    NONE,
    UNKNOWN_ITEM,
    NOT_ENOUGH,
    NOT_INITIALISED,
    STORAGE,
    INVALID_AMOUNT,
    READ_ONLY
};

struct Error {
    ErrorCode code = ErrorCode::NONE;
    std::string message; // for the log; names the item, never the secret

    bool ok() const { return code == ErrorCode::NONE; }
    void clear() {
        code = ErrorCode::NONE;
        message.clear();
    }
    void set(ErrorCode newCode, std::string text) {
        code = newCode;
        message = std::move(text);
    }
};

} // namespace goods
