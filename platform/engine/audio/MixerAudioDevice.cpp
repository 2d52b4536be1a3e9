#include "engine/audio/MixerAudioDevice.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace engine {

namespace {

std::atomic<bool> deviceOpen{false};

int mixerVolume(float volume) {
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * float(MIX_MAX_VOLUME)));
}

// Mix_SetPanning's gains, 255 full: the far side fades as the sound moves over.
void applyPan(int channel, float pan) {
    pan = std::clamp(pan, -1.0f, 1.0f);
    auto left = Uint8(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
    auto right = Uint8(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
    // 255, 255 unregisters the panning effect, so a centred sound costs nothing.
    Mix_SetPanning(channel, left, right);
}

} // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::open(int voices, std::string& error) {
    if (deviceOpen.exchange(true)) {
        error = "a sound device is already open";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio subsystem: ") + SDL_GetError();
        deviceOpen = false;
        return nullptr;
    }
    // Only the rate may differ from what we ask; SDL converts format and channels for us.
    if (Mix_OpenAudioDevice(kRequestedRate, AUDIO_S16SYS, 2, 1024, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        error = std::string("cannot open the sound device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceOpen = false;
        return nullptr;
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || channels != 2 ||
        rate <= 0) {
        error = "the sound device did not open as 16-bit stereo";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceOpen = false;
        return nullptr;
    }
    // Mix_Pause marks a channel paused with the tick count, so a pause in SDL's first
    // millisecond would be lost.
    while (SDL_GetTicks() == 0) {
        SDL_Delay(1);
    }
    voices = std::max(voices, 1);
    Mix_AllocateChannels(voices);
    // Effects are always played on a channel chosen by the engine; the reservation keeps any
    // other caller of Mix_PlayChannel(-1, ...) off the music.
    Mix_ReserveChannels(1);
    return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice(rate, voices));
}

MixerAudioDevice::MixerAudioDevice(int rate, int voices) : rate_(rate), voices_(size_t(voices)) {}

MixerAudioDevice::~MixerAudioDevice() {
    Mix_HaltChannel(-1);
    for (int voice = 0; voice < voiceCount(); ++voice) {
        release(voice);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

void MixerAudioDevice::release(int voice) {
    Voice& v = voices_[size_t(voice)];
    // Halting takes the mixer's lock, so the audio thread is done with the chunk afterwards.
    Mix_HaltChannel(voice);
    if (v.chunk) {
        Mix_FreeChunk(v.chunk);
        v.chunk = nullptr;
    }
    v.sound.reset();
}

bool MixerAudioDevice::play(int voice, std::shared_ptr<const PcmBuffer> sound, bool loop,
                            float volume, float pan) {
    if (!valid(voice) || !sound || sound->empty() || sound->channels() != 2 ||
        sound->byteSize() > std::numeric_limits<Uint32>::max()) {
        return false;
    }
    release(voice);
    Voice& v = voices_[size_t(voice)];
    // The mixer only reads the samples; the chunk does not own them (the voice's sound does).
    auto* bytes = reinterpret_cast<Uint8*>(const_cast<int16_t*>(sound->samples().data()));
    v.chunk = Mix_QuickLoad_RAW(bytes, Uint32(sound->byteSize()));
    if (!v.chunk) {
        ENGINE_ERROR("audio: the mixer refused a sound: %s", Mix_GetError());
        return false;
    }
    v.sound = std::move(sound);
    Mix_Volume(voice, mixerVolume(volume));
    applyPan(voice, pan);
    if (Mix_PlayChannel(voice, v.chunk, loop ? -1 : 0) < 0) {
        ENGINE_ERROR("audio: the mixer cannot play on channel %d: %s", voice, Mix_GetError());
        release(voice);
        return false;
    }
    return true;
}

void MixerAudioDevice::stop(int voice) {
    if (valid(voice)) {
        release(voice);
    }
}

void MixerAudioDevice::pause(int voice) {
    if (valid(voice)) {
        Mix_Pause(voice);
    }
}

void MixerAudioDevice::resume(int voice) {
    if (valid(voice)) {
        Mix_Resume(voice);
    }
}

void MixerAudioDevice::setVolume(int voice, float volume) {
    if (valid(voice)) {
        Mix_Volume(voice, mixerVolume(volume));
    }
}

bool MixerAudioDevice::isActive(int voice) const {
    return valid(voice) && voices_[size_t(voice)].chunk && Mix_Playing(voice) != 0;
}

} // namespace engine
