/*
 * Searches forward frame by frame: each surviving node is expanded with the four inputs, the
 * resulting pose is tested, and the survivors become the next frame's nodes. prepare() must run
 * first, because evaluate() reads the obstacle shifts and per-frame candidate lists it builds.
 * Nodes carry the index of their parent in the previous frame's list, so plan() can pick the best
 * node of the last populated frame and walk back to recover inputs and phases. The working buffers
 * are members refilled by each plan() call, so one planner cannot run two plans at once.
 */
#include "autopilot/RoadPlanner.h"

#include "run/VantuMan.h"

#include <algorithm>
#include <bit>

using namespace engine;

namespace {

using Input = RiderModel::Input;
using Hit = CollisionRules::Hit;

// Frames of a move that get a key of their own; keyOf() clamps later ones to 127, so phases from
// there on would share a slot.
constexpr int kFrameSlots = 128;
constexpr int kKeys = RiderModel::kMoves * RiderModel::kLaneTable * kFrameSlots * 2;
// The obstacle manager frees an obstacle once x + width is below this.
constexpr float kRecycleX = -20;
constexpr uint32_t kPowerUpBit = 1u << 31;
constexpr uint32_t kCoinBits = kPowerUpBit - 1;
// Coin j is bit 1u << j, so 31 coins fill bits 0-30 and leave bit 31 to the power-up.
constexpr int kMaxCoins = 31;
// NONE comes first so that, among equal scores from one parent, the sequence without input is
// reached first and kept.
constexpr Input kInputs[] = {Input::NONE, Input::JUMP, Input::UP, Input::DOWN};

bool fatal(Hit hit) {
    return hit == Hit::CRASH || hit == Hit::FALL;
}

// Whether the rider takes the input at that phase and still would the next `lead` frames.
bool takesInput(const RiderModel& model, RiderModel::Phase phase, Input input, int lead) {
    if (!model.accepts(phase, input))
        return false;
    // With lead 2, the phase itself and the two after it must all accept the input.
    for (int frame = 0; frame < lead; ++frame) {
        phase = model.advance(phase);
        if (!model.accepts(phase, input))
            return false;
    }
    return true;
}

} // namespace

RiderModel::Input RoadPlanner::Plan::inputAt(int frame) const {
    for (const Step& step : inputs) {
        if (step.frame == frame)
            return step.input;
        // Steps are in ascending frame order, so a later frame means there is none for this one.
        if (step.frame > frame)
            break;
    }
    return Input::NONE;
}

// Packs move, lane, frame and launch into one table index. Launch is the lowest bit, so key / 2
// names the phase alone, which is how evaluations_ is indexed. Move value 0, lane 1, frame 5 with
// launch gives (128 + 5) * 2 + 1 = 267, and 267 / 2 = 133.
int RoadPlanner::keyOf(const RiderModel::Phase& phase, bool launch) {
    const int frame = std::clamp<int>(phase.frame, 0, kFrameSlots - 1);
    const int lane = std::clamp<int>(phase.lane, 0, RiderModel::kLaneTable - 1);
    return ((static_cast<int>(phase.move) * RiderModel::kLaneTable + lane) * kFrameSlots + frame) *
               2 +
           (launch ? 1 : 0);
}

