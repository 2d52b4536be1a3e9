/*
 * Turns the program's arguments into an Options value, or into a one-line error. parseCommandLine
 * looks each option up in the kOptions table; the matching row decides whether applyFlag or
 * applyValue stores the result, with small helpers checking sizes, whole numbers and start points.
 * Everything is collected in a local Options that reaches the caller only after the last check, so
 * a failed parse changes nothing but the error text. usageText walks the same table to print the
 * help.
 */
#include "desktop/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

#ifndef VV_VERSION
#define VV_VERSION "unknown"
#endif

namespace desktop {

namespace {

// One value for each row of kOptions. A new option needs a value here, a row in the table and a
// case in applyFlag or applyValue, depending on whether it takes a value.
enum class OptionId {
    WINDOWED,
    FULLSCREEN,
    SIZE,
    HEADLESS,
    FRAMES,
    SCRIPT,
    RECORD,
    SHOTS,
    AUTOPILOT,
    START,
    DATA_DIR,
    ASSETS,
    MUTE,
    LOG_LEVEL,
    DEBUG_DRAW,
    HELP,
    VERSION,
};

// valueName does double duty: it routes the option to applyValue or applyFlag, and it is the
// placeholder shown in the help and in the "missing" error.
struct OptionSpec {
    const char* name;      // without the leading "--"
    const char* valueName; // nullptr for an option that takes no value
    OptionId id;
    const char* meaning;
};

// The one list: parsing and --help both read it, so they cannot drift apart.
constexpr OptionSpec kOptions[] = {
    {"windowed", nullptr, OptionId::WINDOWED, "open a window (the default)"},
    {"fullscreen", nullptr, OptionId::FULLSCREEN, "fill the screen (F11 or Alt+Enter toggles)"},
    {"size", "WxH", OptionId::SIZE, "window size in pixels (default 1280x720; headless 1920x1080)"},
    {"headless", nullptr, OptionId::HEADLESS, "no window or sound device; exactly 1/60 s a frame"},
    {"frames", "N", OptionId::FRAMES, "quit after N frames (N >= 1)"},
    {"script", "FILE", OptionId::SCRIPT, "play the input script FILE"},
    {"record", "FILE", OptionId::RECORD, "write this session's input to FILE as a script"},
    {"shots", "DIR", OptionId::SHOTS,
     "write the script's screenshots in DIR (default: its folder)"},
    {"autopilot", nullptr, OptionId::AUTOPILOT, "the rider plays itself"},
    {"start", "WHERE", OptionId::START, "splash (default), menu, levels, map:D or run:D:S"},
    {"data-dir", "DIR", OptionId::DATA_DIR, "keep progress in DIR"},
    {"assets", "DIR", OptionId::ASSETS, "read the game's Resources from DIR"},
    {"mute", nullptr, OptionId::MUTE, "no music and no sound effects"},
    {"log-level", "LEVEL", OptionId::LOG_LEVEL, "debug, info, warn (default), error or none"},
    {"debug-draw", nullptr, OptionId::DEBUG_DRAW, "draw collision areas and node boxes"},
    {"help", nullptr, OptionId::HELP, "print this help and exit"},
    {"version", nullptr, OptionId::VERSION, "print the version and exit"},
};

const OptionSpec* findOption(std::string_view name) {
    for (const OptionSpec& spec : kOptions) {
        if (name == spec.name) {
            return &spec;
        }
    }
    return nullptr;
}

// Digits only: no sign, no spaces, no trailing text.
template <typename Int> bool parseUnsigned(std::string_view text, Int& out) {
    // from_chars would accept a leading minus for a signed type, so the first character is checked
    // before it runs. Empty text is refused here too.
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        return false;
    }
    Int value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Overflow comes back in ec, and trailing text leaves end short of the last character: "12a"
    // stops at the a and is refused. out is written only after both checks.
    if (ec != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    out = value;
    return true;
}

// Splits at the first x or X: "800x600" has its cross at index 3, giving 800 and 600. In
// "800x600x2" the height text is "600x2", which parseUnsigned refuses.
bool parseSize(const std::string& value, Options& options, std::string& error) {
    size_t cross = value.find_first_of("xX");
    int width = 0;
    int height = 0;
    // The npos test has to come first: npos + 1 wraps to 0, so a lone "800" would otherwise be
    // read as both width and height.
    if (cross == std::string::npos ||
        !parseUnsigned(std::string_view(value).substr(0, cross), width) ||
        !parseUnsigned(std::string_view(value).substr(cross + 1), height)) {
        error = "--size: expected WxH, got '" + value + "'";
        return false;
    }
    if (width < kMinWindowSide || width > kMaxWindowSide || height < kMinWindowSide ||
        height > kMaxWindowSide) {
        error = "--size: each side must be " + std::to_string(kMinWindowSide) + ".." +
                std::to_string(kMaxWindowSide) + ", got '" + value + "'";
        return false;
    }
    options.width = width;
    options.height = height;
    options.sizeGiven = true;
    return true;
}

bool applyValue(const OptionSpec& spec, const std::string& value, Options& options,
                std::string& error) {
    const std::string option = std::string("--") + spec.name;
    // "--size=" and a bare "--size" at the end of the line both arrive here as an empty value.
    if (value.empty()) {
        error = option + ": missing " + spec.valueName;
        return false;
    }
    switch (spec.id) {
    case OptionId::SIZE:
        return parseSize(value, options, error);
    case OptionId::FRAMES:
        // Zero is refused because Options::frames uses 0 for running without a limit.
        if (!parseUnsigned(value, options.frames) || options.frames < 1) {
            error = option + ": expected a whole number of at least 1, got '" + value + "'";
            return false;
        }
        return true;
    case OptionId::SCRIPT:
        options.scriptFile = value;
        return true;
    case OptionId::RECORD:
        options.recordFile = value;
        return true;
    case OptionId::SHOTS:
        options.shotsDir = value;
        return true;
    case OptionId::START:
        options.startGiven = true;
        if (!parseStartPoint(value, options.start)) {
            error =
                option + ": expected splash, menu, levels, map:D or run:D:S, got '" + value + "'";
            return false;
        }
        return true;
    case OptionId::DATA_DIR:
        options.dataDir = value;
        return true;
    case OptionId::ASSETS:
        options.assetsDir = value;
        return true;
    case OptionId::LOG_LEVEL:
        if (!engine::Log::parseLevel(value, options.logLevel)) {
            error = option + ": expected debug, info, warn, error or none, got '" + value + "'";
            return false;
        }
        return true;
    default:
        error = option + ": internal error, no value expected";
        return false;
    }
}

// Cannot fail. When both window modes are given the later one wins here, and parseCommandLine
// decides afterwards whether the pair is allowed.
void applyFlag(const OptionSpec& spec, Options& options) {
    switch (spec.id) {
    case OptionId::WINDOWED:
        options.windowMode = Options::WindowMode::WINDOWED;
        break;
    case OptionId::FULLSCREEN:
        options.windowMode = Options::WindowMode::FULLSCREEN;
        break;
    case OptionId::HEADLESS:
        options.headless = true;
        break;
    case OptionId::AUTOPILOT:
        options.autopilot = true;
        break;
    case OptionId::MUTE:
        options.mute = true;
        break;
    case OptionId::DEBUG_DRAW:
        options.debugDraw = true;
        break;
    case OptionId::HELP:
        options.help = true;
        break;
    case OptionId::VERSION:
        options.version = true;
        break;
    default:
        break;
    }
}

} // namespace

// Tries the plain words first, then the two prefixed forms. The numbers are collected in a local
// point, so out keeps its old value when any part is refused.
bool parseStartPoint(const std::string& text, StartPoint& out) {
    static const std::pair<const char*, StartPoint::Kind> plain[] = {
        {"splash", StartPoint::Kind::SPLASH},
        {"menu", StartPoint::Kind::MENU},
        {"levels", StartPoint::Kind::LEVELS},
    };
    for (const auto& [name, kind] : plain) {
        if (text == name) {
            out = StartPoint{kind, 0, 0};
            return true;
        }
    }
    std::string_view view(text);
    StartPoint point;
    if (view.starts_with("map:")) {
        point.kind = StartPoint::Kind::MAP;
        // Everything after "map:" must be one number: "map:3" gives district 3, while "map:" and
        // "map:3:1" are refused.
        if (!parseUnsigned(view.substr(4), point.district)) {
            return false;
        }
    } else if (view.starts_with("run:")) {
        point.kind = StartPoint::Kind::RUN;
        view.remove_prefix(4);
        // With the prefix removed, "run:2:5" leaves "2:5" and the colon at 1, so district is 2 and
        // stop is 5. A third part, as in "2:5:1", leaves "5:1" for the stop and is refused.
        size_t colon = view.find(':');
        if (colon == std::string_view::npos ||
            !parseUnsigned(view.substr(0, colon), point.district) ||
            !parseUnsigned(view.substr(colon + 1), point.stop)) {
            return false;
        }
    } else {
        return false;
    }
    out = point;
    return true;
}

// Options may be repeated; for those with a value the last one stands. --help and --version do not
// end the parse, so a bad argument after them still fails.
bool parseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error) {
    Options options;
    bool sawWindowed = false;
    bool sawFullscreen = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--") || arg.size() == 2) {
            error = arg.starts_with("-")
                        ? "unknown option '" + arg + "'"
                        : "unexpected argument '" + arg + "' (options start with --)";
            return false;
        }
        // Only the first = separates, so "--script=a=b" gives the value "a=b". arg starts with
        // "--", so equals is at least 2 and equals - 2 below cannot wrap.
        size_t equals = arg.find('=');
        std::string name =
            arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const OptionSpec* spec = findOption(name);
        if (spec == nullptr) {
            error = "unknown option '--" + name + "'";
            return false;
        }
        if (spec->valueName == nullptr) {
            if (equals != std::string::npos) {
                error = "--" + name + ": takes no value, got '" + arg.substr(equals + 1) + "'";
                return false;
            }
            applyFlag(*spec, options);
            sawWindowed = sawWindowed || spec->id == OptionId::WINDOWED;
            sawFullscreen = sawFullscreen || spec->id == OptionId::FULLSCREEN;
            continue;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
            // A following option is a forgotten value, not a file named "--mute".
            value = args[++i];
        }
        if (!applyValue(*spec, value, options, error)) {
            return false;
        }
    }
    // Checked after the loop because --headless may come later on the line than the window options
    // it overrides.
    if (sawWindowed && sawFullscreen && !options.headless) {
        error = "--windowed and --fullscreen: choose one";
        return false;
    }
    out = options;
    return true;
}

bool parseCommandLine(int argc, char** argv, Options& out, std::string& error) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return parseCommandLine(args, out, error);
}

std::string usageText() {
    std::string text = "usage: vantu-viror [options]\n\noptions:\n";
    for (const OptionSpec& spec : kOptions) {
        std::string left = std::string("  --") + spec.name;
        if (spec.valueName != nullptr) {
            left = left + " " + spec.valueName;
        }
        // Pads to column 22, or to two spaces past a longer entry. "  --log-level LEVEL" is 19
        // characters, so 21 loses to 22 and its meaning still lines up with the rest.
        left.resize(std::max<size_t>(left.size() + 2, 22), ' ');
        text += left + spec.meaning + "\n";
    }
    text += "\nEach option with a value also takes the form --option=value.\n";
    return text;
}

std::string versionText() {
    return std::string("vantu-viror ") + VV_VERSION;
}

} // namespace desktop
