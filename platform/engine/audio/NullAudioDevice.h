// The silent device, used when muted, headless, in tests, or when no sound card opens. It plays
// nothing but keeps what each voice would play, and lets a sound that does not loop end after its
// length in engine::Clock time (driven in tests), so "is it still playing" stays truthful.
#pragma once

#include "engine/audio/AudioDevice.h"

#include <vector>

namespace engine {

class NullAudioDevice : public AudioDevice {
public:
    static constexpr int kSampleRate = 44100;

    // What a voice was last told.
    struct Voice {
        std::shared_ptr<const PcmBuffer> sound;
        bool loop = false;
        bool started = false; // false once stopped
        bool paused = false;
        float volume = 1;
        float pan = 0;
        double startedAt = 0;   // clock seconds
        double pausedAt = 0;    // clock seconds, while paused
        double pausedTotal = 0; // seconds spent paused before the current pause
    };

    explicit NullAudioDevice(int voices);

    const char* name() const override { return "null"; }
    int sampleRate() const override { return kSampleRate; }
    int voiceCount() const override { return int(voices_.size()); }
    bool play(int voice, std::shared_ptr<const PcmBuffer> sound, bool loop, float volume,
              float pan) override;
    void stop(int voice) override;
    void pause(int voice) override;
    void resume(int voice) override;
    void setVolume(int voice, float volume) override;
    bool isActive(int voice) const override;

    const Voice& voice(int index) const { return voices_.at(size_t(index)); }
    // Seconds of the voice's sound played so far (frozen while paused).
    double playedSeconds(int voice) const;

private:
    Voice* find(int voice);
    std::vector<Voice> voices_;
};

} // namespace engine
