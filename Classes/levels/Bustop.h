// A bus-stop pin on a district's map: a button named after its stop and tagged with the stop's
// index. Enabled pins can be pressed to start a run from that stop; every pin also holds its
// stop's best score in the stored settings, under the stop's name.
#pragma once

#include "engine/ui/Button.h"

#include <functional>

namespace engine {
class Action;
class Scene;
} // namespace engine

class Bustop : public engine::ui::Button {
public:
    // Called first when a pin is pressed, with the pin: the map shows "LOADING....".
    static std::function<void(Bustop*)> onOpenGame;
    // Makes the run scene that replaces the map 1.5 s after a press.
    static std::function<engine::Scene*()> runSceneFactory;

    static Bustop* create();
    ~Bustop() override;

    // Loads the pin pictures and leaves the pin disabled.
    bool init() override;

    // Enables or disables the pin and shows the matching picture.
    void enable(bool on);
    // An enabled pin bounces for ever (one bounce, however often it is asked).
    void animate();
    // Runs the action on the pin in place of any earlier bounce.
    void playBounce(engine::Action* action);

    // The stop's best score (0 when none is stored).
    int getScore() const;
    // Stores the score only when it beats the stored one.
    void setScore(int s);

protected:
    Bustop();

    // Touch-down on an enabled pin: starts a run from this stop.
    void onPressStateChangedToPressed() override;
};
