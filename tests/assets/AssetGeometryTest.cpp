// Sizes the code relies on: road tiles and wall tiles one screen wide (they are laid end to end
// and wrapped by the screen width), the splash background and the overlay exactly the screen,
// the poster and the maps covering it, and scenery pieces with a width the run can recycle by.
#include "AssetTest.h"

#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using Fit = AssetCatalogue::Fit;

namespace {

class PictureSizes : public AssetTest,
                     public ::testing::WithParamInterface<AssetCatalogue::PictureSize> {};
// Each a district layout's name: its pieces share one load.
class Scenery : public AssetTest, public ::testing::WithParamInterface<std::string> {};

} // namespace

TEST_P(PictureSizes, FitTheScreenAsTheCodeUsesThem) {
    const AssetCatalogue::PictureSize& wanted = GetParam();
    size_t mark = logMark();
    Sprite* sprite = Sprite::create(wanted.file);
    ASSERT_TRUE(sprite && sprite->getTexture())
        << "picture \"" << wanted.file << "\" did not load:" << errorsSince(mark);
    // A sprite's content size is the picture's, one pixel a design point.
    Size size = sprite->getContentSize();
    std::string got = "\"" + wanted.file + "\" is " + std::to_string(int(size.width)) + "x" +
                      std::to_string(int(size.height)) + "; " + wanted.why;
    switch (wanted.fit) {
    case Fit::WIDTH_EXACTLY:
        EXPECT_EQ(size.width, AssetCatalogue::kScreenWidth) << got;
        break;
    case Fit::SIZE_EXACTLY:
        EXPECT_EQ(size.width, AssetCatalogue::kScreenWidth) << got;
        EXPECT_EQ(size.height, AssetCatalogue::kScreenHeight) << got;
        break;
    case Fit::COVERS:
        EXPECT_GE(size.width, AssetCatalogue::kScreenWidth) << got;
        EXPECT_GE(size.height, AssetCatalogue::kScreenHeight) << got;
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Game, PictureSizes, ::testing::ValuesIn(AssetCatalogue::pictureSizes()),
                         [](const ::testing::TestParamInfo<AssetCatalogue::PictureSize>& param) {
                             return AssetTest::paramName(param.param.file);
                         });

TEST_P(Scenery, HasTheWidthTheRunScrollsItBy) {
    addSheets(AssetCatalogue::sheetsLoadedFor(GetParam()));
    Node* root = LayoutLoader::createNode(GetParam());
    ASSERT_NE(root, nullptr) << "layout \"" << GetParam() << "\" did not load";
    for (const AssetCatalogue::SceneryNode& wanted : AssetCatalogue::sceneryNodes()) {
        if (wanted.layout != GetParam()) {
            continue;
        }
        std::string where = "layout \"" + wanted.layout + "\", node \"" + wanted.name + "\"";
        Node* node = root->getChildByName(wanted.name);
        if (!node) {
            ADD_FAILURE() << where << ": missing";
            continue;
        }
        float width = node->getContentSize().width;
        float shown = node->getBoundingBox().size.width;
        if (wanted.screenWide) {
            // The next tile goes at x + width and a tile wraps at -1920: both must be the screen.
            EXPECT_EQ(width, AssetCatalogue::kScreenWidth)
                << where << ": a wall tile " << width << " wide leaves gaps or overlaps";
            EXPECT_EQ(shown, AssetCatalogue::kScreenWidth)
                << where << ": shown " << shown << " wide (scaled or turned)";
        } else {
            // Recycled once x + width < 0: with no width it vanishes while still on the screen.
            EXPECT_GT(width, 0) << where << ": no content width, so the run recycles it too early";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Game, Scenery,
                         ::testing::ValuesIn(AssetTest::layoutsIn(AssetCatalogue::sceneryNodes())),
                         AssetTest::layoutParamName);
