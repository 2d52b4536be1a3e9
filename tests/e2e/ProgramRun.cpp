#include "ProgramRun.h"

#include <sys/wait.h>

ProgramRun::ProgramRun(const std::string& dataDir, const std::string& options,
                       const std::string& before) {
    // The tests read the program's progress and the game's diagnostic lines: everything is
    // logged unless the test chooses a level itself.
    const std::string logLevel =
        options.find("--log-level") == std::string::npos ? "--log-level debug " : "";
    // The environment is set in the launching shell, so the test process's own stays as it was.
    const std::string command = std::string("export VANTU_ECONOMY_SECRET='") + kEconomySecret +
                                "' VANTU_TABREL_BASEURL='" + kProfileServer + "'; " + before +
                                " '" + VV_BINARY_DIR + "/vantu-viror' --data-dir '" + dataDir +
                                "' " + logLevel + options + " 2>&1";
    pipe_ = popen(command.c_str(), "r");
}

ProgramRun::~ProgramRun() {
    finish();
}

ProgramRun::Output ProgramRun::finish() {
    Output result;
    if (pipe_ == nullptr) {
        return result;
    }
    char buffer[4096];
    size_t n = 0;
    // Reading to end of file comes before pclose, because a program facing a full pipe would block
    // and never exit.
    while ((n = fread(buffer, 1, sizeof buffer, pipe_)) > 0) {
        result.output.append(buffer, n);
    }
    const int status = pclose(pipe_);
    // Cleared so that the destructor's finish() does not close the stream a second time.
    pipe_ = nullptr;
    result.status = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
