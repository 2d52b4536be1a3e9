/*
 * Checks a key-value settings store kept in one SQLite file: typed values, conversions between
 * types, damaged files, the process-wide instance and kills of a writing process. The fixture's
 * fresh folder means the file starts absent, and several tests write through one StoredSettings
 * and read through another on the same path, so that answers must come from the file. Others go
 * behind the store with a plain SQLite connection or raw bytes. The captured log is a second
 * result: errors() stays empty where nothing should go wrong and holds one line where a broken
 * file was moved aside.
 */
#include "engine/storage/StoredSettings.h"

#include "StorageTest.h"
#include "engine/assets/FileUtils.h"
#include "support/KillTrials.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

using namespace engine;

class StoredSettingsTest : public StorageTest {
protected:
    // The shared-store test expects getFilePath() to equal this path, and the damage tests search
    // for names that begin with it, so a new name must be changed in those places too.
    std::string file() const { return path("settings.sqlite"); }
};

TEST_F(StoredSettingsTest, ValuesSetAreReadBackByANewInstanceOnTheSameFile) {
    // The length is given because a string built from the bare literal would stop at the zero byte
    // and hold only "a".
    const std::string withZero("a\0b", 3);
    // 204800 bytes, many times the 4096-byte page counted on further down, so the value cannot fit
    // in one page.
    const std::string profile(200 * 1024, 'p');
    {
        // The block closes this store before the next one opens, so nothing below can be answered
        // from its memory.
        StoredSettings settings(file());
        EXPECT_TRUE(settings.setBool("sound", false));
        EXPECT_TRUE(settings.setInt("LEVEL_2", 5));
        EXPECT_TRUE(settings.setInt("LEVEL_2", 6)); // a second set replaces the first
        // 0.3 has no exact binary form and is compared exactly below, so digits lost on the way to
        // the file or back would show.
        EXPECT_TRUE(settings.setFloat("volume", 0.3f));
        EXPECT_TRUE(settings.setDouble("ratio", 1.0 / 3.0));
        EXPECT_TRUE(settings.setString("UserProfile", profile));
        EXPECT_TRUE(settings.setString("zero", withZero));
        EXPECT_TRUE(settings.setString("empty", ""));
        EXPECT_TRUE(settings.setInt("gone", 1));
        EXPECT_TRUE(settings.remove("gone"));
    }
    StoredSettings again(file());
    // The default is the opposite of the stored value, so a lost row would fail here instead of
    // passing by luck.
    EXPECT_FALSE(again.getBool("sound", true));
    EXPECT_EQ(again.getInt("LEVEL_2"), 6);
    EXPECT_EQ(again.getFloat("volume"), 0.3f);
    EXPECT_EQ(again.getDouble("ratio"), 1.0 / 3.0);
    EXPECT_EQ(again.getString("UserProfile"), profile);
    EXPECT_EQ(again.getString("zero"), withZero);
    // An empty string is a value like others: the key exists and the default is not used.
    EXPECT_TRUE(again.hasKey("empty"));
    EXPECT_EQ(again.getString("empty", "default"), "");
    EXPECT_FALSE(again.hasKey("gone"));
    EXPECT_EQ(again.getInt("gone", -1), -1);
    EXPECT_TRUE(errors().empty());
}

TEST_F(StoredSettingsTest, AbsentKeysGiveTheDefaults) {
    StoredSettings settings(file());
    // Both defaults are tried, since a getter that gave one fixed answer would pass with either
    // alone.
    EXPECT_TRUE(settings.getBool("never", true));
    EXPECT_FALSE(settings.getBool("never", false));
    EXPECT_EQ(settings.getInt("never", 42), 42);
    EXPECT_EQ(settings.getFloat("never", 1.5f), 1.5f);
    EXPECT_EQ(settings.getDouble("never", -2.25), -2.25);
    EXPECT_EQ(settings.getString("never", "fallback"), "fallback");
    EXPECT_EQ(settings.getInt("never"), 0);
    EXPECT_FALSE(settings.hasKey("never"));
    EXPECT_TRUE(settings.remove("never")) << "absent afterwards, as asked";
}

