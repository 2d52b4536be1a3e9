// The command line of the PC program `vantu-viror`: every option parsed into one Options value.
// main() parses once at start; on a false result it prints the error line and exits with status 2.
#pragma once

#include "engine/base/Log.h"

#include <string>
#include <vector>

namespace desktop {

// Where the program starts. Only the syntax is checked here; whether that screen, district or
// stop exists is for the caller to decide.
struct StartPoint {
    enum class Kind { SPLASH, MENU, LEVELS, MAP, RUN };

    Kind kind = Kind::SPLASH;
    int district = 0; // MAP and RUN
    int stop = 0;     // RUN only

    bool operator==(const StartPoint&) const = default;
};

struct Options {
    enum class WindowMode { WINDOWED, FULLSCREEN };

    // Parsed even with --headless, which ignores them.
    WindowMode windowMode = WindowMode::WINDOWED;
    int width = 1280; // window size in pixels
    int height = 720;
    bool sizeGiven = false; // --size appeared (headless draws 1920x1080 otherwise)

    bool headless = false;
    long frames = 0; // quit after this many frames; 0 runs until the player quits
    std::string scriptFile;
    std::string recordFile;
    std::string shotsDir; // empty: a script's screenshots go beside the script
    bool autopilot = false;
    StartPoint start;
    bool startGiven = false; // --start appeared, even as "splash"
    std::string dataDir;     // empty: the per-user default
    std::string assetsDir;   // empty: the Resources beside the program
    bool mute = false;
    // A player's terminal shows what needs their attention; info and debug bring the rest.
    engine::LogLevel logLevel = engine::LogLevel::WARN;
    bool debugDraw = false;
    bool help = false;
    bool version = false;

    bool operator==(const Options&) const = default;
};

// Window sizes outside this range are refused.
inline constexpr int kMinWindowSide = 64;
inline constexpr int kMaxWindowSide = 16384;

// Parses argv[1..argc-1]. Accepts both "--opt value" and "--opt=value". On failure returns false,
// leaves `out` untouched and sets `error` to one line naming the option and what was wrong.
bool parseCommandLine(int argc, char** argv, Options& out, std::string& error);
// The same for arguments without the program name.
bool parseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error);

// "splash", "menu", "levels", "map:D" or "run:D:S" with D and S non-negative integers.
bool parseStartPoint(const std::string& text, StartPoint& out);

// Every option with a one-line meaning, for --help.
std::string usageText();
// "vantu-viror VERSION", for --version.
std::string versionText();

} // namespace desktop
