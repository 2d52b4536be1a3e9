/*
 * Expands the commands once, in the constructor, into events and requests stamped with their
 * frames, then sorts both lists; play() only looks up the entries for the frame it is given.
 * Because play() keeps no position, its answer depends on the frame alone. Its binary searches
 * rely on the sorting, so anything added to either list must go in before that.
 */
#include "desktop/ScriptPlayer.h"

#include <algorithm>

namespace desktop {

using engine::InputEvent;
using engine::Vec2;

namespace {

Vec2 swipeDirection(ScriptCommand::Direction direction) {
    switch (direction) {
    case ScriptCommand::Direction::UP:
        return {0, 1};
    case ScriptCommand::Direction::DOWN:
        return {0, -1};
    case ScriptCommand::Direction::LEFT:
        return {-1, 0};
    case ScriptCommand::Direction::RIGHT:
        return {1, 0};
    }
    return {0, 0};
}

// No TOUCH_CANCEL here: the player makes none.
bool isTouch(const InputEvent& event) {
    return event.type == InputEvent::Type::TOUCH_DOWN ||
           event.type == InputEvent::Type::TOUCH_MOVE || event.type == InputEvent::Type::TOUCH_UP;
}

} // namespace

ScriptPlayer::ScriptPlayer(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& command : commands) {
        const long f = command.frame;
        switch (command.kind) {
        case ScriptCommand::Kind::TAP:
            add(f, InputEvent::Type::TOUCH_DOWN, command.point);
            // A tap at frame 10 goes down at 10 and up at 12.
            add(f + kTapFrames, InputEvent::Type::TOUCH_UP, command.point);
            break;
        case ScriptCommand::Kind::SWIPE: {
            // 50 points a move. A swipe up at frame 10 goes down at y 540 on frame 10, moves to
            // 590 on 11 and on to 840 on 16, and lifts there on 17.
            const Vec2 step = swipeDirection(command.direction) * (kSwipeLength / kSwipeSteps);
            add(f, InputEvent::Type::TOUCH_DOWN, kSwipeStart);
            for (int i = 1; i <= kSwipeSteps; ++i) {
                add(f + i, InputEvent::Type::TOUCH_MOVE, kSwipeStart + step * float(i));
            }
            add(f + kSwipeSteps + 1, InputEvent::Type::TOUCH_UP,
                kSwipeStart + step * float(kSwipeSteps));
            break;
        }
        case ScriptCommand::Kind::TOUCH: {
            // Indexed by the phase, so the order must match ScriptCommand::Phase: DOWN, MOVE, UP.
            static constexpr InputEvent::Type types[] = {InputEvent::Type::TOUCH_DOWN,
                                                         InputEvent::Type::TOUCH_MOVE,
                                                         InputEvent::Type::TOUCH_UP};
            add(f, types[static_cast<int>(command.phase)], command.point);
            break;
        }
        case ScriptCommand::Kind::KEY:
            addKey(f, InputEvent::Type::KEY_DOWN, command.key);
            addKey(f + 1, InputEvent::Type::KEY_UP, command.key);
            break;
        case ScriptCommand::Kind::SCREENSHOT:
        case ScriptCommand::Kind::AUTOPILOT:
        case ScriptCommand::Kind::QUIT:
            requests_.push_back(command);
            lastFrame_ = std::max(lastFrame_, f);
            break;
        }
    }
    // Later steps of one gesture land among later commands' events. Touches go before keys so
    // that a recording, which turns gestures into single touches, replays in the same order.
    std::stable_sort(events_.begin(), events_.end(), [](const TimedEvent& a, const TimedEvent& b) {
        // Events alike in both frame and group compare as neither first, and the stable sort
        // leaves them in the order they were added.
        return a.frame != b.frame ? a.frame < b.frame : isTouch(a.event) && !isTouch(b.event);
    });
    std::stable_sort(
        requests_.begin(), requests_.end(),
        [](const ScriptCommand& a, const ScriptCommand& b) { return a.frame < b.frame; });
}

// touchId is left at its default, so all scripted touches share one id.
void ScriptPlayer::add(long frame, InputEvent::Type type, Vec2 location) {
    InputEvent event;
    event.type = type;
    event.location = location;
    events_.push_back({frame, event});
    // A maximum, since commands overlap: a swipe at 10 ends at 17, after a key at 12 has come and
    // gone.
    lastFrame_ = std::max(lastFrame_, frame);
}

void ScriptPlayer::addKey(long frame, InputEvent::Type type, engine::KeyCode key) {
    InputEvent event;
    event.type = type;
    event.key = key;
    events_.push_back({frame, event});
    lastFrame_ = std::max(lastFrame_, frame);
}

ScriptPlayer::Requests ScriptPlayer::play(long frame, std::vector<InputEvent>& events) const {
    // The first entry at or after `frame`; when none is due at that frame the loop below ends at
    // once.
    auto first = std::lower_bound(events_.begin(), events_.end(), frame,
                                  [](const TimedEvent& e, long f) { return e.frame < f; });
    for (auto it = first; it != events_.end() && it->frame == frame; ++it) {
        events.push_back(it->event);
    }
    Requests requests;
    auto request = std::lower_bound(requests_.begin(), requests_.end(), frame,
                                    [](const ScriptCommand& c, long f) { return c.frame < f; });
    for (; request != requests_.end() && request->frame == frame; ++request) {
        const ScriptCommand& command = *request;
        switch (command.kind) {
        case ScriptCommand::Kind::SCREENSHOT:
            requests.screenshots.push_back(command.file);
            break;
        case ScriptCommand::Kind::AUTOPILOT:
            requests.autopilot = command.on ? 1 : 0;
            break;
        // QUIT: the constructor puts no other kind in requests_.
        default:
            requests.quit = true;
            break;
        }
    }
    return requests;
}

} // namespace desktop
