// The shared part of the screen tests' fixtures, over the headless fixture or one built on it:
// the screen the running scene shows, taps in a node's middle, a plain screen to push the screen
// under test over, and stand-ins for the screens it opens, its factories put back afterwards.
#pragma once

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessTest.h"

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// A plain screen standing for one the screen under test opens; `what` says which.
class StandInScreen : public engine::Layer {
public:
    static engine::Scene* createScene(std::string what) {
        auto* layer = new StandInScreen();
        layer->init();
        layer->what = std::move(what);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::autoreleased(layer));
        return scene;
    }
    std::string what;
};

template <typename Base = HeadlessTest> class ScreenTest : public Base {
protected:
    void TearDown() override {
        restoreFactories();
        Base::TearDown();
    }

    // Sets one of the screens' scene factories until restoreFactories() or the end of the test.
    template <typename Factory>
    void replaceFactory(Factory& factory, std::type_identity_t<Factory> replacement) {
        restores_.push_back([&factory, original = factory] { factory = original; });
        factory = std::move(replacement);
    }
    // Makes the factory hand out a stand-in named `what`.
    void standIn(std::function<engine::Scene*()>& factory, const std::string& what) {
        replaceFactory(factory, [what] { return StandInScreen::createScene(what); });
    }

    // Puts back the factories the game ships with.
    void restoreFactories() {
        for (auto restore = restores_.rbegin(); restore != restores_.rend(); ++restore) {
            (*restore)();
        }
        restores_.clear();
    }

    // Runs a plain screen for a frame, then pushes a new Screen over it (entered on the next
    // frame). The screen is made after that frame, whose end drains the autorelease pool.
    template <typename Screen> void pushOverPlainScreen() {
        plainScene_ = engine::Scene::create();
        plainScene_->addChild(engine::Layer::create());
        this->director()->runWithScene(plainScene_);
        this->stepFrames(1);
        this->director()->pushScene(Screen::createScene());
    }
    // True once the plain screen runs alone again.
    bool backOnPlainScreen() const {
        return this->director()->getRunningScene() == plainScene_ &&
               this->director()->getSceneStackSize() == 1;
    }

    // The running scene's first layer as T; null when it is another class or during a
    // transition.
    template <typename T> T* runningScreen() const {
        engine::Scene* running = this->director()->getRunningScene();
        if (!running || running->getChildren().empty()) {
            return nullptr;
        }
        return dynamic_cast<T*>(running->getChildren().at(0));
    }
    // The name of the stand-in running; "" when none is.
    std::string runningStandIn() const {
        const StandInScreen* standIn = runningScreen<StandInScreen>();
        return standIn ? standIn->what : "";
    }

    // The middle of a node, as it is drawn now.
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }
    void tapNode(const engine::Node* node) { this->tap(centreOf(node)); }

    engine::Scene* plainScene_ = nullptr;

private:
    std::vector<std::function<void()>> restores_;
};
