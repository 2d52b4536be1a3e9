// The credits: "CreditsLayer.csb", the panel over the settings (its timeline loops), and
// "CreditsLayer2.csb", the end-of-game credits over the last run (played once, slowly).
#include "core/Ui.h"
#include "fonts/FontNames.h"
#include "menus/MenuArt.h"
#include "menus/MenuScreens.h"

#include <string>
#include <vector>

namespace art::menus {

namespace {

struct Credit {
    const char* heading;
    const char* line;
};
const std::vector<Credit> kCredits = {
    {"GAME DESIGN", "The Vantu Viror team"},
    {"PROGRAMMING", "The Vantu Viror team"},
    {"ART", "Drawn in code by the Vantu Viror team"},
    {"SOUND", "Made by the Vantu Viror team"},
    {"MADE IN", "Lagos, Nigeria"},
};

// One credit: a golden heading over a white line, centred on the node.
LayoutNode creditGroup(const std::string& name, const Credit& credit, double y) {
    LayoutNode g = node(name).pos(960, y).opacity(0);
    g.add(label("heading", credit.heading, fonts::kButton).colour(255, 210, 90).pos(0, 40));
    g.add(label("line", credit.line, fonts::kText).pos(0, -30));
    return g;
}

// Fades a group in over fade frames from start, holds, and out again by end.
void fadeTrack(Layout& l, const std::string& path, int start, int end, int fade, bool stay) {
    std::vector<Key> keys = {{0, 0}, {start, 0}, {start + fade, 255}};
    if (!stay)
        keys.insert(keys.end(), {{end - fade, 255}, {end, 0}});
    if (start == 0)
        keys.erase(keys.begin());
    l.track(path, "opacity", std::move(keys));
}

Picture rider() {
    Picture p(220, 190);
    drawOkada(p.cr(), 110, 186, 0.68, 0.8);
    return p;
}

} // namespace

void makeCredits(Output& out) {
    out.png("menu_credits_board.png", ui::board(1100, 780, "CREDITS"));
    out.png("menu_close.png", ui::glyphButton(120, palette::buttonRed, ui::Glyph::Close));
    out.png("menu_close_pressed.png",
            ui::glyphButton(120, palette::buttonRed, ui::Glyph::Close, true));
    out.png("menu_end_board.png", ui::board(1240, 820));
    out.png("menu_credits_rider.png", rider());

    {
        // Over the settings: each credit in turn, 120 frames apiece; the loop starts and ends
        // with every credit faded out.
        const int each = 120;
        Layout l("CreditsLayer", each * static_cast<int>(kCredits.size()));
        LayoutNode& root = l.root();
        root.size(1920, 1080);
        root.add(sprite("veil", kWhite).pos(960, 540).colour(0, 0, 0).opacity(170));
        root.add(sprite("board", "menu_credits_board.png").pos(960, 520));
        root.add(label("game_title", "VANTU VIROR", fonts::kTitle).pos(960, 730));
        for (size_t i = 0; i < kCredits.size(); ++i) {
            std::string name = "credit" + std::to_string(i + 1);
            root.add(creditGroup(name, kCredits[i], 500));
            int start = static_cast<int>(i) * each;
            fadeTrack(l, name, start, start + each, 20, false);
        }
        // The rider crosses the board's foot once a loop, unseen at its ends.
        const int duration = l.duration();
        root.add(sprite("rider", "menu_credits_rider.png").anchor(0.5, 0).pos(560, 160));
        l.track("rider", "position",
                {{0, numberPair(560, 160)}, {duration, numberPair(1360, 160)}});
        l.track("rider", "opacity", {{0, 0}, {30, 255}, {duration - 30, 255}, {duration, 0}});
        root.add(
            button("credits_backbtn", "menu_close.png", "menu_close_pressed.png").pos(1460, 860));
        out.layout("CreditsLayer.csb", l);
    }
    {
        // After the last district, over the dimmed run: congratulations, the credits one by
        // one, then the title with thanks, which stays (the timeline plays once).
        const int opening = 70, each = 90;
        const int duration = opening + each * 4 + 110;
        Layout l("CreditsLayer2", duration);
        LayoutNode& root = l.root();
        root.size(1920, 1080);
        root.add(sprite("board", "menu_end_board.png").pos(960, 500));
        root.add(label("congratulations", "CONGRATULATIONS!", fonts::kTitle).pos(960, 800));
        root.add(label("subtitle", "You rode every bus stop of Lagos", fonts::kText)
                     .colour(255, 230, 160)
                     .pos(960, 690));
        for (int i = 0; i < 4; ++i) {
            std::string name = "credit" + std::to_string(i + 1);
            root.add(creditGroup(name, kCredits[i], 470));
            int start = opening + i * each;
            fadeTrack(l, name, start, start + each, 18, false);
        }
        LayoutNode last = node("thanks").pos(960, 470).opacity(0);
        last.add(label("title", "VANTU VIROR", fonts::kTitle).scale(0.8).pos(0, 40));
        last.add(label("place", "Lagos, Nigeria", fonts::kText).pos(0, -50));
        last.add(label("thanks", "Thanks for riding!", fonts::kButton)
                     .colour(255, 210, 90)
                     .pos(0, -135));
        root.add(std::move(last));
        fadeTrack(l, "thanks", opening + each * 4, duration, 24, true);
        root.add(sprite("rider", "menu_credits_rider.png").anchor(0.5, 0).pos(420, 128));
        // Sparkles around the congratulations.
        const double kSparkles[5][2] = {
            {420, 860}, {1500, 870}, {600, 730}, {1330, 720}, {960, 905}};
        for (int k = 0; k < 5; ++k)
            root.add(sprite("star" + std::to_string(k + 1), kSparkle)
                         .pos(kSparkles[k][0], kSparkles[k][1])
                         .scale(0));

        l.track("board", "scale", {{0, 0.0, "out"}, {18, 1.06, "inOut"}, {26, 1.0}});
        l.track("congratulations", "scale",
                {{0, 0.0}, {14, 0.0, "out"}, {34, 0.92, "inOut"}, {44, 0.8}});
        fadeTrack(l, "subtitle", 36, duration, 20, true);
        // The rider rides along the bottom of the board the whole time.
        l.track("rider", "position",
                {{0, numberPair(420, 128)},
                 {26, numberPair(420, 128)},
                 {duration, numberPair(1400, 128)}});
        l.track("rider", "opacity", {{0, 0}, {26, 0}, {40, 255}});
        for (int k = 0; k < 5; ++k) {
            int at = 40 + k * 6;
            l.track("star" + std::to_string(k + 1), "scale",
                    {{0, 0.0}, {at, 0.0, "out"}, {at + 12, 0.9, "inOut"}, {at + 22, 0.55}});
        }
        out.layout("CreditsLayer2.csb", l);
    }
}

} // namespace art::menus