void RoadPlanner::prepare(const RiderModel& model, const RoadSnapshot& road) {
    const int window = std::max(1, options_.window);
    const size_t count = road.obstacles.size();
    if (frames_.size() < static_cast<size_t>(window) + 1)
        frames_.resize(static_cast<size_t>(window) + 1);
    for (auto& nodes : frames_)
        nodes.clear();
    if (slotFrame_.size() != static_cast<size_t>(kKeys)) {
        slotFrame_.assign(kKeys, -1);
        slotIndex_.assign(kKeys, -1);
        evaluations_.assign(kKeys / 2, Evaluation{});
    } else {
        // Frame numbers restart at 1 with each plan, so stamps left from the last one would pass
        // for current entries. slotIndex_ needs no reset: it is read only where slotFrame_
        // matches.
        std::fill(slotFrame_.begin(), slotFrame_.end(), -1);
        std::fill(evaluations_.begin(), evaluations_.end(), Evaluation{});
    }

    // Where each obstacle stands at each frame's test: frame 1's test sees the snapshot's x (the
    // move follows the test), frame 0's saw it one move further right.
    shift_.resize((static_cast<size_t>(window) + 1) * count);
    for (size_t i = 0; i < count; ++i) {
        const float x = road.obstacles[i].position.x;
        // At speed 20 the rows for frames 0, 1, 2 and 3 hold +20, 0, -20 and -40. Later rows come
        // from repeated subtraction, not a product, so rounding builds up as it does when x is
        // moved once per frame.
        shift_[i] = road.speed;
        float now = x;
        for (int t = 1; t <= window; ++t) {
            shift_[static_cast<size_t>(t) * count + i] = now - x;
            now -= road.speed;
        }
    }

    // One point more than the test's own margin, so this coarse filter stays wider than the test
    // it feeds.
    const float margin = options_.margin + 1;
    const float riderLeft = model.minX() - margin;
    const float riderRight = model.maxX() + margin;
    // Frame t's candidates are near_[nearStart_[t]] up to, not including, near_[nearStart_[t +
    // 1]]; the extra entry closes the last frame's range.
    nearStart_.assign(static_cast<size_t>(window) + 2, 0);
    near_.clear();
    for (int t = 0; t <= window; ++t) {
        nearStart_[static_cast<size_t>(t)] = static_cast<int>(near_.size());
        for (size_t i = 0; i < count; ++i) {
            const RoadSnapshot::Obstacle& o = road.obstacles[i];
            const float dx = shift_[static_cast<size_t>(t) * count + i];
            // At speed 20, an obstacle at x 10 with width 30 stands at -20 in frame 4 and is kept,
            // and at -40 in frame 5 and is dropped.
            if (t > 0 && o.position.x + dx + o.contentWidth < kRecycleX)
                continue;
            float lo = std::min(o.ground.getMinX(), o.air.getMinX());
            float hi = std::max(o.ground.getMaxX(), o.air.getMaxX());
            if (o.kind == OBSTACLE_POTHOLE) {
                lo = o.ground.getMinX();
                hi = o.ground.getMaxX();
            }
            for (int a = 0; a < o.areaCount; ++a) {
                lo = std::min(lo, o.areas[static_cast<size_t>(a)].getMinX());
                hi = std::max(hi, o.areas[static_cast<size_t>(a)].getMaxX());
            }
            if (hi + dx >= riderLeft && lo + dx <= riderRight)
                near_.push_back(static_cast<int>(i));
        }
    }
    nearStart_[static_cast<size_t>(window) + 1] = static_cast<int>(near_.size());
}

// A fatal hit returns at once, before coins are looked at, so launch and touching mean something
// only when the result is not fatal.
Hit RoadPlanner::evaluate(const RiderPose& pose, int t, bool& launch, uint32_t& touching,
                          const RoadSnapshot& road) const {
    launch = false;
    touching = 0;
    const size_t count = road.obstacles.size();
    for (int n = nearStart_[static_cast<size_t>(t)]; n < nearStart_[static_cast<size_t>(t) + 1];
         ++n) {
        const auto i = static_cast<size_t>(near_[static_cast<size_t>(n)]);
        const Hit hit = CollisionRules::test(
            road.obstacles[i], shift_[static_cast<size_t>(t) * count + i], pose, options_.margin);
        if (fatal(hit))
            return hit;
        if (hit == Hit::LAUNCH)
            launch = true;
    }
    // Coins and pickups move before they are tested.
    const float dx = -road.speed * static_cast<float>(t);
    // Coins past the 31st in the snapshot's list are not scored.
    const size_t coins = std::min(road.coins.size(), static_cast<size_t>(kMaxCoins));
    for (size_t j = 0; j < coins; ++j) {
        const RoadSnapshot::Pickup& coin = road.coins[j];
        if (coin.lane != pose.lane)
            continue;
        const Rect box(coin.box.getMinX() + dx, coin.box.getMinY(), coin.box.size.width,
                       coin.box.size.height);
        if (pose.box.intersectsRect(box))
            touching |= 1u << j;
    }
    // All power-ups share one bit, so overlapping two at once counts as one pickup.
    for (const RoadSnapshot::Pickup& powerUp : road.powerUps) {
        const Rect box(powerUp.box.getMinX() + dx, powerUp.box.getMinY(), powerUp.box.size.width,
                       powerUp.box.size.height);
        if (pose.position.y == powerUp.riderY && pose.box.intersectsRect(box))
            touching |= kPowerUpBit;
    }
    return Hit::NONE;
}

bool RoadPlanner::rampLaunchPending(const RiderModel& model, const RiderModel::Phase& start,
                                    const RoadSnapshot& road) {
    const RiderPose& pose = model.pose(start);
    if (pose.state != VantuMan::STATE_DRIVING || !pose.settled)
        return false;
    // Adding speed puts each ramp back where it stood when that frame's test ran, as row 0 of
    // shift_ does.
    for (const RoadSnapshot::Obstacle& o : road.obstacles) {
        if (o.kind == OBSTACLE_RAMP &&
            CollisionRules::test(o, road.speed, pose) == CollisionRules::Hit::LAUNCH)
            return true;
    }
    return false;
}

