// vantu-viror: the game on a PC. See README.md for the options and controls.
#include "desktop/CommandLine.h"
#include "desktop/DesktopProgram.h"

#include <cstdio>

int main(int argc, char** argv) {
    desktop::Options options;
    std::string error;
    if (!desktop::parseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "vantu-viror: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(desktop::usageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", desktop::versionText().c_str());
        return 0;
    }
    return desktop::DesktopProgram(options).run();
}
