// The game's sound: one background music and any number of effects with ids, their volumes and
// pause states. Sounds are AAC files found through FileUtils, decoded once (at preload or first
// use) and kept in the device's format. One per process, on the main thread.
//
// The engine keeps the whole state itself, so the null device (muted, headless, tests, or no
// sound card) reports exactly what the sound card would play; snapshot() is how tests read it.
#pragma once

#include "engine/audio/AudioDevice.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioEngine {
public:
    // Effects sounding at once; a further one takes the voice of the oldest that does not loop.
    static constexpr int kEffectVoices = 16;

    struct EffectState {
        unsigned id = 0;
        std::string file;
        bool loop = false;
        float pitch = 1;
        float pan = 0;
        float gain = 1;
        bool paused = false; // by pauseEffect (pauseAll is allPaused)
    };
    struct State {
        std::string device;        // "mixer" or "null"; "" before the first use
        std::string musicFile;     // the music last asked for; "" when none
        bool musicPlaying = false; // sounding: started, not ended, not paused
        bool musicPaused = false;  // by pauseBackgroundMusic
        bool musicLoop = false;
        bool musicLoaded = false;             // its decoded sound is held
        std::vector<std::string> loadedMusic; // held decoded music (preloaded or played), sorted
        float musicVolume = 1;
        float effectsVolume = 1;
        bool allPaused = false;                 // between pauseAll and resumeAll
        std::vector<EffectState> effects;       // not yet ended or stopped (paused ones too), by id
        std::vector<std::string> loadedEffects; // held decoded effects, sorted
        unsigned long decodes = 0;              // files decoded since the engine (re)started
    };

    static AudioEngine* getInstance();

    // --- the device (all of these stop every sound and forget the decoded ones) --------------
    // Silent from now on, still keeping the state (--mute, tests).
    void useNullDevice();
    // The sound card where one opens, except when the clock is driven (headless) or SDL's audio
    // driver is "dummy"; decided at the next use. The default.
    void useDefaultDevice();
    // A device of the caller's making (tests).
    void useDevice(std::unique_ptr<AudioDevice> device);
    // Closes the device and returns to the first-use state: nothing loaded or playing, volumes
    // 1, problem files forgotten. The next call opens the device again. Ids are never reused.
    void end();

    // --- background music (voice 0, looped without a gap) -------------------------------------
    void preloadBackgroundMusic(const std::string& file);
    // The music already playing with the same loop flag keeps going; anything else starts the
    // file from its beginning.
    void playBackgroundMusic(const std::string& file, bool loop = true);
    // releaseData: drop the decoded sound as well (the next play decodes it again).
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying();
    // 0..1; applies to the music playing now too.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    // --- effects ---------------------------------------------------------------------------
    void preloadEffect(const std::string& file);
    // The new effect's id (never 0), or 0 when nothing plays (missing or broken file). pitch
    // 0.5..2 (2: an octave up), pan −1 (left) to 1 (right), gain 0..1; values outside are
    // clamped. A pitch other than 1 plays a resampled copy, made once per pitch.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0,
                        float gain = 1);
    // Ids that ended or are unknown are ignored.
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    bool isEffectPlaying(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    // Forgets the decoded sound (and its pitched copies); an effect playing it plays on.
    void unloadEffect(const std::string& file);
    // 0..1; applies to the effects playing now too (each at its gain times this).
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    // --- the application going to the background and back --------------------------------
    // Holds the music and every effect; resumeAll lets go of only what pauseAll held, so a music
    // paused on its own stays paused.
    void pauseAll();
    void resumeAll();

    State snapshot();

private:
    static constexpr int kMusicVoice = 0;
    enum class DeviceChoice { DEFAULT, SILENT, GIVEN };

    // What a snapshot shows of an effect, and the voice it sounds on.
    struct Effect : EffectState {
        int voice = 0;
    };
    struct Music {
        std::string file;
        std::string path; // of the decoded sound in music_, "" when it failed
        bool loop = false;
        bool paused = false;
        bool started = false;
    };
    struct Loaded {
        std::string file; // the name it was asked for
        std::shared_ptr<const PcmBuffer> sound;
    };

    friend class Engine; // the one instance
    AudioEngine() = default;
    AudioDevice& device();
    void openDevice();
    void closeDevice();
    // The decoded sound at the device's rate, from the caches or decoded now; null (with one
    // error line per file) when the file is missing or will not decode. path receives the file's
    // full path.
    std::shared_ptr<const PcmBuffer> load(const std::string& file, std::string& path);
    std::shared_ptr<const PcmBuffer> loadEffect(const std::string& file, float pitch);
    std::shared_ptr<const PcmBuffer> loadMusic(const std::string& file, std::string& path);
    // The live effect with the id, null when it ended (its record is dropped then).
    Effect* findEffect(unsigned id);
    void dropEndedEffects();
    int freeEffectVoice();
    void applyPause(int voice, bool paused);
    bool musicActive();

    std::unique_ptr<AudioDevice> device_;
    DeviceChoice choice_ = DeviceChoice::DEFAULT;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    bool allPaused_ = false;
    unsigned nextId_ = 1;
    unsigned long decodes_ = 0;

    Music music_;
    using EffectMap = std::map<unsigned, Effect>;
    // Drops a live effect's entry (its node kept for the next one); the entry after it.
    EffectMap::iterator forgetEffect(EffectMap::iterator it);
    static constexpr size_t kSpareEffects = 32;
    EffectMap effects_; // live ones, by id
    std::vector<EffectMap::node_type> spareEffects_;
    // Where the last effect asked for was found (its capacity reused by the next lookup).
    std::string lookupPath_;
    std::vector<unsigned> voiceOwner_;                     // effect id per voice, 0 for none
    std::unordered_map<std::string, Loaded> effectSounds_; // by full path (+ pitch for copies)
    std::unordered_map<std::string, Loaded> musicSounds_;  // by full path
    std::set<std::string> missing_;                        // names already reported
    std::set<std::string> broken_;                         // full paths already reported
};

} // namespace engine