void RoadPlanner::plan(const RiderModel& model, const RiderModel::Phase& start,
                       const RoadSnapshot& road, Plan& out, bool launchPending) {
    prepare(model, road);
    const int window = std::max(1, options_.window);

    Node first;
    first.phase = start;
    first.launch = launchPending;
    bool ignored = false;
    // Only the touched bits are used: whatever the rider already overlaps at the start must not
    // count as gained in frame 1. The launch comes from the caller instead.
    evaluate(model.pose(start), 0, ignored, first.touching, road);
    frames_[0].push_back(first);

    int last = 0;
    Hit ending = Hit::NONE;
    for (int t = 1; t <= window; ++t) {
        std::vector<Node>& previous = frames_[static_cast<size_t>(t) - 1];
        std::vector<Node>& current = frames_[static_cast<size_t>(t)];
        Hit frameHit = Hit::NONE;
        // The next frame's input meets the rider where the snapshot saw it; later ones may meet
        // it ahead of the plan.
        const int lead = t > 1 ? options_.inputLead : 0;
        for (size_t p = 0; p < previous.size(); ++p) {
            const Node from = previous[p];
            for (Input input : kInputs) {
                // The frame after a ramp's launch belongs to the jump: input then would cut it.
                if (input != Input::NONE &&
                    (from.launch || !takesInput(model, from.phase, input, lead)))
                    continue;
                RiderModel::Phase next;
                // A launched rider starts the jump at its first frame, from the lane its pose is
                // in, whatever move it was finishing.
                if (from.launch) {
                    next = RiderModel::Phase{RiderModel::Move::JUMP,
                                             static_cast<int8_t>(model.pose(from.phase).lane), 1};
                } else {
                    next = model.apply(from.phase, input);
                }
                const RiderPose& pose = model.pose(next);
                // Several parents and inputs can lead to the same phase in one frame; the frame
                // stamp lets the first run the test and the others reuse it.
                Evaluation& seen = evaluations_[static_cast<size_t>(keyOf(next, false) / 2)];
                if (seen.frame != t) {
                    seen.frame = t;
                    seen.hit = evaluate(pose, t, seen.launch, seen.touching, road);
                }
                bool launch = seen.launch;
                const uint32_t touching = seen.touching;
                const Hit hit = seen.hit;
                if (fatal(hit)) {
                    frameHit = hit;
                    continue;
                }
                launch = launch && pose.state == VantuMan::STATE_DRIVING && pose.settled;
                // A coin overlapped for several frames in a row is gained only in the first of
                // them.
                const uint32_t gained = touching & ~from.touching;
                Node node;
                node.phase = next;
                node.launch = launch;
                node.input = input;
                node.parent = static_cast<int>(p);
                node.touching = touching;
                node.coins = from.coins + std::popcount(gained & kCoinBits);
                node.pickups = from.pickups + ((gained & kPowerUpBit) ? 1 : 0);
                // With the default values, one input that gains two coins scores 2 * 16 - 1 = 31,
                // against 16 for gaining one coin without input.
                node.score = from.score + options_.coinValue * std::popcount(gained & kCoinBits) +
                             options_.pickupValue * ((gained & kPowerUpBit) ? 1 : 0) -
                             (input != Input::NONE ? options_.inputCost : 0);
                const auto key = static_cast<size_t>(keyOf(next, launch));
                // Nodes with the same key face the same future, so only the higher score matters,
                // and a tie keeps the earlier one. Overwriting in place is fine because no child
                // refers to this frame's indices until the next frame is expanded.
                if (slotFrame_[key] == t) {
                    Node& held = current[static_cast<size_t>(slotIndex_[key])];
                    if (node.score > held.score)
                        held = node;
                } else {
                    slotFrame_[key] = t;
                    slotIndex_[key] = static_cast<int>(current.size());
                    current.push_back(node);
                }
            }
        }
        // Every continuation hit something. last stays at the previous frame, and the last fatal
        // hit seen here is the one reported.
        if (current.empty()) {
            ending = frameHit;
            break;
        }
        last = t;
    }

    // Never empty: frame 0 holds the start node, and last advances only past frames with
    // survivors. Comparing scores only here is what puts survival ahead of coins.
    const std::vector<Node>& end = frames_[static_cast<size_t>(last)];
    size_t best = 0;
    for (size_t i = 1; i < end.size(); ++i) {
        if (end[i].score > end[best].score)
            best = i;
    }
    out.safe = last == window;
    out.survivedFrames = last;
    out.hit = out.safe ? Hit::NONE : ending;
    out.coins = end[best].coins;
    out.pickups = end[best].pickups;
    out.inputs.clear();
    out.phases.resize(static_cast<size_t>(last));
    int index = static_cast<int>(best);
    // Walks parents from the last frame to frame 1, so inputs are gathered backwards and reversed
    // afterwards into the ascending order inputAt() relies on.
    for (int t = last; t > 0; --t) {
        const Node& node = frames_[static_cast<size_t>(t)][static_cast<size_t>(index)];
        if (node.input != Input::NONE)
            out.inputs.push_back(Step{t, node.input});
        out.phases[static_cast<size_t>(t) - 1] = node.phase;
        index = node.parent;
    }
    std::reverse(out.inputs.begin(), out.inputs.end());
}
