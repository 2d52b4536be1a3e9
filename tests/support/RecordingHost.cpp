/*
 * Answers method lookups from a set and appends each call to a list, without checking the call
 * against the set.
 */
#include "support/RecordingHost.h"

#include <utility>

RecordingHost::RecordingHost()
    : RecordingHost(
          {{host::kActivityClass, "vibrate", "(I)V"}, {host::kActivityClass, "fbLike", "()V"}}) {}

RecordingHost::RecordingHost(std::set<Method> methods) : methods_(std::move(methods)) {}

RecordingHost::~RecordingHost() {
    // A test that fails before uninstalling must not leave a dangling host behind.
    if (host::StaticMethods::getHost() == this) {
        host::StaticMethods::setHost(nullptr);
    }
}

bool RecordingHost::hasStaticMethod(const std::string& cls, const std::string& name,
                                    const std::string& signature) {
    // Class, name and signature must all match: "vibrate" with "()V" is not "vibrate" with "(I)V".
    return methods_.count({cls, name, signature}) > 0;
}

void RecordingHost::callStaticMethod(const std::string& cls, const std::string& name,
                                     const std::string& signature,
                                     const engine::ValueVector& args) {
    calls_.push_back({cls, name, signature, args});
}
