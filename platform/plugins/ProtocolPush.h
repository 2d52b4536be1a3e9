// The push-notification plug-in ("OneSignalPush"): set up at launch with the service's ids and a
// notification handler, tags the device and tells the push identifiers. On a PC there is no push
// service: the plug-in makes one identifier pair on first use and keeps it, with the tags, in the
// writable directory ("push-ids.json"), so every run of the program tells the same pair.
#pragma once

#include "plugins/PluginProtocol.h"

#include <functional>
#include <string>

namespace plugin {

class ProtocolPush : public PluginProtocol {
public:
    static constexpr const char* kName = "OneSignalPush";
    // In the writable directory; a file that is not ours is moved aside to "push-ids.json.bad".
    static constexpr const char* kIdsFile = "push-ids.json";

    // A plain function: the service may call it before any game object exists. isActive: the
    // game was in front when the notification came.
    using NotificationHandler = void (*)(const char* message, const char* additionalData,
                                         bool isActive);
    // Both strings are valid only during the call.
    using IdsCallback = std::function<void(const char* userId, const char* registrationId)>;

    ProtocolPush() = default;

    std::string getPluginName() const override { return kName; }

    // appId: the service's application id; senderNumber: the messaging sender's number. No
    // notification reaches a PC, so the handler is only kept.
    void init(const std::string& appId, const std::string& senderNumber,
              NotificationHandler notificationHandler);
    NotificationHandler getNotificationHandler() const { return notificationHandler_; }

    // Kept with the identifiers (the last value of a key counts). An empty key, or a key or value
    // that is not UTF-8, is ignored with a log line.
    void sendTag(const std::string& key, const std::string& value);

    // Answers on the main thread at the next timer pass, never during the call: user id a UUID
    // (version 4, lower case), registration id 64 lower-case hex digits. Without a source of
    // randomness there is no answer (logged), as with a push service that never replies.
    void getIds(IdsCallback callback);

private:
    NotificationHandler notificationHandler_ = nullptr;
};

} // namespace plugin
