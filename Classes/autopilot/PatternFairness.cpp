/*
 * Places obstacle patterns on an otherwise empty road and asks the road planner, lane by lane,
 * whether a rider gets through. place() borrows pooled obstacles from the district's obstacle
 * manager and turns them into a snapshot; solve() then plans on that snapshot with the pose tables
 * of a rider model. Managers and models are made on first use and kept for the object's life.
 * checkDistrict() covers a whole table at every stop: the calling thread does all work on managers
 * and obstacles first, then threads share the planning.
 */
#include "autopilot/PatternFairness.h"

#include "app/Util.h"
#include "levels/Districts.h"
#include "obstacles/BaseObstacle.h"
#include "obstacles/ObstacleManager.h"
#include "run/RunLayer.h"
#include "run/VantuMan.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

using namespace engine;

namespace {

// The run layer the obstacle manager needs: only its district. Never on a scene, never stepped.
class FairnessLayer : public RunLayer {
public:
    explicit FairnessLayer(int district) : district_(district) {}

    Rect getGameBox() const override {
        const Size screen = Util::screenSize();
        return Rect(0, 0, screen.width, screen.height);
    }
    int getLevel() const override { return district_; }
    void setScore() override {}
    int getMaxCoinsDisplayed() const override { return 0; }
    void setMaxCoinsDisplayed(int) override {}

private:
    int district_;
};

constexpr ObstacleType kKinds[] = {OBSTACLE_BARREL,  OBSTACLE_TIRE,    OBSTACLE_POTHOLE,
                                   OBSTACLE_BLOCK,   OBSTACLE_CREVICE, OBSTACLE_RAMP,
                                   OBSTACLE_OVERHEAD};

// An index outside the table reads the nearest row: -1 gives row 0.
const District& rowOf(int district) {
    return kDistrictTable[static_cast<size_t>(std::clamp(district, 0, kDistrictCount - 1))];
}

} // namespace

// The manager is built on the raw layer pointer, so the layer is declared first: members are
// destroyed in reverse order, and the manager goes while its layer still lives.
struct PatternFairness::District {
    RefPtr<FairnessLayer> layer;
    std::unique_ptr<ObstacleManager> manager;
    // The pick's limit of a new manager, before the run layer raises it by the stop.
    int initialLimit = 0;
};

// solve() appends results from lane 0 upwards, which gives the ascending order. The list is also
// empty for a case that has not been solved yet.
std::vector<int> PatternFairness::Case::blockedLanes() const {
    std::vector<int> out;
    for (const LaneResult& result : lanes) {
        if (!result.clearable)
            out.push_back(result.lane);
    }
    return out;
}

PatternFairness::Rider PatternFairness::riderOf(const VantuMan& rider) {
    Rider out;
    out.contentSize = rider.getContentSize();
    out.scale = rider.getScale();
    out.laneUpTime = rider.getLaneChangeTime(true);
    out.laneDownTime = rider.getLaneChangeTime(false);
    // Read once here: models built from this rider keep this interval even if the director's
    // changes later.
    out.frameTime = static_cast<float>(Director::getInstance()->getAnimationInterval());
    return out;
}

PatternFairness::PatternFairness(const Rider& rider) : rider_(rider) {}

// Defined here, where District is complete, because destroying the unique_ptr elements of
// districts_ needs its full definition.
PatternFairness::~PatternFairness() = default;

void PatternFairness::setThreads(int threads) {
    // The count includes the calling thread, so zero and negative values become 1.
    threads_ = std::max(1, threads);
}

int PatternFairness::lanesOf(int district) {
    return rowOf(district).noOfLanes;
}

int PatternFairness::stopsOf(int district) {
    return static_cast<int>(rowOf(district).stops.size());
}

// Stop 0 gives 20 and stop 3 gives 23; the district plays no part.
float PatternFairness::speedAt(int stop) {
    // GamePlay's init: the speed is raised by the stop the run starts from.
    return static_cast<float>(stop + 20);
}

PatternFairness::Road PatternFairness::roadAt(int district, int stop) {
    Road road;
    road.district = district;
    road.lanes = lanesOf(district);
    road.speed = speedAt(stop);
    return road;
}

// Builds the layer and manager on the first call and returns the same pair afterwards. There is no
// lock, so calls belong on one thread, as in checkDistrict() before its workers start.
PatternFairness::District& PatternFairness::district(int index) {
    const auto slot = static_cast<size_t>(std::clamp(index, 0, kDistricts - 1));
    std::unique_ptr<District>& held = districts_[slot];
    if (!held) {
        held = std::make_unique<District>();
        auto* layer = new FairnessLayer(static_cast<int>(slot));
        // new gives one reference and the RefPtr takes another; release() gives up the first, so
        // the layer lives as long as its holders.
        held->layer = layer;
        layer->release();
        layer->init();
        held->manager = std::make_unique<ObstacleManager>(layer);
        // Read before drawnAt() can change it, so the limits for all stops start from the same
        // base.
        held->initialLimit = held->manager->getObstaclePattLimit();
    }
    return *held;
}

