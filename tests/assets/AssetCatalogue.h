// Every asset name the game loads, once each: files, sprite-frame animations, layout nodes with
// the parent they are looked up under, timeline ranges, texts the code writes into labels and
// the geometry the code relies on. The asset tests walk these tables; the art is checked by them.
// What a district names (its layout, pieces, boards, pictures, stops, level-select nodes) comes
// from the game's district table, so a name changed there is checked against the art at once.
#pragma once

#include <ostream>
#include <string>
#include <vector>

class AssetCatalogue {
public:
    // The game's resolution folders, searched in this order in each root.
    static const std::vector<std::string>& searchOrder();

    // Sprite sheets the game has added to the frame cache by the time a name is used: the splash
    // adds the logo, a run's coins add theirs before its scenery loads, the rider adds its five
    // sheets before the HUD loads.
    enum class SheetsLoaded { LOGO, LOGO_AND_COIN, ALL };
    friend void PrintTo(SheetsLoaded when, std::ostream* os) {
        *os << (when == SheetsLoaded::LOGO            ? "the logo's sheet"
                : when == SheetsLoaded::LOGO_AND_COIN ? "the logo's and the coin's sheets"
                                                      : "every sheet");
    }
    static std::vector<std::string> sheetsLoaded(SheetsLoaded when);

    // --- files -------------------------------------------------------------------------------
    static const std::vector<std::string>& pictures();
    static const std::vector<std::string>& sheets();
    static const std::vector<std::string>& particles();
    static const std::vector<std::string>& sounds();

    struct LayoutFile {
        std::string file;
        SheetsLoaded loaded; // sheets in the cache when the game first loads it
        friend void PrintTo(const LayoutFile& it, std::ostream* os) { *os << it.file; }
    };
    static const std::vector<LayoutFile>& layouts();
    static SheetsLoaded sheetsLoadedFor(const std::string& layout);

    // --- sprite frames -----------------------------------------------------------------------
    // Frames first..last printed with a printf format ("ditchfall/00%01d" for 10-11).
    struct FrameRun {
        std::string format;
        int first;
        int last;
    };
    struct Animation {
        std::string name; // "rider fall with helmet"
        std::vector<FrameRun> runs;
        SheetsLoaded loaded;
        std::vector<std::string> frames() const;
    };
    static const std::vector<Animation>& animations();

    // --- layout nodes ------------------------------------------------------------------------
    // What the code relies on the node being: any node, a button it wires or hides, a text
    // label (Text or TextBMFont, both draw bitmap fonts), a paged view, a panel (page).
    enum class Kind { NODE, BUTTON, LABEL, PAGE_VIEW, PANEL };
    struct LayoutNode {
        std::string layout;
        std::vector<std::string> path; // names from the root, each found with getChildByName
        Kind kind;
        bool pressed = false; // a button the player presses: it must take touches
    };
    static const std::vector<LayoutNode>& layoutNodes();

    // Texts the code writes into a label; each character needs a glyph in the label's font.
    struct LabelTexts {
        std::string layout;
        std::vector<std::string> path;
        std::vector<std::string> texts;
    };
    static const std::vector<LabelTexts>& labelTexts();

    // A lock overlay button and the district button it covers, both children of one panel.
    struct LockOverlay {
        std::vector<std::string> panel; // in "LEVELS.csb"
        std::string lock;
        std::string button;
    };
    static const std::vector<LockOverlay>& lockOverlays();

    // A paged view and its pages.
    struct PagedView {
        std::string layout;
        std::string view;
        std::vector<std::string> pages;
        bool inOrder; // the pages must come in this order
        friend void PrintTo(const PagedView& it, std::ostream* os) {
            *os << it.layout << ": " << it.view;
        }
    };
    static const std::vector<PagedView>& pagedViews();

    // --- timelines ---------------------------------------------------------------------------
    static constexpr int kToDuration = -1;
    struct FrameRange {
        std::string layout;
        int start;
        int end; // kToDuration: the code plays the file's whole timeline
        std::string what;
    };
    static const std::vector<FrameRange>& frameRanges();

    // --- geometry ----------------------------------------------------------------------------
    enum class Fit { WIDTH_EXACTLY, SIZE_EXACTLY, COVERS };
    struct PictureSize {
        std::string file;
        Fit fit;
        std::string why;
        friend void PrintTo(const PictureSize& it, std::ostream* os) { *os << it.file; }
    };
    static const std::vector<PictureSize>& pictureSizes();

    // Scenery a run scrolls: pieces and boards are recycled when x + width < 0, wall tiles are
    // laid end to end and wrapped by the screen width.
    struct SceneryNode {
        std::string layout;
        std::string name;
        bool screenWide; // a wall tile: exactly 1920 points wide
    };
    static const std::vector<SceneryNode>& sceneryNodes();

    // --- names the screens share --------------------------------------------------------------
    static const std::vector<std::string>& districtNames();
    static const std::vector<std::vector<std::string>>& bustopNames();

    static constexpr float kScreenWidth = 1920;
    static constexpr float kScreenHeight = 1080;
};