TEST_F(StoredSettingsTest, AnyTextIsAKeyOfItsOwnAndNeverPartOfTheQuery) {
    const std::vector<std::string> keys = {
        "sound",      "two words",   "it's",
        "say \"hi\"", "' OR 1=1 --", "x'); DROP TABLE settings;--",
        "%s%n%d",     "semi;colon",  "Lagos Ikẹja ✓",
        "",           "level2",      "level2 "};
    StoredSettings settings(file());
    // Each key gets its own number, so two keys taken for one would show: "level2" holds 110 and
    // "level2 ", with its trailing space, 111. The default of -1 lies outside the numbers used.
    for (size_t i = 0; i < keys.size(); ++i) {
        ASSERT_TRUE(settings.setInt(keys[i], static_cast<int>(i) + 100)) << keys[i];
    }
    // The first store is still open here, so its writes must already be visible to a second
    // connection.
    StoredSettings again(file());
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(again.getInt(keys[i], -1), static_cast<int>(i) + 100) << keys[i];
    }
    EXPECT_FALSE(again.hasKey("' OR 1=1 -- ")) << "no key matches but its own text";
    EXPECT_FALSE(again.hasKey("LEVEL2"));
    // Pasted into the SQL, this text could turn the condition into one that matches every row;
    // "sound" still holding 100 shows that it was compared as plain text.
    EXPECT_TRUE(again.remove("' OR 1=1 --"));
    EXPECT_EQ(again.getInt("sound", -1), 100) << "removing one key removed no other";
    EXPECT_TRUE(errors().empty());
}

// How each stored type reads as every other. nullopt: the value does not convert, so the
// default comes back.
struct Conversion {
    // The label of the row in failure messages; the value itself is written by set.
    const char* stored;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*set)(StoredSettings& settings);
    std::optional<bool> asBool;
    std::optional<int> asInt;
    std::optional<double> asDouble;
    const char* asString;
};

TEST_F(StoredSettingsTest, AValueStoredWithOneTypeReadsSensiblyAsAnother) {
    // The rules the rows pin down: a number becomes an int by dropping its fraction (2.5 gives 2,
    // -3.99 gives -3) and is held at INT_MAX or INT_MIN when out of range (1e12, -1e12). Text
    // converts only if all of it is a number, blanks around it and a plus sign allowed, so " 12 "
    // gives 12 but "12abc" gives the default. The words true and false, in either case, convert to
    // bool alone.
    const Conversion table[] = {
        {"bool true", [](StoredSettings& s) { s.setBool("k", true); }, true, 1, 1.0, "true"},
        {"bool false", [](StoredSettings& s) { s.setBool("k", false); }, false, 0, 0.0, "false"},
        {"int 42", [](StoredSettings& s) { s.setInt("k", 42); }, true, 42, 42.0, "42"},
        {"int 0", [](StoredSettings& s) { s.setInt("k", 0); }, false, 0, 0.0, "0"},
        {"int -7", [](StoredSettings& s) { s.setInt("k", -7); }, true, -7, -7.0, "-7"},
        {"float 2.5", [](StoredSettings& s) { s.setFloat("k", 2.5f); }, true, 2, 2.5, "2.5"},
        {"float 0.1", [](StoredSettings& s) { s.setFloat("k", 0.1f); }, true, 0,
         static_cast<double>(0.1f), "0.1"},
        {"double -3.99", [](StoredSettings& s) { s.setDouble("k", -3.99); }, true, -3, -3.99,
         "-3.99"},
        {"double 1e12", [](StoredSettings& s) { s.setDouble("k", 1e12); }, true, INT_MAX, 1e12,
         "1e+12"},
        {"double -1e12", [](StoredSettings& s) { s.setDouble("k", -1e12); }, true, INT_MIN, -1e12,
         "-1e+12"},
        {"string true", [](StoredSettings& s) { s.setString("k", "true"); }, true, std::nullopt,
         std::nullopt, "true"},
        {"string FALSE", [](StoredSettings& s) { s.setString("k", "FALSE"); }, false, std::nullopt,
         std::nullopt, "FALSE"},
        {"string 12", [](StoredSettings& s) { s.setString("k", " 12 "); }, true, 12, 12.0, " 12 "},
        {"string 7.9", [](StoredSettings& s) { s.setString("k", "7.9"); }, true, 7, 7.9, "7.9"},
        {"string +3", [](StoredSettings& s) { s.setString("k", "+3"); }, true, 3, 3.0, "+3"},
        {"string 0", [](StoredSettings& s) { s.setString("k", "0"); }, false, 0, 0.0, "0"},
        {"string 99999999999", [](StoredSettings& s) { s.setString("k", "99999999999"); }, true,
         INT_MAX, 99999999999.0, "99999999999"},
        {"string abc", [](StoredSettings& s) { s.setString("k", "abc"); }, std::nullopt,
         std::nullopt, std::nullopt, "abc"},
        {"string 12abc", [](StoredSettings& s) { s.setString("k", "12abc"); }, std::nullopt,
         std::nullopt, std::nullopt, "12abc"},
        {"string empty", [](StoredSettings& s) { s.setString("k", ""); }, std::nullopt,
         std::nullopt, std::nullopt, ""},
    };
    StoredSettings settings(file());
    // The rows share the key "k", so each one also replaces a value, often of another type, left
    // by the row before.
    for (const Conversion& row : table) {
        SCOPED_TRACE(row.stored);
        row.set(settings);
        if (row.asBool) {
            // The default is the opposite of the expected answer, so it cannot pass for a
            // conversion.
            EXPECT_EQ(settings.getBool("k", !*row.asBool), *row.asBool);
        } else {
            // When nothing converts, each default must come back as given.
            EXPECT_TRUE(settings.getBool("k", true));
            EXPECT_FALSE(settings.getBool("k", false));
        }
        // No row converts to 12345 or to 0.5, so those results can only be the defaults.
        EXPECT_EQ(settings.getInt("k", 12345), row.asInt.value_or(12345));
        EXPECT_EQ(settings.getDouble("k", 0.5), row.asDouble.value_or(0.5));
        EXPECT_EQ(settings.getFloat("k", 0.5f), static_cast<float>(row.asDouble.value_or(0.5)));
        EXPECT_EQ(settings.getString("k", "default"), row.asString);
    }
}

