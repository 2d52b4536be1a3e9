/*
 * Keeps a score on a bus stop: getInstance points the one shared object at a stop, and setScore
 * and getScore then use the stop bound last.
 */
#include "run/ScoreManager.h"

#include "engine/base/Log.h"

ScoreManager::~ScoreManager() = default;

ScoreManager* ScoreManager::getInstance(Bustop* stop) {
    // Never destroyed: the run and its results reach it until the program ends.
    static ScoreManager* instance = new ScoreManager();
    // Rebinds on each call, so passing null drops the current stop.
    instance->boundStop_ = stop;
    if (!stop) {
        engine::Log::write(engine::LogLevel::ERROR, "main",
                           "ScoreManager: no bus stop to keep the run's score on");
    }
    return instance;
}

void ScoreManager::setScore(int score) {
    engine::Log::write(engine::LogLevel::DEBUG, "main", "SCORE POINT:: %i", score);
    if (boundStop_ && boundStop_->getScore() < score) {
        boundStop_->setScore(score);
    }
}

int ScoreManager::getScore() const {
    return boundStop_ ? boundStop_->getScore() : 0;
}
