// The fixture of the SQLite store tests: a fresh temporary folder, every log line captured (at
// every level), and small file helpers. The economy kit's tests use it too.
#pragma once

#include "engine/base/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <poll.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vv-storage-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        savedLevel_ = engine::Log::getLevel();
        engine::Log::setLevel(engine::LogLevel::DEBUG);
        engine::Log::setEchoToStderr(std::getenv("VV_TEST_LOG") != nullptr);
        engine::Log::setSink(
            [this](engine::LogLevel level, const std::string& tag, const std::string& text) {
                std::lock_guard<std::mutex> guard(logLock_);
                lines_.push_back({level, tag + ": " + text});
            });
    }
    void TearDown() override {
        engine::Log::setSink(nullptr);
        engine::Log::setEchoToStderr(true);
        engine::Log::setLevel(savedLevel_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    // Captured lines at ERROR level, and every captured line.
    std::vector<std::string> errors() const { return lines(engine::LogLevel::ERROR); }
    std::vector<std::string> lines(engine::LogLevel atLeast = engine::LogLevel::DEBUG) const {
        std::lock_guard<std::mutex> guard(logLock_);
        std::vector<std::string> found;
        for (const auto& [level, text] : lines_) {
            if (level >= atLeast) {
                found.push_back(text);
            }
        }
        return found;
    }
    void clearLog() {
        std::lock_guard<std::mutex> guard(logLock_);
        lines_.clear();
    }

    // Names in the folder starting with the prefix, sorted.
    std::vector<std::string> filesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0) {
                names.push_back(name);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

public:
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void write(const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    // The rows of a query on the file, each column's bytes as they are, read by a plain SQLite
    // connection that closes without checkpointing (quicker than opening a store). An error
    // gives one row holding "error: " and the message; a file or table not made yet, no rows.
    static std::vector<std::vector<std::string>> query(const std::string& file,
                                                       const std::string& sql) {
        std::vector<std::vector<std::string>> rows;
        if (!std::filesystem::exists(file)) {
            return rows;
        }
        sqlite3* connection = nullptr;
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            rc = sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr);
        }
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW) {
                rows.emplace_back();
                for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                    const void* data = sqlite3_column_blob(statement, i);
                    rows.back().emplace_back(static_cast<const char*>(data),
                                             data ? sqlite3_column_bytes(statement, i) : 0);
                }
            }
        }
        std::string message = sqlite3_errmsg(connection);
        if (rc != SQLITE_DONE && message.rfind("no such table", 0) != 0) {
            rows = {{"error: " + message}};
        }
        sqlite3_finalize(statement);
        sqlite3_close(connection);
        return rows;
    }

    // Forks a child that runs work(reportEnd), with the log silenced, and ends when it returns;
    // the parent gets the child's id (-1 when no child could be made) and the pipe's reading
    // end in reports. No store of the parent may have a thread running across the fork.
    template <typename Work> static pid_t startReportingChild(int& reports, Work work) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) {
            return -1;
        }
        pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeEnds[0]);
            engine::Log::setSink(nullptr);
            engine::Log::setEchoToStderr(false);
            work(pipeEnds[1]);
            ::_exit(0);
        }
        ::close(pipeEnds[1]);
        reports = pipeEnds[0];
        if (child < 0) {
            ::close(reports);
        }
        return child;
    }

    // Kills a child that reports over the pipe at a random moment within a few milliseconds:
    // in even trials counted from its start (so that opening the file is hit too), in odd ones
    // from its first report (so that it is surely writing, however slow the machine). Returns
    // every report read, the first included. The status says how the child ended.
    static std::string killAtRandomMoment(pid_t child, int reports, int trial, std::mt19937& random,
                                          int& status) {
        std::string bytes;
        if (trial % 2 == 1) {
            pollfd first{reports, POLLIN, 0};
            ::poll(&first, 1, 10000);
        }
        std::uniform_int_distribution<int> delay(0, 4000);
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(reports, buffer, sizeof buffer)) > 0) {
            bytes.append(buffer, static_cast<size_t>(got));
        }
        return bytes;
    }

protected:
    std::string dir_;

private:
    mutable std::mutex logLock_;
    std::vector<std::pair<engine::LogLevel, std::string>> lines_;
    engine::LogLevel savedLevel_ = engine::LogLevel::INFO;
};