TEST_F(StoredSettingsTest, AValueEditedIntoAnotherStorageClassIsReadByWhatItHolds) {
    // This store stays open during the outside edit, so the reads below also show that it does not
    // answer from what it wrote earlier.
    StoredSettings settings(file());
    ASSERT_TRUE(settings.setInt("count", 3));
    ASSERT_TRUE(settings.setBool("flag", true));
    sqlite3* outside = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &outside), SQLITE_OK);
    // The result is not checked here; an edit that failed would show in the expectations below.
    // The third statement fills the columns by position, with the value last and a type name the
    // store does not know.
    sqlite3_exec(outside,
                 "UPDATE settings SET value = 'eleven' WHERE key = 'count';"
                 "UPDATE settings SET value = NULL WHERE key = 'flag';"
                 "INSERT INTO settings VALUES ('odd', 'no such type', 2.75)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(outside);
    // "eleven" is not a number, so the int getter falls back to -1 while the string getter gives
    // the text.
    EXPECT_EQ(settings.getInt("count", -1), -1);
    EXPECT_EQ(settings.getString("count"), "eleven");
    EXPECT_TRUE(settings.getBool("flag", true)) << "a NULL value counts as absent";
    EXPECT_EQ(settings.getDouble("odd"), 2.75);
    EXPECT_EQ(settings.getInt("odd"), 2);
}

TEST_F(StoredSettingsTest, ACorruptFileIsMovedAsideOnceAndAFreshStoreWorks) {
    // These bytes do not begin with SQLite's file header, so SQLite refuses them as a database.
    write(file(), std::string(3000, '\x7f') + "not sqlite");
    StoredSettings settings(file());
    EXPECT_TRUE(settings.getBool("sound", true)) << "nothing survives from the broken file";
    EXPECT_TRUE(settings.setBool("sound", false));
    std::vector<std::string> aside = filesStartingWith("settings.sqlite.broken-");
    ASSERT_EQ(aside.size(), 1u);
    // The damaged bytes are kept unchanged under the new name.
    EXPECT_EQ(read(path(aside[0])), std::string(3000, '\x7f') + "not sqlite");
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find(path(aside[0])), std::string::npos) << errors()[0];

    // A second opening must find a sound file: the value is there and the error count is still 1.
    StoredSettings again(file());
    EXPECT_FALSE(again.getBool("sound", true));
    EXPECT_EQ(errors().size(), 1u);
}

