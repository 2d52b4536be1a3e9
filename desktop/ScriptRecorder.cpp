/*
 * Turns events into ScriptCommands as they arrive and into text only when asked. Touches are
 * stored at once; a key press waits in heldKeys_ until its release decides the frame it is written
 * at, so entries_ may be out of frame order and text() has to sort it. The arrival number from
 * nextOrder_ breaks ties within a frame. flush() writes whatever text() gives at that moment.
 */
#include "desktop/ScriptRecorder.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace desktop {

using engine::InputEvent;

ScriptRecorder::ScriptRecorder(std::string path) : path_(std::move(path)) {}

void ScriptRecorder::record(long frame, const std::vector<InputEvent>& events) {
    for (const InputEvent& event : events) {
        record(frame, event);
    }
}

void ScriptRecorder::record(long frame, const InputEvent& event) {
    // Beyond the limit the script could not be read back.
    frame = std::clamp(frame, 0L, kMaxScriptFrame);
    const long order = nextOrder_++;
    ScriptCommand command;
    switch (event.type) {
    case InputEvent::Type::TOUCH_DOWN:
    case InputEvent::Type::TOUCH_MOVE:
    case InputEvent::Type::TOUCH_UP:
        command.kind = ScriptCommand::Kind::TOUCH;
        command.phase = event.type == InputEvent::Type::TOUCH_DOWN   ? ScriptCommand::Phase::DOWN
                        : event.type == InputEvent::Type::TOUCH_MOVE ? ScriptCommand::Phase::MOVE
                                                                     : ScriptCommand::Phase::UP;
        command.point = event.location;
        add(frame, order, command);
        break;
    case InputEvent::Type::KEY_DOWN:
        // A second press of a held key is the keyboard repeating.
        if (scriptKeyName(event.key) != nullptr &&
            std::none_of(heldKeys_.begin(), heldKeys_.end(),
                         [&](const HeldKey& held) { return held.key == event.key; })) {
            // No entry yet: the release decides the frame, and text() writes the key if none
            // comes.
            heldKeys_.push_back({event.key, frame, order});
        }
        break;
    case InputEvent::Type::KEY_UP: {
        if (scriptKeyName(event.key) == nullptr) {
            break;
        }
        // A script's key is held for exactly one frame. The game acts on releases, so the line
        // keeps the release frame and moves the press next to it.
        auto held = std::find_if(heldKeys_.begin(), heldKeys_.end(),
                                 [&](const HeldKey& h) { return h.key == event.key; });
        // Pressed at 10 and released at 40, the key is written at 39, so the replay releases it at
        // 40. Pressed and released at 10, it is written at 10, not 9, and the release replays at
        // 11.
        long pressFrame = std::max(frame - 1, 0L);
        long pressOrder = order;
        // A release with no recorded press keeps the frame before it and its own order number.
        if (held != heldKeys_.end()) {
            pressFrame = std::max(pressFrame, held->frame);
            pressOrder = held->order;
            heldKeys_.erase(held);
        }
        command.kind = ScriptCommand::Kind::KEY;
        command.key = event.key;
        add(pressFrame, pressOrder, command);
        break;
    }
    default:
        break;
    }
}

void ScriptRecorder::recordQuit(long frame) {
    ScriptCommand command;
    command.kind = ScriptCommand::Kind::QUIT;
    add(std::clamp(frame, 0L, kMaxScriptFrame), nextOrder_++, command);
}

void ScriptRecorder::add(long frame, long order, ScriptCommand command) {
    command.frame = frame;
    entries_.push_back({order, std::move(command)});
}

std::string ScriptRecorder::text() const {
    // A copy, so a call in mid-session leaves the held keys open for their real release.
    std::vector<Entry> entries = entries_;
    for (const HeldKey& held : heldKeys_) {
        ScriptCommand command;
        command.kind = ScriptCommand::Kind::KEY;
        command.key = held.key;
        command.frame = held.frame;
        entries.push_back({held.order, command});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // The parser refuses frames that decrease. Order numbers are unique, so no two entries
        // tie.
        return a.command.frame != b.command.frame ? a.command.frame < b.command.frame
                                                  : a.order < b.order;
    });
    std::string text = "# vantu-viror input recording: FRAME command, replay with --script\n";
    for (const Entry& entry : entries) {
        text += formatScriptCommand(entry.command);
        text += '\n';
    }
    return text;
}

bool ScriptRecorder::flush() const {
    if (path_.empty()) {
        engine::Log::write(engine::LogLevel::ERROR, "desktop", "--record: no file name given");
        return false;
    }
    const std::string text = this->text();
    const std::string partial = path_ + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Saved now, because later library calls may overwrite errno.
    int error = errno;
    // fclose() is tested before `written` so that the file is closed even after a failed write.
    // Its own result counts, since buffered data may be written only here; an earlier error is
    // kept.
    if (file != nullptr && std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && std::rename(partial.c_str(), path_.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        std::remove(partial.c_str());
        engine::Log::write(engine::LogLevel::ERROR, "desktop", "--record: cannot write '%s': %s",
                           path_.c_str(), std::strerror(error));
    }
    return written;
}

} // namespace desktop
