// Keeps the best score of the bus stop a run started from: the run raises it coin by coin and
// the run's end reads it. One per process; each run binds it to its own starting stop.
#pragma once

#include "engine/base/RefPtr.h"
#include "levels/Bustop.h"

class ScoreManager {
public:
    virtual ~ScoreManager();

    // The one score manager (made on the first call), now bound to stop. A null stop keeps no
    // score until the next binding.
    static ScoreManager* getInstance(Bustop* stop);

    // Raises the bound stop's best score to score; a lower score changes nothing.
    void setScore(int score);
    // The bound stop's stored best score (0 without a stop).
    int getScore() const;

    Bustop* getBoundStop() const { return boundStop_.get(); }

private:
    ScoreManager() = default;

    // Held, so a map that drops its pins mid-run leaves the run's stop valid.
    engine::RefPtr<Bustop> boundStop_;
};
