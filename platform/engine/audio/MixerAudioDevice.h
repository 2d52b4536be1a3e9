// The sound card, through SDL2_mixer: 44100 Hz 16-bit stereo, one mixer channel per voice.
// Channel 0 is reserved for the music, which plays as a looping chunk so its loop has no gap.
// Sounds are handed over already in the device's format, so the mixer only mixes.
#pragma once

#include "engine/audio/AudioDevice.h"

#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class MixerAudioDevice : public AudioDevice {
public:
    static constexpr int kRequestedRate = 44100;

    // Opens the default output with the given number of voices; null with the reason when no
    // device opens. One at a time: SDL_mixer has a single output.
    static std::unique_ptr<MixerAudioDevice> open(int voices, std::string& error);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    const char* name() const override { return "mixer"; }
    int sampleRate() const override { return rate_; }
    int voiceCount() const override { return int(voices_.size()); }
    bool play(int voice, std::shared_ptr<const PcmBuffer> sound, bool loop, float volume,
              float pan) override;
    void stop(int voice) override;
    void pause(int voice) override;
    void resume(int voice) override;
    void setVolume(int voice, float volume) override;
    bool isActive(int voice) const override;

private:
    struct Voice {
        Mix_Chunk* chunk = nullptr; // wraps sound's samples without copying them
        std::shared_ptr<const PcmBuffer> sound;
    };
    MixerAudioDevice(int rate, int voices);
    bool valid(int voice) const { return voice >= 0 && voice < voiceCount(); }
    // Halts the channel and frees its chunk; the samples go with the last voice holding them.
    void release(int voice);

    int rate_;
    std::vector<Voice> voices_;
};

} // namespace engine
