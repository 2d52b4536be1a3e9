// The host bridge on the phone, game to host: each JSON text goes to the host activity's static
// method onGameMessage(String). The other direction is the activity's native method
// nativeOnHostMessage(String) (AppActivityNatives.h), which hands the host's text to
// HostBridge::receive.
#pragma once

#include "host/HostBridge.h"
#include "host/StaticMethods.h"

#include <atomic>

namespace host {

class JniMessageTransport : public MessageTransport {
public:
    // The host activity's receiver of the game's texts.
    static constexpr char kReceiverName[] = "onGameMessage";
    static constexpr char kReceiverSignature[] = "(Ljava/lang/String;)V";

    // Calls the receiver through methods (not owned).
    explicit JniMessageTransport(StaticMethodHost& methods) : methods_(methods) {}

    // A host without the receiver drops the text, said once.
    void sendToHost(const std::string& json) override;

private:
    StaticMethodHost& methods_;
    std::atomic<bool> reportedMissing_{false};
};

} // namespace host
