/*
 * Stores the activity pointer and returns itself so calls can chain.
 */
#include "gameservices/AndroidPlatformConfiguration.h"

namespace gpg {

AndroidPlatformConfiguration& AndroidPlatformConfiguration::SetActivity(void* activity) {
    activity_ = activity;
    return *this;
}

} // namespace gpg
