// Copies a WAL database's log back into the database file from a thread of its own, on a
// connection of its own, so that no commit pays for a checkpoint. A checkpoint falls due every
// few seconds when something was written, or as soon as the log has grown by a size; it then
// waits for the writer to be quiet for a moment (a tenth of a second without a commit), since
// a commit made while the checkpoint flushes the disk can wait for that flush. A writer that is
// never quiet gets its checkpoint anyway after ten seconds. After a checkpoint that copied the
// whole log, the thread restarts the log itself (restartLog), so that the header flush this
// costs is not paid by the writer's next commit. SqliteDatabase owns one per file.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace engine {

class WalCheckpointer {
public:
    // The database file must exist and be in WAL mode; the thread starts at once.
    WalCheckpointer(std::string path, double intervalSeconds, int64_t walBytesThreshold,
                    int64_t frameBytes);
    // Stops the thread and closes its connection.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Called by the writer after each commit with the log's length in frames; lock-free.
    void noteCommit(int64_t frames);

    // Checkpoints done so far (tests watch it).
    long completedCount() const { return completed_.load(); }

    // After a checkpoint has copied the whole log, the next commit starts the log again from
    // its beginning and first flushes the log's header to disk (milliseconds). This makes that
    // commit now, a tiny one that changes nothing. Returns whether it ran (false when another
    // connection holds the write lock; that one then restarts the log itself).
    static bool restartLog(sqlite3* connection);

private:
    void run();
    // One look at the log: returns whether a checkpoint is due but waits for quiet.
    bool step();
    bool openConnection();

    const std::string path_;
    const int64_t intervalMicroseconds_;
    const int64_t thresholdFrames_;

    // Written by the writer's thread.
    std::atomic<uint64_t> commits_{0};
    std::atomic<int64_t> lastCommitMicroseconds_{0}; // steady clock
    std::atomic<int64_t> copiedFrames_{0};           // the log's length at the last checkpoint
    std::atomic<bool> nudged_{false};
    std::atomic<long> completed_{0};

    // The thread's own.
    sqlite3* connection_ = nullptr;
    uint64_t checkpointedCommits_ = 0;
    int64_t lastCheckpointMicroseconds_ = 0;
    int64_t dueSinceMicroseconds_ = 0; // 0: no checkpoint due
    bool failureLogged_ = false;

    std::mutex lock_;
    std::condition_variable wake_;
    bool stopping_ = false; // guarded by lock_
    std::thread thread_;
};

} // namespace engine