const ObstaclePatterns::Table& PatternFairness::patternsOf(int index) {
    return district(index).manager->getPatterns();
}

// Raises the limit on the shared manager just for this question and then restores it. A negative
// pattern gives false before the cast to unsigned could turn it into a huge draw.
bool PatternFairness::drawnAt(int index, int pattern, int stop) {
    ObstacleManager& manager = *district(index).manager;
    const int limit = manager.getObstaclePattLimit();
    // As GamePlay raises it for a run from that stop; a draw equal to the index picks the
    // index exactly when the pick can reach it.
    manager.setObstaclePattLimit(district(index).initialLimit + stop);
    const bool drawn =
        pattern >= 0 && manager.patternIndexFor(static_cast<uint32_t>(pattern)) == pattern;
    manager.setObstaclePattLimit(limit);
    return drawn;
}

// Models are cached by lane count; slot 0 stays unused because the clamp starts at 1.
const RiderModel& PatternFairness::modelFor(int lanes) {
    const auto slot = static_cast<size_t>(std::clamp(lanes, 1, RiderModel::kLaneTable));
    if (!models_[slot]) {
        models_[slot] =
            std::make_unique<RiderModel>(rider_.contentSize, rider_.scale, static_cast<int>(slot),
                                         rider_.laneUpTime, rider_.laneDownTime, rider_.frameTime);
    }
    return *models_[slot];
}

// Visibility marks an instance as in use: all are hidden first, each entry takes the first hidden
// one of its kind, and all are hidden again at the end so that the next pattern finds full pools.
RoadSnapshot PatternFairness::place(const ObstaclePatterns::Pattern& pattern, const Road& road,
                                    int* placed) {
    ObstacleManager& manager = *district(road.district).manager;
    for (BaseObstacle* obstacle : manager.getAllObstacles())
        obstacle->setVisible(false);

    // ObstacleManager::placeObstacles for one chosen pattern (the depth order it also sets
    // changes no test).
    const float edge = Util::screenSize().width;
    int count = 0;
    for (const ObstaclePosition& entry : pattern) {
        const engine::RefVector<BaseObstacle>& pool = manager.getPool(entry.getObstacleType());
        auto free = std::find_if(pool.begin(), pool.end(),
                                 [](const BaseObstacle* o) { return !o->isVisible(); });
        if (free == pool.end())
            continue;
        // Row 4 is the top lane whatever the lane count: with 2 lanes, y 3 gives lane 0 and y 4
        // gives lane 1; with 4 lanes, y 1 gives lane 0.
        const int lane =
            static_cast<int>(static_cast<float>(road.lanes) + entry.getPosition().y - 5.0f);
        if (lane < 0 || lane >= RiderModel::kLaneTable)
            continue;
        BaseObstacle* obstacle = *free;
        obstacle->setLane(lane);
        // x counts from the right screen edge: 100 on a screen 960 wide stands at 1060.
        obstacle->setPosition(edge + entry.getPosition().x, VantuMan::kGroundY[lane]);
        obstacle->setCollided(false);
        obstacle->setVisible(true);
        ++count;
    }

    RoadSnapshot snapshot;
    snapshot.speed = road.speed;
    snapshot.lanes = road.lanes;
    // In the manager's order, the order the run tests them in.
    for (BaseObstacle* obstacle : manager.getAllObstacles()) {
        if (obstacle->isVisible())
            snapshot.add(*obstacle);
    }
    for (BaseObstacle* obstacle : manager.getAllObstacles())
        obstacle->setVisible(false);
    if (placed)
        *placed = count;
    return snapshot;
}

// With left at 100, right at 1300 and speed 20, the distance takes 1200 / 20 = 60 frames, and 2
// more make 62. An empty road, one already behind the rider or a speed of 0 or less gives 1, which
// also avoids dividing by zero.
int PatternFairness::windowFor(const RoadSnapshot& road, const RiderModel& model,
                               float margin) const {
    // Until every area of every obstacle is left of anything of the rider's a test reads: its
    // rectangles in every pose, and the block's foot point.
    const float foot = model.drivingPose(0).position.x - 0.5f * model.contentSize().width;
    // Widened areas reach margin farther right; lowering the left limit by as much lengthens the
    // distance equally.
    const float left = std::min(model.minX(), foot) - 1 - margin;
    float right = -std::numeric_limits<float>::infinity();
    for (const RoadSnapshot::Obstacle& o : road.obstacles) {
        right = std::max(right, o.ground.getMaxX());
        // A pothole's air area is the empty rectangle at the origin, never met.
        if (o.kind != OBSTACLE_POTHOLE)
            right = std::max(right, o.air.getMaxX());
        for (int a = 0; a < o.areaCount; ++a)
            right = std::max(right, o.areas[static_cast<size_t>(a)].getMaxX());
    }
    if (road.obstacles.empty() || right < left || road.speed <= 0)
        return 1;
    return static_cast<int>(std::ceil((right - left) / road.speed)) + 2;
}

