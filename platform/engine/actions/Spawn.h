// Runs actions at the same time; it lasts as long as its longest member, and the shorter ones
// finish (update(1) and stop) when their own time is up.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine {

class Spawn : public ActionInterval {
public:
    // Null entries are skipped. The members are retained.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    void stop() override;

    size_t getActionCount() const { return actions_.size(); }

protected:
    Spawn() = default;

    enum class State : uint8_t { IDLE, RUNNING, FINISHED };

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<State> states_;
    // Changes at every start and stop, so a member that stops or restarts the spawn from
    // inside its update is noticed.
    unsigned run_ = 0;
};

} // namespace engine
