#include "engine/storage/WalCheckpointer.h"

#include "engine/base/Log.h"
#include "engine/storage/SqliteTransaction.h"

#include <sqlite3.h>

#include <chrono>
#include <string>

namespace engine {

namespace {

// The writer counts as quiet this long after its last commit.
const int64_t kQuietMicroseconds = 100'000;
// How often a due checkpoint looks for quiet, and how long it waits for it at most.
const auto kQuietPoll = std::chrono::milliseconds(20);
const int64_t kLongestWaitMicroseconds = 10'000'000;

int64_t steadyMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

WalCheckpointer::WalCheckpointer(std::string path, double intervalSeconds,
                                 int64_t walBytesThreshold, int64_t frameBytes)
    : path_(std::move(path)), intervalMicroseconds_(static_cast<int64_t>(intervalSeconds * 1e6)),
      thresholdFrames_(walBytesThreshold / (frameBytes > 0 ? frameBytes : 1)),
      lastCheckpointMicroseconds_(steadyMicroseconds()) {
    thread_ = std::thread([this] { run(); });
}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    sqlite3_close_v2(connection_);
}

void WalCheckpointer::noteCommit(int64_t frames) {
    commits_.fetch_add(1, std::memory_order_release);
    lastCommitMicroseconds_.store(steadyMicroseconds(), std::memory_order_relaxed);
    // Only the first commit past the threshold wakes the thread; the lock is taken then alone.
    if (frames - copiedFrames_.load(std::memory_order_relaxed) >= thresholdFrames_ &&
        !nudged_.load(std::memory_order_relaxed) && !nudged_.exchange(true)) {
        { std::lock_guard<std::mutex> guard(lock_); }
        wake_.notify_one();
    }
}

void WalCheckpointer::run() {
    std::unique_lock<std::mutex> guard(lock_);
    bool waitingForQuiet = false;
    while (!stopping_) {
        auto wait = waitingForQuiet
                        ? std::chrono::duration_cast<std::chrono::microseconds>(kQuietPoll)
                        : std::chrono::microseconds(intervalMicroseconds_);
        // While a due checkpoint waits for quiet, commits must not wake the thread (each would).
        wake_.wait_for(guard, wait,
                       [&] { return stopping_ || (!waitingForQuiet && nudged_.load()); });
        if (stopping_) {
            break;
        }
        guard.unlock();
        waitingForQuiet = step();
        guard.lock();
    }
}

bool WalCheckpointer::step() {
    int64_t now = steadyMicroseconds();
    // Stays set until the checkpoint is done, so that no commit notifies the thread meanwhile.
    bool nudged = nudged_.load();
    uint64_t commits = commits_.load(std::memory_order_acquire);
    if (commits == checkpointedCommits_) {
        dueSinceMicroseconds_ = 0;
        nudged_ = false;
        return false;
    }
    if (dueSinceMicroseconds_ == 0) {
        if (!nudged && now - lastCheckpointMicroseconds_ < intervalMicroseconds_) {
            return false;
        }
        dueSinceMicroseconds_ = now;
    }
    bool quiet =
        now - lastCommitMicroseconds_.load(std::memory_order_relaxed) >= kQuietMicroseconds;
    if (!quiet && now - dueSinceMicroseconds_ < kLongestWaitMicroseconds) {
        return true;
    }
    if (!openConnection()) {
        dueSinceMicroseconds_ = 0;
        lastCheckpointMicroseconds_ = now; // try again next interval
        nudged_ = false;
        return false;
    }
    int logFrames = 0;
    int copied = 0;
    int rc = sqlite3_wal_checkpoint_v2(connection_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                       &copied);
    if (rc == SQLITE_OK && logFrames >= 0) {
        copiedFrames_ = copied;
        if (copied >= logFrames && restartLog(connection_)) {
            copiedFrames_ = 0;
        }
        checkpointedCommits_ = commits;
        completed_.fetch_add(1);
        failureLogged_ = false;
    } else if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED && !failureLogged_) {
        // BUSY: the writer's own checkpoint (checkpointNow) was running; nothing is lost.
        ENGINE_WARN("checkpoint of %s failed: %s", path_.c_str(), sqlite3_errmsg(connection_));
        failureLogged_ = true;
    }
    dueSinceMicroseconds_ = 0;
    lastCheckpointMicroseconds_ = now;
    nudged_ = false;
    return false;
}

bool WalCheckpointer::openConnection() {
    if (connection_) {
        return true;
    }
    // Never creates the file: it belongs to the writer, which made it before starting us (and
    // gave us its path with the folder resolved, so that only a link at the file is refused).
    int rc = sqlite3_open_v2(path_.c_str(), &connection_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        if (!failureLogged_) {
            ENGINE_WARN("checkpoints of %s cannot open it: %s", path_.c_str(),
                        connection_ ? sqlite3_errmsg(connection_) : sqlite3_errstr(rc));
            failureLogged_ = true;
        }
        sqlite3_close_v2(connection_);
        connection_ = nullptr;
        return false;
    }
    // Never waits for the writer; flushes what the writer's policy flushes. Until it has read
    // the file, a connection does not know the file is in WAL mode and its checkpoints do
    // nothing: the last pragma reads it.
    sqlite3_busy_timeout(connection_, 0);
    sqlite3_exec(connection_,
                 "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0; "
                 "PRAGMA journal_size_limit=4194304; PRAGMA schema_version",
                 nullptr, nullptr, nullptr);
    return true;
}

bool WalCheckpointer::restartLog(sqlite3* connection) {
    SqliteTransaction restart(connection);
    if (restart.beginResult() != SQLITE_OK) {
        return false;
    }
    // Rewriting user_version with its own value dirties the first page and changes nothing.
    sqlite3_stmt* read = nullptr;
    int version = 0;
    if (sqlite3_prepare_v2(connection, "PRAGMA user_version", -1, &read, nullptr) == SQLITE_OK &&
        sqlite3_step(read) == SQLITE_ROW) {
        version = sqlite3_column_int(read, 0);
    }
    sqlite3_finalize(read);
    std::string write = "PRAGMA user_version=" + std::to_string(version);
    return sqlite3_exec(connection, write.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
           restart.commit() == SQLITE_OK;
}

} // namespace engine
