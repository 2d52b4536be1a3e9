// One spinning coin of the run's pool: the coin manager places it in a lane beyond the right
// screen edge, moves it with the road, reports it once as it first touches the screen
// ("COIN_IS_DISPLAYED", heard by the run layer) and lets the rider collect it once.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"

class VantuMan;

class Coin : public engine::Sprite {
public:
    static constexpr const char* kDisplayedEvent = "COIN_IS_DISPLAYED";
    static constexpr const char* kSheet = "coin.plist";
    static constexpr int kSpinTag = 200000;
    static constexpr int kSpinFrames = 6;
    static constexpr float kSpinDelay = 0.08f;

    // An autoreleased coin, or null (destroyed) when its first frame is missing.
    static Coin* create();

    ~Coin() override;
    // Loads the sheet, shows "coin/0000" at scale 2.5 and builds the spin. False without the
    // first frame.
    bool init() override;

    // Collects the coin: one coin's score through its parent run layer, then a hop and a fade
    // to opacity 1. The rider is not used.
    virtual void checkPickup(VantuMan* rider);
    // 0 = the bottom lane.
    virtual int getLane() const { return lane_; }
    virtual void setLane(int lane) { lane_ = lane; }
    // Collected in its current placement.
    virtual bool getPicked() const { return picked_; }
    virtual void setPicked(bool picked) { picked_ = picked; }
    // Reported as on screen in its current placement.
    virtual bool getDisplayed() const { return displayed_; }
    virtual void setDisplayed(bool displayed) { displayed_ = displayed; }

    // Moves left by dx points (the run's scroll speed per frame).
    void doUpdate(float dx);
    // Runs the looping spin under kSpinTag; a spin already running starts over.
    void playAnimation();
    void stopAnimation();
    // Marks the coin displayed; the event follows on the coin's next action step, one frame
    // later, with the coin as its user data. rect is the screen the manager tested against.
    void checkDisplayed(const engine::Rect& rect);
    void setInvisible() { setVisible(false); }

    // The looping spin, kept for the life of the coin.
    engine::ActionInterval* getSpinAction() const { return spinAction_.get(); }

protected:
    Coin() = default;

private:
    int lane_ = 0;
    bool picked_ = false;
    bool displayed_ = false;
    engine::RefPtr<engine::ActionInterval> spinAction_;
    engine::RefPtr<engine::Action> displayedAction_;
    engine::RefPtr<engine::Action> pickupAction_;
};
