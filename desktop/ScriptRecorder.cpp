/*
 * Turns a session's input events into script lines and appends them to a file while the session
 * runs. Touches become waiting entries at once, while a key press stays in a held list until its
 * release fixes the frame of its line. Ending a frame works out which waiting entries nothing
 * later can precede, sorts those, and moves them into the committed text and the file. The
 * committed text grows even when the file cannot be written, so the script in memory stays
 * complete. finish() must run last, because the destructor closes the file without flushing what
 * still waits.
 */
#include "desktop/ScriptRecorder.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace desktop {

using engine::InputEvent;

namespace {

constexpr char kFirstLine[] =
    "# vantu-viror input recording: FRAME command, replay with --script\n";

// Each order number ends up in at most one line, so no two entries compare equal and std::sort,
// which is not stable, still gives one fixed result.
bool lessByFrameThenOrder(long frameA, long orderA, long frameB, long orderB) {
    return frameA != frameB ? frameA < frameB : orderA < orderB;
}

} // namespace

// The first line counts as committed from the start: text() includes it without a file, and open()
// writes it with the rest.
ScriptRecorder::ScriptRecorder(std::string path) : path_(std::move(path)), committed_(kFirstLine) {}

ScriptRecorder::~ScriptRecorder() {
    closeFile();
}

bool ScriptRecorder::open(std::string& error) {
    closeFile();
    if (path_.empty()) {
        error = "no file name given";
        return false;
    }
    // lstat looks at a link itself, not at its target. When it fails, as for a path that does not
    // exist yet, the decision is left to the open below.
    struct stat info;
    if (::lstat(path_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        error = S_ISLNK(info.st_mode) ? "is a symbolic link; give a regular file or a new path"
                : S_ISDIR(info.st_mode)
                    ? "is a folder; give a regular file or a new path"
                    : "is not a regular file; give a regular file or a new path";
        return false;
    }
    // What lstat saw may be swapped before the open: the open follows no link and waits on no
    // FIFO, and only a regular file is emptied.
    const int fd = ::open(
        path_.c_str(),
        O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno == ELOOP ? "is a symbolic link; give a regular file or a new path"
                               : std::string("cannot be written: ") + std::strerror(errno);
        return false;
    }
    // fstat asks about the descriptor actually held, so a swap of the path can no longer change
    // the answer.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "is not a regular file; give a regular file or a new path";
        return false;
    }
    // The old content goes only now that the file is known to be regular. F_SETFL replaces the
    // status flags, so naming O_APPEND alone keeps appending and drops O_NONBLOCK for the writes
    // to come.
    if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, O_APPEND) != 0) {
        error = std::string("cannot be written: ") + std::strerror(errno);
        ::close(fd);
        return false;
    }
    fd_ = fd;
    writeFailed_ = false;
    // Writes everything committed so far, not just the first line, so a file opened after some
    // frames were committed still gets them.
    if (!writeAll(committed_)) {
        // The reason is built before closeFile(), since close may change errno.
        error = std::string("cannot be written: ") + std::strerror(errno);
        closeFile();
        return false;
    }
    return true;
}

void ScriptRecorder::record(long frame, const std::vector<InputEvent>& events) {
    for (const InputEvent& event : events) {
        record(frame, event);
    }
}

