/*
 * Plays music and effects by name over a lazily opened device, keeping its own record of what
 * sounds where. A play request resolves the name to a path, takes the PCM from a cache or decodes
 * and converts it to the device's rate, then starts it on voice 0 for music or a free voice for an
 * effect. Effects live in a map by id, and voiceOwner_ ties each voice back to its id; the two
 * must change together. The device reports no endings, so the effect methods first sweep out those
 * that ran out. Pauses go through applyPause(), which combines a sound's own flag with the global
 * one.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/assets/FileUtils.h"
#include "engine/audio/AacDecoder.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// 1 + 16 = 17 voices: voice 0 for the music, 1 to 16 for the effects.
constexpr int kVoices = 1 + AudioEngine::kEffectVoices;
constexpr int kDeviceChannels = 2;

float clampOr(float value, float low, float high, float fallback) {
    // NaN needs its own test because std::clamp would hand it back unchanged.
    return std::isnan(value) ? fallback : std::clamp(value, low, high);
}

// Pitched copies are cached per hundredth, so a slowly varying pitch cannot fill memory.
long pitchKey(float pitch) {
    // 1.259 becomes 126 and 1.004 becomes 100. With playEffect()'s range of 0.5 to 2 the keys run
    // from 50 to 200.
    return std::lround(double(pitch) * 100.0);
}

} // namespace

// --- the device ------------------------------------------------------------------------------

AudioDevice& AudioEngine::device() {
    if (!device_) {
        openDevice();
    }
    return *device_;
}

void AudioEngine::openDevice() {
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    // The first matching reason wins, and any of them skips the sound card. The null test on
    // driver must precede strcmp, as the variable may be unset.
    const char* silentBecause = choice_ == DeviceChoice::SILENT ? "asked for silence"
                                : Clock::isDriven()             ? "driven clock (headless)"
                                : driver && std::strcmp(driver, "dummy") == 0
                                    ? "SDL_AUDIODRIVER=dummy"
                                    : nullptr;
    if (!silentBecause) {
        std::string error;
        device_ = MixerAudioDevice::open(kVoices, error);
        if (device_) {
            ENGINE_LOG("audio: sound device open at %d Hz", device_->sampleRate());
        } else {
            ENGINE_WARN("audio: %s; sounds are silent", error.c_str());
        }
    } else {
        ENGINE_LOG("audio: silent device: %s", silentBecause);
    }
    // Reached both when silence was chosen and when the card failed to open, so device() has
    // something to return either way.
    if (!device_) {
        device_ = std::make_unique<NullAudioDevice>(kVoices);
    }
    voiceOwner_.assign(size_t(device_->voiceCount()), 0);
}

// Decoded sounds go along with the device because they were converted to its sample rate and the
// next one may run at another. Volumes, the reported names and the id counter survive; end()
// resets the first two.
void AudioEngine::closeDevice() {
    effects_.clear();
    music_ = Music{};
    allPaused_ = false;
    effectSounds_.clear();
    musicSounds_.clear();
    voiceOwner_.clear();
    device_.reset(); // stops every voice
}

void AudioEngine::useNullDevice() {
    closeDevice();
    choice_ = DeviceChoice::SILENT;
}

void AudioEngine::useDefaultDevice() {
    closeDevice();
    choice_ = DeviceChoice::DEFAULT;
}

void AudioEngine::useDevice(std::unique_ptr<AudioDevice> device) {
    closeDevice();
    // Voice 0 belongs to the music, so with fewer than two voices freeEffectVoice() would find
    // neither a free voice nor an effect to displace.
    if (!device || device->voiceCount() < 2) {
        ENGINE_ERROR("audio: useDevice needs a device with a music voice and an effect voice; "
                     "using the default device");
        choice_ = DeviceChoice::DEFAULT;
        return;
    }
    choice_ = DeviceChoice::GIVEN;
    device_ = std::move(device);
    voiceOwner_.assign(size_t(device_->voiceCount()), 0);
}

void AudioEngine::end() {
    closeDevice();
    if (choice_ == DeviceChoice::GIVEN) {
        choice_ = DeviceChoice::DEFAULT; // a given device cannot be opened again
    }
    musicVolume_ = 1;
    effectsVolume_ = 1;
    decodes_ = 0;
    missing_.clear();
    broken_.clear();
}

// --- loading ---------------------------------------------------------------------------------

std::shared_ptr<const PcmBuffer> AudioEngine::load(const std::string& file, std::string& path) {
    // path is an output here: it ends up empty when the file is not found, and the callers use it
    // as the cache key.
    FileUtils::getInstance()->fullPathForFilename(file, path);
    if (path.empty()) {
        if (missing_.insert(file).second) {
            ENGINE_ERROR("audio: cannot find sound '%s'", file.c_str());
        }
        return nullptr;
    }
    // Both caches are searched, so a file preloaded as music and then played as an effect is
    // decoded once and shared. A plain path does not hit a pitched copy, whose key has a line
    // break and a number added.
    for (auto* cache : {&effectSounds_, &musicSounds_}) {
        auto found = cache->find(path);
        if (found != cache->end()) {
            return found->second.sound;
        }
    }
    // A file that failed is not tried again until end() clears the set; changing the device does
    // not clear it.
    if (broken_.count(path) != 0) {
        return nullptr;
    }
    bool ok = false;
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path, &ok);
    PcmBuffer decoded;
    PcmBuffer converted;
    std::string error;
    std::string warning;
    if (!ok) {
        error = "cannot read the file";
    } else if (AacDecoder::decode(bytes.data(), bytes.size(), decoded, error, warning)) {
        ++decodes_;
        // Asking for the rate opens the device if need be, so even a preload can open it.
        decoded.convert(device().sampleRate(), kDeviceChannels, 1.0f, converted, error);
    }
    // Reading, decoding and converting all report through error, so this one test covers the
    // three. A warning alone does not stop the sound.
    if (!error.empty()) {
        broken_.insert(path);
        ENGINE_ERROR("audio: cannot play sound '%s' (%s): %s", file.c_str(), path.c_str(),
                     error.c_str());
        return nullptr;
    }
    if (!warning.empty()) {
        ENGINE_WARN("audio: sound '%s' (%s) plays its first %.2f s only: %s", file.c_str(),
                    path.c_str(), decoded.seconds(), warning.c_str());
    }
    return std::make_shared<const PcmBuffer>(std::move(converted));
}

std::shared_ptr<const PcmBuffer> AudioEngine::loadEffect(const std::string& file, float pitch) {
    // A member rather than a local, so that repeated lookups reuse its capacity.
    std::string& path = lookupPath_;
    std::shared_ptr<const PcmBuffer> sound = load(file, path);
    if (!sound) {
        return nullptr;
    }
    // The entry is made once: its name is copied only then.
    if (effectSounds_.find(path) == effectSounds_.end()) {
        effectSounds_.emplace(path, Loaded{file, sound});
    }
    // Compared as a rounded key, so 1.004 also plays the original and makes no copy.
    if (pitchKey(pitch) == 100) {
        return sound;
    }
    // A pitch of 1.259 gives the path, a line break and 126. unloadEffect() relies on this form to
    // find the copies.
    std::string key = path + "\n" + std::to_string(pitchKey(pitch));
    auto found = effectSounds_.find(key);
    if (found != effectSounds_.end()) {
        return found->second.sound;
    }
    PcmBuffer pitched;
    std::string error;
    // Converts by the rounded pitch, not the exact one, so the copy is right for every request
    // that shares its key: 1.259 and 1.26 both play at 126 / 100.
    if (!sound->convert(sound->sampleRate(), kDeviceChannels, float(pitchKey(pitch)) / 100.0f,
                        pitched, error)) {
        // Rather the sound at its own pitch than none.
        ENGINE_WARN("audio: sound '%s' plays unpitched: %s", file.c_str(), error.c_str());
        return sound;
    }
    auto copy = std::make_shared<const PcmBuffer>(std::move(pitched));
    effectSounds_.emplace(key, Loaded{file, copy});
    return copy;
}

std::shared_ptr<const PcmBuffer> AudioEngine::loadMusic(const std::string& file,
                                                        std::string& path) {
    std::shared_ptr<const PcmBuffer> sound = load(file, path);
    if (sound) {
        musicSounds_.try_emplace(path, Loaded{file, sound});
    }
    return sound;
}

// --- background music ------------------------------------------------------------------------

bool AudioEngine::musicActive() {
    // Tests device_ directly instead of calling device(), so that asking about the music does not
    // open a device. started is false when the device refused the sound, and isActive() notices
    // music that ran to its end.
    return device_ && music_.started && device_->isActive(kMusicVoice);
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    std::string path;
    loadMusic(file, path);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    // Compares the name as given, not the resolved path. Music that is paused or has ended fails
    // the test and starts over.
    if (file == music_.file && loop == music_.loop && !music_.paused && musicActive()) {
        return;
    }
    std::string path;
    // Loaded before the old music stops, so a slow decode does not leave a gap of silence first.
    std::shared_ptr<const PcmBuffer> sound = loadMusic(file, path);
    device().stop(kMusicVoice);
    music_ = Music{};
    // The name is recorded even when loading failed, so snapshot() shows what was asked for; path
    // stays empty then and started false.
    music_.file = file;
    music_.loop = loop;
    if (!sound) {
        return;
    }
    music_.path = path;
    music_.started = device().play(kMusicVoice, sound, loop, musicVolume_, 0);
    // Music started between pauseAll() and resumeAll() is held at once, since applyPause() also
    // looks at allPaused_.
    applyPause(kMusicVoice, false);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    if (!device_) {
        return; // nothing was ever loaded
    }
    device_->stop(kMusicVoice);
    // file, path and loop stay, so a snapshot still names the music after it stopped.
    music_.started = false;
    music_.paused = false;
    if (releaseData && !music_.path.empty()) {
        musicSounds_.erase(music_.path);
    }
}

void AudioEngine::pauseBackgroundMusic() {
    if (musicActive() && !music_.paused) {
        music_.paused = true;
        applyPause(kMusicVoice, true);
    }
}

void AudioEngine::resumeBackgroundMusic() {
    if (musicActive() && music_.paused) {
        music_.paused = false;
        applyPause(kMusicVoice, false);
    }
}

bool AudioEngine::isBackgroundMusicPlaying() {
    return musicActive() && !music_.paused && !allPaused_;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampOr(volume, 0, 1, musicVolume_);
    if (musicActive()) {
        device().setVolume(kMusicVoice, musicVolume_);
    }
}

// --- effects ---------------------------------------------------------------------------------

void AudioEngine::dropEndedEffects() {
    if (!device_) {
        return; // no effect was ever played
    }
    for (auto it = effects_.begin(); it != effects_.end();) {
        const Effect& effect = it->second;
        // An effect lives while it owns its voice and the device still plays it. The owner is
        // cleared only if it is this effect, so a voice passed on to a newer one is left alone.
        if (voiceOwner_[size_t(effect.voice)] == effect.id && device_->isActive(effect.voice)) {
            ++it;
        } else {
            if (voiceOwner_[size_t(effect.voice)] == effect.id) {
                voiceOwner_[size_t(effect.voice)] = 0;
            }
            it = forgetEffect(it);
        }
    }
}

AudioEngine::EffectMap::iterator AudioEngine::forgetEffect(EffectMap::iterator it) {
    // The next position is taken first because extract() invalidates the iterator it is given.
    // voiceOwner_ is not touched here: callers free the voice themselves.
    auto next = std::next(it);
    EffectMap::node_type node = effects_.extract(it);
    // Kept for the next effect, so that a sound played allocates nothing once warm.
    if (spareEffects_.size() < kSpareEffects) {
        spareEffects_.push_back(std::move(node));
    }
    return next;
}

AudioEngine::Effect* AudioEngine::findEffect(unsigned id) {
    dropEndedEffects();
    // The pointer stays valid until the entry is dropped, since map nodes do not move; a later
    // sweep may drop it.
    auto found = effects_.find(id);
    return found == effects_.end() ? nullptr : &found->second;
}

int AudioEngine::freeEffectVoice() {
    dropEndedEffects();
    for (int voice = kMusicVoice + 1; voice < device().voiceCount(); ++voice) {
        if (voiceOwner_[size_t(voice)] == 0) {
            return voice;
        }
    }
    // Every voice is busy: the oldest effect that ends on its own gives way, else the oldest.
    auto victim = std::find_if(effects_.begin(), effects_.end(),
                               [](const auto& entry) { return !entry.second.loop; });
    if (victim == effects_.end()) {
        victim = effects_.begin();
    }
    int voice = victim->second.voice;
    ENGINE_DEBUG("audio: effect %u ('%s') gives its voice to a newer one", victim->first,
                 victim->second.file.c_str());
    device().stop(voice);
    voiceOwner_[size_t(voice)] = 0;
    forgetEffect(victim);
    return voice;
}

void AudioEngine::preloadEffect(const std::string& file) {
    loadEffect(file, 1);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                 float gain) {
    pitch = clampOr(pitch, 0.5f, 2.0f, 1.0f);
    pan = clampOr(pan, -1.0f, 1.0f, 0.0f);
    gain = clampOr(gain, 0.0f, 1.0f, 1.0f);
    std::shared_ptr<const PcmBuffer> sound = loadEffect(file, pitch);
    // Nothing has been displaced yet: a missing or broken file costs no other effect its voice.
    if (!sound) {
        return 0;
    }
    int voice = freeEffectVoice();
    // The voice has no owner at this point, so if the device refuses, it simply stays free.
    if (!device().play(voice, sound, loop, effectsVolume_ * gain, pan)) {
        return 0;
    }
    unsigned id = nextId_++;
    // 0 is skipped when the counter wraps, because it means failure to callers and a free voice in
    // voiceOwner_.
    if (nextId_ == 0) {
        nextId_ = 1;
    }
    // Reserved once for 32 nodes, the most forgetEffect() keeps, so handing nodes back later does
    // not grow the vector.
    if (spareEffects_.capacity() == 0) {
        spareEffects_.reserve(kSpareEffects);
    }
    if (spareEffects_.empty()) {
        effects_[id] = Effect{{id, file, loop, pitch, pan, gain, false}, voice};
    } else {
        EffectMap::node_type node = std::move(spareEffects_.back());
        spareEffects_.pop_back();
        // A reused node still holds the ended effect's values, so each field must be set here; a
        // field added to Effect or EffectState needs a line too. file.assign() can reuse the old
        // string's capacity.
        node.key() = id;
        Effect& effect = node.mapped();
        effect.id = id;
        effect.file.assign(file);
        effect.loop = loop;
        effect.pitch = pitch;
        effect.pan = pan;
        effect.gain = gain;
        effect.paused = false;
        effect.voice = voice;
        effects_.insert(std::move(node));
    }
    voiceOwner_[size_t(voice)] = id;
    // The voice starts sounding in play(); this holds it again straight away if everything is
    // paused.
    applyPause(voice, false);
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    if (Effect* effect = findEffect(id)) {
        device().stop(effect->voice);
        voiceOwner_[size_t(effect->voice)] = 0;
        forgetEffect(effects_.find(id));
    }
}

void AudioEngine::pauseEffect(unsigned id) {
    Effect* effect = findEffect(id);
    if (effect && !effect->paused) {
        effect->paused = true;
        applyPause(effect->voice, true);
    }
}

void AudioEngine::resumeEffect(unsigned id) {
    Effect* effect = findEffect(id);
    if (effect && effect->paused) {
        // During pauseAll() this only clears the effect's own flag: applyPause() keeps the voice
        // held, and resumeAll() lets it go.
        effect->paused = false;
        applyPause(effect->voice, false);
    }
}

bool AudioEngine::isEffectPlaying(unsigned id) {
    Effect* effect = findEffect(id);
    return effect && !effect->paused && !allPaused_;
}

void AudioEngine::stopAllEffects() {
    dropEndedEffects();
    for (const auto& [id, effect] : effects_) {
        device().stop(effect.voice);
        voiceOwner_[size_t(effect.voice)] = 0;
    }
    effects_.clear();
}

void AudioEngine::pauseAllEffects() {
    dropEndedEffects();
    for (auto& [id, effect] : effects_) {
        if (!effect.paused) {
            effect.paused = true;
            applyPause(effect.voice, true);
        }
    }
}

void AudioEngine::resumeAllEffects() {
    dropEndedEffects();
    for (auto& [id, effect] : effects_) {
        if (effect.paused) {
            effect.paused = false;
            applyPause(effect.voice, false);
        }
    }
}

void AudioEngine::unloadEffect(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        return;
    }
    for (auto it = effectSounds_.begin(); it != effectSounds_.end();) {
        // rfind with position 0 tests for a prefix. The line break in it keeps a longer file name
        // that merely begins with this path from matching.
        bool ofFile = it->first == path || it->first.rfind(path + "\n", 0) == 0;
        it = ofFile ? effectSounds_.erase(it) : std::next(it);
    }
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampOr(volume, 0, 1, effectsVolume_);
    dropEndedEffects();
    for (const auto& [id, effect] : effects_) {
        // The same product playEffect() uses: a gain of 0.5 under an effects volume of 0.4 sounds
        // at 0.2.
        device().setVolume(effect.voice, effectsVolume_ * effect.gain);
    }
}

// --- background and foreground ---------------------------------------------------------------

void AudioEngine::applyPause(int voice, bool paused) {
    // A voice sounds only when neither its own pause nor the global one applies, so callers must
    // update the flags before calling.
    if (paused || allPaused_) {
        device().pause(voice);
    } else {
        device().resume(voice);
    }
}

void AudioEngine::pauseAll() {
    if (allPaused_) {
        return;
    }
    // Set before the loop because applyPause() reads it; the sounds' own paused flags are left
    // alone, which is how resumeAll() can tell them apart.
    allPaused_ = true;
    dropEndedEffects();
    if (musicActive()) {
        applyPause(kMusicVoice, music_.paused);
    }
    for (const auto& [id, effect] : effects_) {
        applyPause(effect.voice, effect.paused);
    }
}

void AudioEngine::resumeAll() {
    if (!allPaused_) {
        return;
    }
    allPaused_ = false;
    dropEndedEffects();
    if (musicActive()) {
        // Passing the own flag pauses again what was paused separately: music with paused set
        // stays held, the rest resumes.
        applyPause(kMusicVoice, music_.paused);
    }
    for (const auto& [id, effect] : effects_) {
        applyPause(effect.voice, effect.paused);
    }
}

AudioEngine::State AudioEngine::snapshot() {
    State state;
    // Reads device_ without opening one, so taking a snapshot does not change the engine's choice
    // of device.
    state.device = device_ ? device_->name() : "";
    state.musicFile = music_.file;
    state.musicPlaying = isBackgroundMusicPlaying();
    state.musicPaused = music_.paused && musicActive();
    state.musicLoop = music_.loop;
    state.musicLoaded = !music_.path.empty() && musicSounds_.count(music_.path) != 0;
    for (const auto& [path, entry] : musicSounds_) {
        state.loadedMusic.push_back(entry.file);
    }
    std::sort(state.loadedMusic.begin(), state.loadedMusic.end());
    state.musicVolume = musicVolume_;
    state.effectsVolume = effectsVolume_;
    state.allPaused = allPaused_;
    dropEndedEffects();
    for (const auto& [id, effect] : effects_) {
        // The cast copies only the public part of the record and leaves the voice number out.
        state.effects.push_back(static_cast<const EffectState&>(effect));
    }
    // The set merges a sound with its pitched copies, which carry the same file name, and yields
    // the names sorted.
    std::set<std::string> loaded;
    for (const auto& [key, entry] : effectSounds_) {
        loaded.insert(entry.file);
    }
    state.loadedEffects.assign(loaded.begin(), loaded.end());
    state.decodes = decodes_;
    return state;
}

} // namespace engine
