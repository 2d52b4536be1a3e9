// One launch of the real program (the build's vantu-viror) by the end-to-end tests: started with
// a data directory, the test's options and the tests' environment, then waited for, giving what
// it printed and its exit status. Launches may overlap: each has its own pipe.
#pragma once

#include <cstdio>
#include <string>

class ProgramRun {
public:
    // What a finished launch printed and returned.
    struct Output {
        int status = -1;    // the exit status; -1 when it did not start or did not exit by itself
        std::string output; // stdout and stderr together, as they came

        bool has(const std::string& text) const { return output.find(text) != std::string::npos; }
        // How often text appears in the output.
        int count(const std::string& text) const {
            int times = 0;
            for (size_t at = output.find(text); at != std::string::npos;
                 at = output.find(text, at + text.size()))
                ++times;
            return times;
        }
    };

    // Every launch's environment. The economy secret (VANTU_ECONOMY_SECRET) turns the economy on
    // as a player's game has it; tests that open the economy kit afterwards use it too.
    static constexpr char kEconomySecret[] = "e2e-tests-economy-secret-value";
    // The profile server (VANTU_TABREL_BASEURL): a closed port on this machine, so no launch
    // calls the real server and each request fails at once with one warning line.
    static constexpr char kProfileServer[] = "http://127.0.0.1:9/";

    // Starts `vantu-viror --data-dir DATADIR OPTIONS`, with `--log-level debug` unless OPTIONS
    // name a level. The options are shell words: a file name
    // with spaces goes in single quotes. `before` is shell text put just before the program's
    // name: "cd 'DIR' &&" for another working directory, "ulimit -f 64;" for a smaller disk.
    ProgramRun(const std::string& dataDir, const std::string& options,
               const std::string& before = "");
    // Waits for the program if finish() was not called.
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Waits for the program to end; what it printed and returned. A second call gives an empty
    // output and status -1.
    Output finish();

    // Starts the program and waits for it.
    static Output run(const std::string& dataDir, const std::string& options,
                      const std::string& before = "") {
        return ProgramRun(dataDir, options, before).finish();
    }

private:
    FILE* pipe_ = nullptr;
};