void ScriptRecorder::record(long frame, const InputEvent& event) {
    frame = std::clamp(frame, 0L, kMaxScriptFrame);
    // Every event takes a number, even one that yields no line; gaps do no harm because only the
    // relative order counts.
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
        // Pressed at 10 and released at 25, the line goes to frame 24; pressed and released both
        // at 10, max(9, 10) keeps it at 10. A release whose press was never recorded uses the
        // frame before it, or 0 at the start.
        long pressFrame = std::max(frame - 1, 0L);
        long pressOrder = order;
        if (held != heldKeys_.end()) {
            pressFrame = std::max(pressFrame, held->frame);
            // Taking the press's number puts the key ahead of touches in the same frame that
            // arrived after the press.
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
    waiting_.push_back({order, std::move(command)});
}

void ScriptRecorder::endFrame(long frame) {
    // Later touches come at frame + 1 or after; a key released then goes at `frame` at the
    // earliest, and a key still held at its press frame at the earliest.
    long settled = std::clamp(frame, 0L, kMaxScriptFrame);
    // With a key held since frame 10, ending frame 25 settles only lines before 10; with no key
    // held it settles those before 25, and lines at 25 wait for the next call.
    for (const HeldKey& held : heldKeys_) {
        settled = std::min(settled, held.frame);
    }
    commitBefore(settled);
}

void ScriptRecorder::commitBefore(long frame) {
    // Most of the work is skipped when nothing is due, which also avoids empty writes.
    if (std::none_of(waiting_.begin(), waiting_.end(),
                     [&](const Entry& entry) { return entry.command.frame < frame; })) {
        return;
    }
    std::sort(waiting_.begin(), waiting_.end(), [](const Entry& a, const Entry& b) {
        return lessByFrameThenOrder(a.command.frame, a.order, b.command.frame, b.order);
    });
    // After the sort, the entries before the limit form a prefix, so the first one at or past it
    // marks where to cut.
    auto end = std::find_if(waiting_.begin(), waiting_.end(),
                            [&](const Entry& entry) { return entry.command.frame >= frame; });
    std::string lines;
    for (auto it = waiting_.begin(); it != end; ++it) {
        lines += formatScriptCommand(it->command);
        lines += '\n';
    }
    waiting_.erase(waiting_.begin(), end);
    committed_ += lines;
    write(lines);
}

bool ScriptRecorder::finish() {
    // No release is known for these keys, so their lines go at the press frame.
    for (const HeldKey& held : heldKeys_) {
        ScriptCommand command;
        command.kind = ScriptCommand::Kind::KEY;
        command.key = held.key;
        add(held.frame, held.order, command);
    }
    heldKeys_.clear();
    // The limit is exclusive and frames are clamped to kMaxScriptFrame, so one past it flushes
    // every waiting line.
    commitBefore(kMaxScriptFrame + 1);
    // Must be read before closeFile(), which resets fd_.
    const bool written = fd_ >= 0 && !writeFailed_;
    closeFile();
    return written;
}

void ScriptRecorder::write(const std::string& text) {
    if (fd_ >= 0 && !writeFailed_ && !writeAll(text)) {
        // One line for the session: the file keeps what was written before.
        writeFailed_ = true;
        engine::Log::write(engine::LogLevel::ERROR, "desktop",
                           "--record: cannot write '%s': %s; the recording stops here",
                           path_.c_str(), std::strerror(errno));
    }
}

// Loops because one write may take only part of the text; `done` marks where the next one resumes.
// Needs an open fd_.
bool ScriptRecorder::writeAll(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t count = ::write(fd_, text.data() + done, text.size() - done);
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            // A count of 0 sets no errno, so ENOSPC is supplied to give callers a reason to
            // report.
            errno = count < 0 ? errno : ENOSPC;
            return false;
        }
        done += static_cast<size_t>(count);
    }
    return true;
}

// Resetting fd_ makes repeated calls harmless: open(), finish() and the destructor can each call
// it without closing a descriptor number twice.
void ScriptRecorder::closeFile() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

// Works on a copy of the waiting entries and adds held keys at their press frames, as finish()
// does, so it can be called mid-session without settling anything.
std::string ScriptRecorder::text() const {
    std::vector<Entry> entries = waiting_;
    for (const HeldKey& held : heldKeys_) {
        ScriptCommand command;
        command.kind = ScriptCommand::Kind::KEY;
        command.key = held.key;
        command.frame = held.frame;
        entries.push_back({held.order, command});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return lessByFrameThenOrder(a.command.frame, a.order, b.command.frame, b.order);
    });
    std::string text = committed_;
    for (const Entry& entry : entries) {
        text += formatScriptCommand(entry.command);
        text += '\n';
    }
    return text;
}

} // namespace desktop