TEST_F(StoredSettingsTest, AFileDamagedWhileOpenIsMovedAsideAtTheFirstFailure) {
    StoredSettings settings(file());
    // 200 values of 100 bytes come to at least 20000 bytes, which passes the three-page check
    // below (12288 bytes).
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(settings.setString("key " + std::to_string(i), std::string(100, 'v')));
    }
    // Moves the rows from the write-ahead log into the main file. Without this, reads could still
    // find good pages in the log and never touch the damaged ones.
    ASSERT_TRUE(settings.checkpointNow());
    // Every page but the first overwritten behind the store's back, its cache of them dropped.
    std::string bytes = read(file());
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // The first page keeps its header, so the file still looks like a database and the failure
    // comes from reading a later page.
    std::fill(bytes.begin() + 4096, bytes.end(), '\xff');
    write(file(), bytes);
    // Pages still cached would let the store answer correctly from memory and miss the damage.
    sqlite3_db_release_memory(settings.databaseForTests().handle());

    EXPECT_EQ(settings.getString("key 150", "default"), "default");
    std::vector<std::string> aside = filesStartingWith("settings.sqlite.broken-");
    ASSERT_EQ(aside.size(), 2u) << "the file and its log";
    EXPECT_EQ(read(path(aside[0])), bytes);
    // The log is moved with its database under the matching name. Sorting puts the shorter name
    // first, so aside[0] is the database.
    EXPECT_EQ(aside[1], aside[0] + "-wal");
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_TRUE(settings.setInt("after", 1));
    EXPECT_EQ(StoredSettings(file()).getInt("after"), 1);
}

TEST_F(StoredSettingsTest, TheSharedStoreUsesTheWritableDirectoryAndTheWalPolicy) {
    FileUtils* files = FileUtils::getInstance();
    // The instance and the directory setting outlive this test, so both are put back at the end.
    const std::string savedWritable = files->getWritablePath();
    files->setWritablePath(dir_);
    StoredSettings* settings = StoredSettings::getInstance();
    // An earlier test may have left the instance open on another path; reopening makes it take the
    // directory just set.
    settings->reopenForTests();

    EXPECT_TRUE(settings->setInt("number_of_games_played", 3));
    EXPECT_EQ(settings->getFilePath(), file());
    SqliteDatabase& db = settings->databaseForTests();
    auto pragma = [&](const char* name) {
        SqliteStatement query = db.statement(std::string("PRAGMA ") + name);
        // A failed query gives empty text, which matches none of the values expected below.
        return query.step() == SQLITE_ROW ? query.columnText(0) : "";
    };
    EXPECT_EQ(pragma("journal_mode"), "wal");
    // SQLite reports the NORMAL level as 1.
    EXPECT_EQ(pragma("synchronous"), "1");
    // 0 turns off SQLite's automatic checkpoints, which leaves them to calls such as
    // checkpointNow().
    EXPECT_EQ(pragma("wal_autocheckpoint"), "0");
    EXPECT_TRUE(settings->checkpointNow());
    settings->shutdown();
    EXPECT_EQ(StoredSettings(file()).getInt("number_of_games_played"), 3);

    // The old directory goes back before the reopening, so that the instance does not stay on a
    // folder that TearDown deletes.
    files->setWritablePath(savedWritable);
    settings->reopenForTests();
}

