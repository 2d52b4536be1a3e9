// The fixture of the level catalogue and bus-stop tests: the headless fixture with both
// singletons started afresh (as in a new process), pin pictures of a known size in front of the
// built art, and the pin's seams cleared, so no test depends on another or on the art.
#pragma once

#include "engine/assets/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/storage/StoredSettings.h"
#include "levels/Bustop.h"
#include "levels/BustopManager.h"
#include "levels/LevelManager.h"
#include "support/HeadlessTest.h"

#include <filesystem>
#include <string>
#include <vector>

class LevelsTest : public HeadlessTest {
public:
    static constexpr int kPinWidth = 60;
    static constexpr int kPinHeight = 90;

protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        const std::string pictures = dataDir() + "/pictures";
        std::filesystem::create_directories(pictures);
        for (const char* name : {"bus_stop_pin.png", "bus_stop_pin2.png"}) {
            engine::Image image;
            image.assign(kPinWidth, kPinHeight,
                         std::vector<uint8_t>(size_t{kPinWidth} * kPinHeight * 4, 200));
            std::string error;
            ASSERT_TRUE(image.savePNG(pictures + "/" + name, error)) << error;
        }
        auto* files = engine::FileUtils::getInstance();
        std::vector<std::string> paths = files->getSearchPaths();
        paths.insert(paths.begin(), pictures);
        files->setSearchPaths(paths);
        freshProcess();
    }

    void TearDown() override {
        freshProcess();
        HeadlessTest::TearDown();
    }

    // What a new process starts from: no catalogue, no pins, nothing hooked to a press.
    static void freshProcess() {
        BustopManager::resetForTests();
        LevelManager::resetForTests();
        Bustop::onOpenGame = nullptr;
        Bustop::runSceneFactory = nullptr;
    }

    static LevelManager* catalogue(LEVEL level) {
        LevelManager* manager = LevelManager::getInstance();
        manager->setLevel(level);
        return manager;
    }

    static void storeProgress(LEVEL level, int bustop) {
        engine::StoredSettings::getInstance()->setInt("LEVEL_" + std::to_string(level), bustop);
    }
};
