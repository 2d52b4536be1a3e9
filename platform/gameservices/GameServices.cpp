/*
 * Answers each authorization query with false, whatever was called before.
 */
#include "gameservices/GameServices.h"

namespace gpg {

bool GameServices::IsAuthorized() const {
    return false;
}

} // namespace gpg
