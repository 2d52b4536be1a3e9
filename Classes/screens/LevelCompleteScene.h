// The completion layer the run lays over itself at a bus stop or at a district's last stop: the
// unlock message, the stars, and the buttons that replay, go on to the map, open the main menu
// or the district's leaderboard (left out, the others closing up, where the platform has no
// leaderboard screen). The run fills its score labels through getTheScene().
#pragma once

#include "app/TabrelScene.h"

#include <functional>
#include <vector>

namespace engine {
class Scene;
namespace ui {
class Button;
}
} // namespace engine

class LevelCompleteScene : public TabrelScene {
public:
    static constexpr char kLayoutFile[] = "level completed.csb";
    // The play counter each completion adds one to.
    static constexpr char kGamesPlayedKey[] = "number_of_games_played";
    // Appended to a stop's name: the stored flag saying the stop was played.
    static constexpr char kPlayedSuffix[] = " Is Played!";
    // Timeline speed of the opening and the stars.
    static constexpr float kTimeSpeed = 0.7f;
    static constexpr float kFadeSeconds = 0.3f;

    // Makes the main menu the menu button pushes (tests put their own).
    static std::function<engine::Scene*()> mainMenuFactory;

    // Autoreleased; null when init fails. The run adds it over itself.
    static LevelCompleteScene* create();
    // A scene holding a new layer; without it when init fails.
    static engine::Scene* createScene();

    // The layout of the newest completion layer ("level completed.csb"), null when none lives.
    static engine::Node* getTheScene();
    // Set for a district's last stop: the next button goes to the next district's map.
    static void setFinished(bool finished);
    static bool getFinished();

    ~LevelCompleteScene() override;

    // Counts the game, loads the layout, wires the buttons, enables the next button as the
    // current stop's pin is, and stores the previous stop as played.
    bool init() override;

    // Writes the unlock message and plays the opening (frames 0-140).
    void playAnimation();
    // The stars' animation for one, two or three stars; the ones not won are hidden.
    void PlayStar1();
    void PlayStar2();
    void PlayStar3();

    // Each acts on the release only.
    void buttonCallbackReplay(engine::Ref* sender, TouchEventType type);
    void buttonCallbackMenu(engine::Ref* sender, TouchEventType type);
    void buttonCallbackLeaderboard(engine::Ref* sender, TouchEventType type);
    void buttonCallbackForward(engine::Ref* sender, TouchEventType type);

    // This layer's layout, null when it could not be loaded.
    engine::Node* getLayout() const { return layout_; }

protected:
    LevelCompleteScene() = default;

private:
    // Plays the stars' range (60 to endFrame) from frame 0 on a new timeline.
    void playStars(int endFrame);
    void hideLayoutChild(const char* name);
    // Hides one button of the row (those given that exist) and spreads the rest evenly over the
    // row's middle at its spacing, so the row shows no gap.
    static void leaveOutButton(engine::ui::Button* gone, std::vector<engine::ui::Button*> row);
    engine::ui::Button*
    wireButton(const char* name, void (LevelCompleteScene::*handler)(engine::Ref*, TouchEventType));

    engine::Node* layout_ = nullptr;
};
