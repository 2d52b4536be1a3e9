// Art that tells the player something, checked for saying the right thing: the sound switch shows
// the state sound is in, and both result panels call the run's total score what it is.
#include "AssetTest.h"

#include "engine/assets/FileUtils.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace engine;

namespace {

class WhatThePlayerReads : public AssetTest {};

// The mean red and green of a picture's opaque pixels.
struct Tint {
    double red = 0, green = 0;
};
Tint tintOf(const std::string& file, std::string& error) {
    Image image;
    Tint tint;
    if (!image.load(FileUtils::getInstance()->fullPathForFilename(file), error)) {
        return tint;
    }
    long counted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const uint32_t rgba = image.pixelRGBA(x, y);
            if ((rgba & 0xFF) < 200) {
                continue;
            }
            tint.red += (rgba >> 24) & 0xFF;
            tint.green += (rgba >> 16) & 0xFF;
            ++counted;
        }
    }
    if (counted > 0) {
        tint.red /= static_cast<double>(counted);
        tint.green /= static_cast<double>(counted);
    } else {
        error = "no opaque pixel";
    }
    return tint;
}

} // namespace

// The settings show "soundoff.png" while sound is on (a touch mutes it) and "soundon.png" while it
// is off: each must look like the state it stands for, the sounding speaker green and the muted
// one red, or the switch reads backwards.
TEST_F(WhatThePlayerReads, TheSoundSwitchShowsTheStateSoundIsIn) {
    const struct {
        const char* file;
        bool shownWhileSoundIsOn;
    } pictures[] = {{"soundoff.png", true}, {"soundon.png", false}};
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.file);
        std::string error;
        const Tint tint = tintOf(picture.file, error);
        ASSERT_EQ(error, "");
        if (picture.shownWhileSoundIsOn) {
            EXPECT_GT(tint.green, tint.red + 20) << "shown while sound is on: not green";
        } else {
            EXPECT_GT(tint.red, tint.green + 20) << "shown while sound is off: not red";
        }
    }
}

// The run writes the same total into both panels; the caption above it must name it alike.
TEST_F(WhatThePlayerReads, BothResultPanelsCaptionTheTotalScoreAsScore) {
    const struct {
        const char* layout;
        const char* value; // the label the run writes the total into
    } panels[] = {{"level completed.csb", "TOTALSCORENO"}, {"GAMEOVER.csb", "score_Copy"}};
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.layout);
        addSheets(AssetCatalogue::sheetsLoadedFor(panel.layout));
        Node* root = LayoutLoader::createNode(panel.layout);
        ASSERT_NE(root, nullptr);
        Node* value = root->getChildByName(panel.value);
        ASSERT_NE(value, nullptr);
        // The caption: the nearest text above the figure, in its column.
        const ui::Text* caption = nullptr;
        float nearest = std::numeric_limits<float>::max();
        for (Node* child : root->getChildren()) {
            auto* text = dynamic_cast<ui::Text*>(child);
            const float above = child->getPositionY() - value->getPositionY();
            if (!text || child == value ||
                std::abs(child->getPositionX() - value->getPositionX()) > 60 || above <= 0 ||
                above >= nearest) {
                continue;
            }
            caption = text;
            nearest = above;
        }
        ASSERT_NE(caption, nullptr) << "no caption above \"" << panel.value << "\"";
        EXPECT_EQ(caption->getString(), "SCORE");
    }
}