// A child process counts up in the store, reporting each value over a pipe once its set has
// returned, and is killed at a random moment; the file must hold the last reported value (or
// the one after, committed but not yet reported) and open cleanly, 200 times over
// (VV_KILL_TRIALS for a longer run).
TEST_F(StoredSettingsTest, AKillAtAnyMomentNeverLosesACommittedValueNorTheFile) {
    StoredSettings::getInstance()->shutdown(); // no store thread of ours may straddle fork()
    const int trials = killTrials(200);
    // The fixed seed repeats the delays, though the step each kill hits still depends on the
    // machine's timing.
    std::mt19937 random(20261222);
    int floor = 0; // the value the file held before the trial
    int trialsWithWrites = 0;
    int committedUnreported = 0; // killed between a commit and its report
    int killedInCheckpoints = 0;
    for (int trial = 0; trial < trials; ++trial) {
        int reportEnd = -1;
        // The store is opened inside the child, because an SQLite connection must not be carried
        // across fork().
        pid_t child = startReportingChild(reportEnd, [&](int out) {
            StoredSettings settings(file());
            // Counting goes on from the stored value, so the counter rises across trials and a
            // lost write shows as a step back.
            int value = settings.getInt("counter", 0);
            for (;;) {
                ++value;
                // The counter is committed before the note, so a kill between the two leaves it
                // one ahead of the last report. Exit codes 3 and 4 end the child without a signal,
                // which the parent treats as a failure.
                if (!settings.setInt("counter", value) ||
                    !settings.setString("note", "value " + std::to_string(value))) {
                    ::_exit(3);
                }
                // Sent only after both sets returned, so a reported value is a committed one.
                // Bytes already in the pipe outlive the child and are read after the kill.
                if (::write(out, &value, sizeof value) != sizeof value) {
                    ::_exit(4);
                }
                // As a scene change does, so that kills land in checkpoints too; reported as
                // -value before and 0 after.
                if (value % 32 == 0) {
                    const int marks[2] = {-value, 0};
                    if (::write(out, &marks[0], sizeof(int)) != sizeof(int)) {
                        ::_exit(4);
                    }
                    settings.checkpointNow();
                    if (::write(out, &marks[1], sizeof(int)) != sizeof(int)) {
                        ::_exit(4);
                    }
                }
            }
        });
        ASSERT_GE(child, 0);
        int status = 0;
        std::string reports = killAtRandomMoment(child, reportEnd, trial, random, status);
        ::close(reportEnd);
        ASSERT_TRUE(WIFSIGNALED(status)) << "trial " << trial << ": the child stopped by itself";
        // Starts at floor because a child killed before its first report must still leave the
        // previous value in place.
        int reported = floor;
        int last = 0;
        // Reads whole ints only. With floor 30 and the reports 31, 32, -32, reported ends at 32
        // and last at -32: the child died after announcing a checkpoint and before its closing 0.
        for (size_t at = 0; at + sizeof(int) <= reports.size(); at += sizeof(int)) {
            std::memcpy(&last, reports.data() + at, sizeof(int));
            reported = last > 0 ? last : reported;
        }
        trialsWithWrites += reported > floor ? 1 : 0;
        killedInCheckpoints += last < 0 ? 1 : 0;

        // query() closes without checkpointing, so the log left by the kill is still there for the
        // next child to open.
        auto check = query(file(), "PRAGMA quick_check"); // none: killed before making it
        ASSERT_TRUE(check.empty() || check == (std::vector<std::vector<std::string>>{{"ok"}}))
            << "trial " << trial << ": " << check[0][0];
        auto rows = query(file(), "SELECT value FROM settings WHERE key = 'counter'");
        ASSERT_LE(rows.size(), 1u);
        ASSERT_TRUE(rows.empty() || rows[0][0].rfind("error", 0) != 0) << rows[0][0];
        // No row counts as 0, which passes the next check only if no value was ever reported.
        int stored = rows.empty() ? 0 : std::atoi(rows[0][0].c_str());
        ASSERT_GE(stored, reported) << "trial " << trial << ": a committed value was lost";
        // With 32 reported, the file may hold 32 or 33: one set can be committed ahead of its
        // report, but not two.
        ASSERT_LE(stored, reported + 1) << "trial " << trial;
        committedUnreported += stored == reported + 1 ? 1 : 0;
        if (trial % 25 == 24) { // the store's own opening, which would move a broken file aside
            StoredSettings settings(file());
            ASSERT_EQ(settings.getInt("counter"), stored);
            ASSERT_TRUE(settings.databaseForTests().isPersistent()) << "trial " << trial;
        }
        // Takes the stored value and not the reported one, since a commit without a report counts
        // as saved from here on.
        floor = stored;
    }
    // For 200 trials the bar is 50. The 100 odd trials wait for a first report before the delay
    // starts, so they alone should normally clear it.
    EXPECT_GE(trialsWithWrites, trials / 4)
        << "too few children were killed after a write (a bar low enough for sanitizers)";
    RecordProperty("trials", trials);
    RecordProperty("trialsWithWrites", trialsWithWrites);
    RecordProperty("committedUnreported", committedUnreported);
    RecordProperty("killedInCheckpoints", killedInCheckpoints);
    RecordProperty("lastValue", floor);
    // Looks back over the whole run, as the folder is shared by all trials. The errors are those
    // of the parent's stores, because the children drop the log sink.
    EXPECT_TRUE(filesStartingWith("settings.sqlite.broken").empty());
    EXPECT_TRUE(errors().empty()) << errors().front();
}
