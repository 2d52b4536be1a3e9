// Runs actions one after another. Time that runs past a member's end in a frame goes on to the
// next member in the same frame; an instant member happens in the frame it is reached. Each
// member is started when it is reached (so it starts from the state the earlier ones left).
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

class Sequence : public ActionInterval {
public:
    // Null entries are skipped. The members are retained.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    void stop() override;

    size_t getActionCount() const { return actions_.size(); }

protected:
    Sequence() = default;

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<float> ends_; // seconds from the sequence's start to each member's end
    size_t current_ = 0;      // the first member not finished
    bool currentStarted_ = false;
    // Changes at every start and stop, so a member that stops or restarts the sequence from
    // inside its update is noticed.
    unsigned run_ = 0;
};

} // namespace engine
