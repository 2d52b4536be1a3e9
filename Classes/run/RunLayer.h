// What the run's parts (rider, obstacles, coins, grenades) need of the run layer, so each can be
// built and tested on its own; the run layer GamePlay implements it. Exactly one run layer is
// current at a time: the one whose init ran last (it clears itself when destroyed).
#pragma once

#include "engine/base/Rect.h"
#include "run/XTLayer.h"

class RunLayer : public XTLayer {
public:
    ~RunLayer() override;

    // The current run layer, or null between runs.
    static RunLayer* getCurrent();
    static void setCurrent(RunLayer* layer);

    // A thrown grenade joins the current run layer at z 100, and leaves it (its actions cleaned
    // up) when spent. Nothing happens without a current run layer.
    static void addGrenadeToScene(engine::Node* grenade);
    static void removeGrenadeFromScene(engine::Node* grenade);

    // (0, 0, screen width, screen height).
    virtual engine::Rect getGameBox() const = 0;
    // The district being ridden (0-3).
    virtual int getLevel() const = 0;
    // One coin collected: score, label, sound and coin balance.
    virtual void setScore() = 0;
    virtual int getMaxCoinsDisplayed() const = 0;
    virtual void setMaxCoinsDisplayed(int count) = 0;

protected:
    RunLayer() = default;

private:
    static RunLayer* current_;
};
