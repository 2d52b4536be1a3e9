// The widget tests' fixture: a running scene, solid pictures written into the data directory
// (found through the file search beside the ui fixtures), a touch-phase recorder and a look at
// the quads a frame would draw.
#pragma once

#include "engine/assets/FileUtils.h"
#include "engine/events/InputEvent.h"
#include "engine/render/Image.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "support/HeadlessTest.h"

#include <filesystem>
#include <string>
#include <vector>

class UiTest : public HeadlessTest {
protected:
    using Phase = engine::ui::Widget::TouchEventType;

    void SetUp() override {
        HeadlessTest::SetUp();
        useRenderer();
        engine::FileUtils::getInstance()->setSearchPaths(
            {dataDir(), std::string(VV_SOURCE_DIR) + "/tests/engine/fixtures/ui"});
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        stepFrames(1);
    }

    // Called before anything loads a picture: a pixel test puts its renderer in here.
    virtual void useRenderer() {}

    // A solid RGBA picture of w x h pixels, found by name through the file search.
    std::string writePicture(const std::string& name, int w, int h, uint32_t rgba) {
        std::vector<uint8_t> pixels;
        pixels.reserve(static_cast<size_t>(w) * h * 4);
        for (int i = 0; i < w * h; ++i) {
            pixels.insert(pixels.end(), {uint8_t(rgba >> 24), uint8_t(rgba >> 16),
                                         uint8_t(rgba >> 8), uint8_t(rgba)});
        }
        engine::Image image;
        image.assign(w, h, std::move(pixels));
        std::string error;
        EXPECT_TRUE(image.savePNG(dataDir() + "/" + name, error)) << error;
        return name;
    }

    void touchCancel(const engine::Vec2& location, int id = 0) {
        engine::InputEvent event;
        event.type = engine::InputEvent::Type::TOUCH_CANCEL;
        event.location = location;
        event.touchId = id;
        director()->queueInput(event);
    }

    // Records every phase a widget reports, with its highlight at that moment.
    struct Recorder {
        std::vector<Phase> phases;
        std::vector<bool> highlighted;
        int clicks = 0;
        void attach(engine::ui::Widget* widget) {
            widget->addTouchEventListener([this, widget](engine::Ref* sender, Phase phase) {
                EXPECT_EQ(sender, widget) << "the sender is the widget itself";
                phases.push_back(phase);
                highlighted.push_back(widget->isHighlighted());
            });
            widget->addClickEventListener([this](engine::Ref*) { ++clicks; });
        }
    };

    // The quads the running scene draws now, in drawing order.
    std::vector<engine::Quad> drawnQuads() {
        engine::RenderQueue queue;
        scene->visit(queue, engine::AffineTransform::kIdentity, 0);
        std::vector<engine::Quad> quads;
        for (size_t i = 0; i < queue.size(); ++i) {
            quads.push_back(queue.quadAt(i));
        }
        return quads;
    }
    // The picture file a quad samples ("" for a flat colour quad).
    static std::string pictureOf(const engine::Quad& quad) {
        if (!quad.texture) {
            return "";
        }
        return std::filesystem::path(quad.texture->getPath()).filename().string();
    }
    // Width and height of a quad's axis-aligned box.
    static engine::Size extentOf(const engine::Quad& quad) {
        const engine::Vec2& bl = quad.corners[0].position;
        const engine::Vec2& tr = quad.corners[3].position;
        return {tr.x - bl.x, tr.y - bl.y};
    }

    engine::Scene* scene = nullptr;
};
