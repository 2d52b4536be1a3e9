// Where the audio engine's voices sound: the sound card through SDL_mixer, or nowhere (the null
// device, which still keeps time as if it played). The engine decides what plays on which voice;
// a device only obeys. Voice 0 carries the music, the others the effects.
#pragma once

#include "engine/audio/PcmBuffer.h"

#include <memory>

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // "mixer" or "null", for the engine's state and the log.
    virtual const char* name() const = 0;
    // Frames per second of every sound handed to play(), which is always 16-bit stereo.
    virtual int sampleRate() const = 0;
    virtual int voiceCount() const = 0;

    // Starts the sound from its beginning on the voice, replacing whatever the voice played. The
    // voice holds the sound until it is replaced or stopped. volume 0..1; pan −1 (left) to 1
    // (right). False when the device refused.
    virtual bool play(int voice, std::shared_ptr<const PcmBuffer> sound, bool loop, float volume,
                      float pan) = 0;
    virtual void stop(int voice) = 0;
    virtual void pause(int voice) = 0;
    virtual void resume(int voice) = 0;
    virtual void setVolume(int voice, float volume) = 0;
    // Started, not stopped and not run to its end; a paused voice is still active.
    virtual bool isActive(int voice) const = 0;
};

} // namespace engine
