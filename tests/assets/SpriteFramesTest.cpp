// Every frame of every animation the game builds by name (the rider's looks, the coin, the splash
// logo) is in the sheets the game has added by the time it builds it, has pixels, and keeps the
// animation's source size, so the sprite does not jump from frame to frame.
#include "AssetTest.h"

#include "engine/assets/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace {

using AnimationFrames = AssetTest;

// Each the sheets loaded at one moment of the game: its animations share one load of them.
class SpriteFrames : public AssetTest,
                     public ::testing::WithParamInterface<AssetCatalogue::SheetsLoaded> {};

std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

std::string sizeText(const Size& size) {
    return std::to_string(static_cast<int>(size.width)) + "x" +
           std::to_string(static_cast<int>(size.height));
}

} // namespace

TEST_P(SpriteFrames, AreInTheSheetsLoadedByThenWithPixelsAndOneSourceSize) {
    std::vector<std::string> sheets = AssetCatalogue::sheetsLoaded(GetParam());
    std::string failed = addSheets(GetParam());
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (const AssetCatalogue::Animation& animation : AssetCatalogue::animations()) {
        if (animation.loaded != GetParam()) {
            continue;
        }
        std::string missing, empty, jumps;
        std::string firstName;
        Size firstSize;
        for (const std::string& name : animation.frames()) {
            if (!cache->hasSpriteFrame(name)) {
                missing += " \"" + name + "\"";
                continue;
            }
            SpriteFrame* frame = cache->getSpriteFrameByName(name);
            if (!frame->getTexture() || frame->getRect().size.width <= 0 ||
                frame->getRect().size.height <= 0) {
                empty += " \"" + name + "\"";
            }
            if (firstName.empty()) {
                firstName = name;
                firstSize = frame->getOriginalSize();
            } else if (!(frame->getOriginalSize() == firstSize)) {
                jumps += "\n  \"" + name + "\" is " + sizeText(frame->getOriginalSize());
            }
        }
        EXPECT_TRUE(missing.empty()) << animation.name << ": frames not found after adding "
                                     << listed(sheets) << ":" << missing << failed;
        EXPECT_TRUE(empty.empty()) << animation.name << ": frames without pixels:" << empty;
        EXPECT_TRUE(jumps.empty()) << animation.name << ": source sizes differ from \"" << firstName
                                   << "\" (" << sizeText(firstSize) << "):" << jumps;
    }
}

INSTANTIATE_TEST_SUITE_P(Game, SpriteFrames,
                         ::testing::Values(AssetCatalogue::SheetsLoaded::LOGO,
                                           AssetCatalogue::SheetsLoaded::LOGO_AND_COIN,
                                           AssetCatalogue::SheetsLoaded::ALL),
                         [](const ::testing::TestParamInfo<AssetCatalogue::SheetsLoaded>& param) {
                             switch (param.param) {
                             case AssetCatalogue::SheetsLoaded::LOGO:
                                 return std::string("SplashLogo");
                             case AssetCatalogue::SheetsLoaded::LOGO_AND_COIN:
                                 return std::string("Coin");
                             case AssetCatalogue::SheetsLoaded::ALL:
                                 break;
                             }
                             return std::string("Rider");
                         });

// A name two sheets define is drawn from whichever the game happened to load last.
TEST_F(AnimationFrames, ComeFromOneSheetEach) {
    std::map<std::string, std::vector<std::string>> sheetsOf;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (const std::string& sheet : AssetCatalogue::sheets()) {
        cache->removeSpriteFrames();
        if (!cache->addSpriteFramesWithFile(sheet)) {
            continue; // reported by the sheet's own test
        }
        for (const AssetCatalogue::Animation& animation : AssetCatalogue::animations()) {
            for (const std::string& name : animation.frames()) {
                if (cache->hasSpriteFrame(name)) {
                    sheetsOf[name].push_back(sheet);
                }
            }
        }
    }
    std::string twice;
    for (const auto& [name, sheets] : sheetsOf) {
        if (sheets.size() > 1) {
            twice += "\n  \"" + name + "\" in " + listed(sheets);
        }
    }
    EXPECT_TRUE(twice.empty()) << "frames defined by more than one sheet:" << twice;
}