// The options are set before the first plan, since the window depends on this road and margin.
// Each lane is a separate search that begins with the rider driving straight.
void PatternFairness::solve(const RoadSnapshot& road, const RiderModel& model, float margin,
                            Case& out, RoadPlanner& planner) const {
    RoadPlanner::Options options;
    options.margin = margin;
    options.window = windowFor(road, model, margin);
    planner.setOptions(options);
    out.window = options.window;
    out.lanes.clear();
    RoadPlanner::Plan plan;
    for (int lane = 0; lane < model.lanes(); ++lane) {
        planner.plan(model,
                     RiderModel::Phase{RiderModel::Move::DRIVE, static_cast<int8_t>(lane), 0}, road,
                     plan);
        LaneResult result;
        result.lane = lane;
        result.clearable = plan.safe;
        result.survivedFrames = plan.survivedFrames;
        result.hit = plan.hit;
        if (plan.safe)
            result.inputs = plan.inputs;
        out.lanes.push_back(std::move(result));
    }
}

// For a pattern of the caller's own: pattern and stop keep their -1, and drawn keeps its default
// of true.
PatternFairness::Case PatternFairness::check(const ObstaclePatterns::Pattern& pattern,
                                             const Road& road) {
    Case out;
    out.district = road.district;
    out.speed = road.speed;
    out.entries = static_cast<int>(pattern.size());
    const RoadSnapshot snapshot = place(pattern, road, &out.placed);
    RoadPlanner planner;
    solve(snapshot, modelFor(road.lanes), road.margin, out, planner);
    return out;
}

std::vector<PatternFairness::Case> PatternFairness::checkDistrict(int index, float slackFrames) {
    std::vector<Case> cases;
    if (index < 0 || index >= kDistricts) {
        Log::write(LogLevel::ERROR, "main", "PatternFairness: no district %d (0-%d)", index,
                   kDistricts - 1);
        return cases;
    }
    const ObstaclePatterns::Table& table = patternsOf(index);
    const int stops = stopsOf(index);
    // Fetched before the workers start, because modelFor() fills its cache without a lock; the
    // workers then share this const model.
    const RiderModel& model = modelFor(lanesOf(index));

    // The obstacles are engine objects: place them all here, then plan on the workers.
    std::vector<RoadSnapshot> roads;
    std::vector<float> margins;
    // roads, margins and cases grow in step, so one index finds all three: with 10 stops, pattern
    // 2 at stop 3 is at 23.
    for (size_t p = 0; p < table.size(); ++p) {
        for (int stop = 0; stop < stops; ++stop) {
            const Road road = roadAt(index, stop);
            Case c;
            c.district = index;
            c.pattern = static_cast<int>(p);
            c.stop = stop;
            c.speed = road.speed;
            c.drawn = drawnAt(index, c.pattern, stop);
            c.entries = static_cast<int>(table[p].size());
            roads.push_back(place(table[p], road, &c.placed));
            // Slack becomes points at this stop's speed: 2 frames at speed 23 give 46. Negative
            // slack counts as 0.
            margins.push_back(std::max(0.0f, slackFrames) * road.speed);
            cases.push_back(std::move(c));
        }
    }

    // The counter hands out each index once, so no two threads write the same case, and the
    // vectors keep their size meanwhile. Each thread has its own planner because solve() sets
    // options on it.
    std::atomic<size_t> next{0};
    auto work = [&] {
        RoadPlanner planner;
        for (size_t i = next++; i < cases.size(); i = next++)
            solve(roads[i], model, margins[i], cases[i], planner);
    };
    // The calling thread works too, hence the minus 1: 4 threads and 3 cases start 2 helpers. No
    // cases give -1, and the loop starts none.
    const int helpers = std::min<int>(threads_, static_cast<int>(cases.size())) - 1;
    std::vector<std::thread> workers;
    for (int t = 0; t < helpers; ++t)
        workers.emplace_back(work);
    work();
    // The lambda refers to local variables, so every helper must end before this function returns.
    for (std::thread& worker : workers)
        worker.join();
    return cases;
}

std::string PatternFairness::missingPictures() {
    // The last district pools every kind.
    ObstacleManager& manager = *district(kDistricts - 1).manager;
    std::string missing;
    for (ObstacleType kind : kKinds) {
        const engine::RefVector<BaseObstacle>& pool = manager.getPool(kind);
        // The empty test comes first so that front() is not called on an empty pool. The first
        // instance stands for its kind.
        const bool empty = pool.empty() || pool.front()->getContentSize().width <= 0 ||
                           pool.front()->getContentSize().height <= 0;
        if (empty)
            missing += std::string(missing.empty() ? "" : ", ") + obstacleTypeName(kind);
    }
    return missing.empty() ? "" : "no picture for: " + missing;
}
