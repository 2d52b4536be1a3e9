// Every frame range the code plays lies inside its layout's timeline and moves something on the
// screen; a layout the code plays to its duration has one.
#include "AssetTest.h"

#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Each a layout's name: its ranges share one load.
class FrameRanges : public AssetTest, public ::testing::WithParamInterface<std::string> {};

// What a track can change, for every node of the tree.
std::vector<float> snapshot(Node* root) {
    std::vector<float> values;
    AssetTest::walk(root, [&values](Node* node) {
        values.insert(
            values.end(),
            {node->getPositionX(), node->getPositionY(), node->getScaleX(), node->getScaleY(),
             node->getRotation(), static_cast<float>(node->getOpacity()),
             node->isVisible() ? 1.0f : 0.0f, static_cast<float>(node->getColor().r),
             static_cast<float>(node->getColor().g), static_cast<float>(node->getColor().b)});
    });
    return values;
}

} // namespace

TEST_P(FrameRanges, LieInsideTheTimelineAndMoveSomething) {
    const std::string& layout = GetParam();
    addSheets(AssetCatalogue::sheetsLoadedFor(layout));
    Scene* scene = runningScene(); // before the loads: starting it drains the autorelease pool
    size_t mark = logMark();
    Node* root = LayoutLoader::createNode(layout);
    ASSERT_NE(root, nullptr) << layout << ": the layout did not load:" << errorsSince(mark);
    ActionTimeline* timeline = LayoutLoader::createTimeline(layout);
    ASSERT_NE(timeline, nullptr) << layout << ": no timeline:" << errorsSince(mark);
    scene->addChild(root);
    mark = logMark(); // what the file names is the load tests' business
    root->runAction(timeline);
    int duration = timeline->getDuration();

    for (const AssetCatalogue::FrameRange& range : AssetCatalogue::frameRanges()) {
        if (range.layout != layout) {
            continue;
        }
        bool toDuration = range.end == AssetCatalogue::kToDuration;
        std::string what = layout + ": frames " + std::to_string(range.start) + "-" +
                           (toDuration ? "duration" : std::to_string(range.end)) + " (" +
                           range.what + ")";
        int end = toDuration ? duration : range.end;
        if (toDuration && duration <= 0) {
            ADD_FAILURE() << what << ": the code plays it to its duration, which is 0";
            continue;
        }
        if (end > duration) {
            ADD_FAILURE() << what << ": the timeline ends at frame " << duration;
            continue;
        }
        timeline->gotoFrameAndPause(range.start);
        std::vector<float> first = snapshot(root);
        bool moved = false;
        for (int frame = range.start + 1; frame <= end && !moved; ++frame) {
            timeline->gotoFrameAndPause(frame);
            moved = snapshot(root) != first;
        }
        EXPECT_TRUE(moved) << what << ": no track changes anything in these frames";
    }
    EXPECT_TRUE(linesSince(mark).empty())
        << layout << ": the timeline complained:" << linesSince(mark);
}

INSTANTIATE_TEST_SUITE_P(Game, FrameRanges,
                         ::testing::ValuesIn(AssetTest::layoutsIn(AssetCatalogue::frameRanges())),
                         AssetTest::layoutParamName);
