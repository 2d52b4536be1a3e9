// The 16:9 picture in an output of another shape: kept whole between black bars by default on
// a PC, stretched with display.fit = exact, and in a real window the mouse lands where the
// picture of a button is, before and after the window is resized.
#include "ProgramFolderTest.h"
#include "XWindowSession.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DisplayFitTest : public ProgramFolderTest {};

bool isBlack(uint32_t rgba) {
    return (rgba & 0xFFFFFF00u) == 0 || (rgba & 0x00FFFFFFu) == 0;
}

// Whether every pixel of the row (or column) is black.
bool blackLine(const engine::Image& image, int at, bool row) {
    const int length = row ? image.width() : image.height();
    for (int i = 0; i < length; ++i) {
        if (!isBlack(row ? image.pixelRGBA(i, at) : image.pixelRGBA(at, i))) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST_F(DisplayFitTest, TheMenuKeepsItsShapeBetweenBarsUnlessTheSettingSaysExact) {
    struct Case {
        std::string name;
        std::string setting; // VANTU_DISPLAY_FIT, "" for none
        int width, height;
        // Bars: rows above and below (4:3), columns left and right (21:9).
        int barRows, barColumns;
        bool warns;
    };
    const Case cases[] = {
        {"default 4:3", "", 1024, 768, 96, 0, false},
        {"letterbox 21:9", "letterbox", 2520, 1080, 0, 300, false},
        {"exact 4:3", "exact", 1024, 768, 0, 0, false},
        {"unknown value", "stretchy", 1024, 768, 96, 0, true},
    };
    for (const Case& c : cases) {
        const std::string shot = c.name + ".png";
        const std::string before = c.setting.empty() ? "" : "VANTU_DISPLAY_FIT=" + c.setting;
        ProgramRun::Output result =
            run("--headless --start menu --size " + std::to_string(c.width) + "x" +
                    std::to_string(c.height) + " " +
                    scriptOption("150 screenshot " + shot + "\n151 quit\n", c.name + ".txt"),
                before);
        ASSERT_EQ(result.status, 0) << c.name << "\n" << result.output;
        EXPECT_EQ(result.count("setting display.fit: \"stretchy\" is neither letterbox nor exact"),
                  c.warns ? 1 : 0)
            << c.name << "\n"
            << result.output;
        engine::Image image;
        std::string error;
        ASSERT_TRUE(image.load(file(shot), error)) << c.name << ": " << error;
        ASSERT_EQ(image.width(), c.width);
        // The bars are black to their edge, and the picture starts right after them.
        if (c.barRows > 0) {
            EXPECT_TRUE(blackLine(image, 0, true) && blackLine(image, c.barRows - 1, true) &&
                        blackLine(image, c.height - c.barRows, true))
                << c.name;
            EXPECT_FALSE(blackLine(image, c.barRows, true)) << c.name;
        }
        if (c.barColumns > 0) {
            EXPECT_TRUE(blackLine(image, 0, false) && blackLine(image, c.barColumns - 1, false) &&
                        blackLine(image, c.width - c.barColumns, false))
                << c.name;
            EXPECT_FALSE(blackLine(image, c.barColumns, false)) << c.name;
        }
        if (c.barRows == 0 && c.barColumns == 0) {
            EXPECT_FALSE(blackLine(image, 0, true)) << c.name << ": the picture fills the output";
            EXPECT_FALSE(blackLine(image, 0, false)) << c.name;
        }
    }
}

// The map's first pin sits in the design area's bottom-right corner, at (1844, 145): in a 21:9
// window 300 pixels right of where a stretched picture has it, in a window made 4:3 above a bar
// of 96 pixels. Real clicks on the pin's picture start its run; through a stretched mapping
// they miss it by about 200 and 100 points.
TEST_F(DisplayFitTest, InAWindowClicksLandOnThePictureBeforeAndAfterAResize) {
    std::string why;
    if (!XWindowSession::available(why)) {
        GTEST_SKIP() << why;
    }
    struct Case {
        std::string name;
        int width, height;      // at launch
        int resizedW, resizedH; // 0: not resized
        int pinX, pinY;         // the pin's pixel in the window
    };
    const Case cases[] = {
        {"pillarbox", 2520, 1080, 0, 0, 300 + 1844, 1080 - 145},
        {"letterbox after a resize", 1280, 720, 1024, 768, 1844 * 1024 / 1920,
         96 + (1080 - 145) * 1024 / 1920},
    };
    for (const Case& c : cases) {
        XWindowSession session(file(""));
        ASSERT_TRUE(session.startDisplay());
        ASSERT_TRUE(session.launch(file("data-" + std::to_string(c.width)),
                                   "--size " + std::to_string(c.width) + "x" +
                                       std::to_string(c.height) + " --start map:0"))
            << session.output();
        ASSERT_TRUE(session.waitFor("running scene: BustopSelect")) << session.output();
        if (c.resizedW > 0) {
            session.resize(c.resizedW, c.resizedH);
        }
        bool run = false;
        for (int attempt = 0; attempt < 10 && !run; ++attempt) {
            session.click(c.pinX, c.pinY);
            run = session.waitFor("running scene: GamePlay", 1, 1);
        }
        EXPECT_TRUE(run) << c.name << "\n" << session.output();
    }
}
