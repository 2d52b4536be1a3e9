// A stand-in for the host activity in tests: it knows a configurable set of static methods and
// records every call made through host::StaticMethods, in order. Install it with
// host::StaticMethods::setHost; it uninstalls itself when destroyed.
#pragma once

#include "engine/base/Value.h"
#include "host/StaticMethods.h"

#include <set>
#include <string>
#include <vector>

class RecordingHost : public host::StaticMethodHost {
public:
    struct Method {
        std::string cls;
        std::string name;
        std::string signature;
        auto operator<=>(const Method&) const = default;
    };
    struct Call {
        std::string cls;
        std::string name;
        std::string signature;
        engine::ValueVector args;
    };

    // Knows "vibrate" "(I)V" and "fbLike" "()V" on the activity class.
    RecordingHost();
    explicit RecordingHost(std::set<Method> methods);
    ~RecordingHost() override;

    void addMethod(const Method& method) { methods_.insert(method); }
    void removeMethod(const Method& method) { methods_.erase(method); }

    bool hasStaticMethod(const std::string& cls, const std::string& name,
                         const std::string& signature) override;
    void callStaticMethod(const std::string& cls, const std::string& name,
                          const std::string& signature, const engine::ValueVector& args) override;

    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

private:
    std::set<Method> methods_;
    std::vector<Call> calls_;
};
