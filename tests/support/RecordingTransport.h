// A stand-in for the host activity's end of host::HostBridge in tests: it keeps every message the
// game sends, as the JSON texts the bridge wrote. Install it with HostBridge::setTransport.
#pragma once

#include "host/HostBridge.h"

#include <string>
#include <vector>

class RecordingTransport : public host::MessageTransport {
public:
    void sendToHost(const std::string& json) override { messages.push_back(json); }
    // Messages sent so far that name `name` (as a quoted JSON string).
    int count(const std::string& name) const {
        int n = 0;
        for (const std::string& message : messages) {
            n += message.find("\"" + name + "\"") != std::string::npos ? 1 : 0;
        }
        return n;
    }
    std::vector<std::string> messages;
};
