/*
 * Simulates playback by bookkeeping alone: play stamps a start time, pause and resume account for
 * the time held, and isActive compares elapsed time with the sound's length only when asked, so no
 * timer ends a voice.
 */
#include "engine/audio/NullAudioDevice.h"

#include "engine/base/Clock.h"

namespace engine {

NullAudioDevice::NullAudioDevice(int voices) : voices_(size_t(voices > 0 ? voices : 1)) {}

NullAudioDevice::Voice* NullAudioDevice::find(int voice) {
    return voice >= 0 && voice < voiceCount() ? &voices_[size_t(voice)] : nullptr;
}

bool NullAudioDevice::play(int voice, std::shared_ptr<const PcmBuffer> sound, bool loop,
                           float volume, float pan) {
    Voice* v = find(voice);
    // Refusing before the reset leaves whatever the voice was already playing untouched.
    if (!v || !sound || sound->empty()) {
        return false;
    }
    *v = Voice{};
    v->sound = std::move(sound);
    v->loop = loop;
    v->started = true;
    v->volume = volume;
    v->pan = pan;
    v->startedAt = Clock::monotonicSeconds();
    return true;
}

void NullAudioDevice::stop(int voice) {
    if (Voice* v = find(voice)) {
        *v = Voice{};
    }
}

void NullAudioDevice::pause(int voice) {
    Voice* v = find(voice);
    // A repeated pause must not move pausedAt, or time spent paused would count as played.
    if (v && v->started && !v->paused) {
        v->paused = true;
        v->pausedAt = Clock::monotonicSeconds();
    }
}

void NullAudioDevice::resume(int voice) {
    Voice* v = find(voice);
    if (v && v->paused) {
        v->paused = false;
        v->pausedTotal += Clock::monotonicSeconds() - v->pausedAt;
    }
}

void NullAudioDevice::setVolume(int voice, float volume) {
    if (Voice* v = find(voice)) {
        v->volume = volume;
    }
}

double NullAudioDevice::playedSeconds(int voice) const {
    if (voice < 0 || voice >= voiceCount() || !voices_[size_t(voice)].started) {
        return 0;
    }
    const Voice& v = voices_[size_t(voice)];
    double now = v.paused ? v.pausedAt : Clock::monotonicSeconds();
    // Started at 10 and paused from 12 to 15, a voice at 16 has played 16 - 10 - 3 = 3 seconds.
    return now - v.startedAt - v.pausedTotal;
}

bool NullAudioDevice::isActive(int voice) const {
    if (voice < 0 || voice >= voiceCount()) {
        return false;
    }
    const Voice& v = voices_[size_t(voice)];
    // Testing started first matters: a stopped voice holds no sound to ask for its length. A
    // paused voice's time is frozen, so it stays active if it had not ended.
    return v.started && (v.loop || playedSeconds(voice) < v.sound->seconds());
}

} // namespace engine
