// For tests that put a FIFO where the code expects a file. Code that opens it like a file
// blocks for ever (no writer comes, or no reader); if the watched calls have not finished by the
// time-out, the rescue opens the other end again and again (wakes a blocked reader with an
// empty stream, drains a blocked writer), so the calls return and the test fails instead of
// hanging. The FIFO must be one the test made in its own temporary folder.
#pragma once

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

class FifoRescue {
public:
    FifoRescue(std::string fifo, std::chrono::milliseconds timeOut)
        : fifo_(std::move(fifo)), thread_([this, timeOut] { watch(timeOut); }) {}
    ~FifoRescue() { stop(); }
    FifoRescue(const FifoRescue&) = delete;
    FifoRescue& operator=(const FifoRescue&) = delete;

    // The watched calls are over.
    void stop() {
        {
            std::lock_guard<std::mutex> guard(lock_);
            stopped_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    // Whether the time-out passed before stop(): the code was stuck on the FIFO.
    bool rescued() {
        std::lock_guard<std::mutex> guard(lock_);
        return rescued_;
    }

private:
    void watch(std::chrono::milliseconds timeOut) {
        std::unique_lock<std::mutex> lock(lock_);
        if (wake_.wait_for(lock, timeOut, [this] { return stopped_; })) {
            return;
        }
        rescued_ = true;
        // A writer released early may write after the drain has closed its end.
        std::signal(SIGPIPE, SIG_IGN);
        while (!stopped_) {
            lock.unlock();
            const int writer = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) {
                ::close(writer);
            }
            const int reader = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
            if (reader >= 0) {
                char buffer[4096];
                for (int i = 0; i < 20; ++i) {
                    while (::read(reader, buffer, sizeof buffer) > 0) {
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                ::close(reader);
            }
            lock.lock();
            wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stopped_; });
        }
    }

    std::string fifo_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool stopped_ = false;
    bool rescued_ = false;
    std::thread thread_; // last: starts once everything above exists
};
