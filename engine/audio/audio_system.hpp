#pragma once
// The audio module over OpenAL Soft: overlapping one-shots from a fixed pool of voices, the sources of
// AudioSource components (music is a looping AudioSource), and the listener volume that scales all of it.
//
// Without a device (no sound card, SDL_AUDIODRIVER=dummy, ALSOFT_DRIVERS=null, or OpenAL failing to open)
// the module logs one warning and runs silent: clips still load, plays are still recorded and voices and
// sources still end after their clip's length, so game logic and its tests behave the same either way;
// deferred clips (music) are never synthesized then. With a device, a source playing a deferred clip
// counts as playing at once and is heard from the frame its synthesis (on a worker thread) is done.
// Tests can ask for OpenAL Soft's loopback device instead and render the mix to check what is heard.
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <AL/alc.h>

#include "engine/core/math.hpp"
#include "engine/core/module.hpp"


namespace engine {

class AudioClip;
class AudioSource;

enum class AudioBackend {
    Auto,      // the default output device; silent when there is none
    Loopback,  // no output: the mix is rendered on request with RenderSamples (tests and tools)
    Silent,    // no device at all, without the warning (tools that only need clips)
};

struct AudioSettings {
    AudioBackend backend = AudioBackend::Auto;
    int maxVoices = 32;    // simultaneous one-shots; when all are busy the oldest is cut and reused
    int playLogSize = 64;  // how many recent plays the record keeps
    // Simultaneous one-shots of one clip: an area hit on forty enemies plays its hit sound this many
    // times at once, the oldest copy giving way to the newest, and the other voices stay free.
    int maxVoicesPerClip = 4;
};

enum class PlayKind { OneShot, Source };

// One play as it reached OpenAL (volumes and pitch after clamping).
struct PlayRecord {
    std::string clip;
    float volume = 0.f;
    float pitch = 1.f;
    float listenerGain = 1.f;
    PlayKind kind = PlayKind::OneShot;
    uint64_t frame = 0;
};

class AudioSystem : public EngineModule {
public:
    explicit AudioSystem(AudioSettings settings = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    // The module of the current World, or null.
    static AudioSystem* Get();

    bool hasDevice() const { return context_ != nullptr; }
    bool isLoopback() const { return loopback_; }

    // ---- one-shots: each play takes a voice of its own, so plays of one clip overlap
    void PlayOneShot(const AudioClip& clip, float volume = 1.f, float pitch = 1.f);
    void StopAllOneShots();
    int playingOneShots() const;
    int playingOneShots(const AudioClip& clip) const;
    int maxVoices() const { return static_cast<int>(voices_.size()); }

    // ---- listener: the master volume; stored as given, applied clamped to 0..1 (NaN -> 0)
    void SetListenerVolume(float volume);
    float listenerVolume() const { return listenerVolume_; }
    float listenerGain() const { return listenerGain_; }
    // Where spatial sources are heard from (the game puts it at the camera).
    void SetListenerPosition(Vec3 position);

    // ---- the record of recent plays, oldest first
    std::vector<PlayRecord> RecentPlays() const;
    const PlayRecord* LastPlay() const;
    uint64_t playCount() const { return playCount_; }  // every play since start or the last clear
    void ClearPlayLog();

    // ---- loopback: renders `frames` mono float samples at 44100 Hz; false (and zeros) on other backends
    bool RenderSamples(float* out, int frames);

    static float ClampVolume(float v);
    static float ClampPitch(float p);

    // Audio is presented with the frame, after every step has set volumes and positions: finished voices
    // are recycled, sources take over their components' settings and positions.
    void Render() override;

    // Called by AudioClip's destructor: stops whatever plays the clip and frees its buffer.
    static void ReleaseClipBuffer(const AudioClip& clip);

private:
    friend class AudioSource;
    struct Voice {
        unsigned source = 0;
        const AudioClip* clip = nullptr;
        uint64_t serial = 0;
        double silentEnd = 0;
        bool busy = false;
    };

    bool OpenDevice(AudioBackend backend);
    void CloseDevice();
    bool Bind() const;  // makes this system's context current; false when silent
    // The clip's buffer on this device; 0 while a deferred clip is still being synthesized (asked for here).
    unsigned BufferFor(const AudioClip& clip);
    void RequestSynthesis(const AudioClip& clip);
    Voice& AcquireVoice(const AudioClip& clip);
    void StartVoice(const AudioClip& clip, float gain, float pitch, const Vec3* position);
    void Record(const AudioClip& clip, float gain, float pitch, PlayKind kind);
    double Now() const;
    static AudioSystem* LiveSystem(uint64_t device);

    // AudioSource support.
    void Register(AudioSource* s);
    void Unregister(AudioSource* s);
    void PlaySource(AudioSource& s);
    void StartSource(AudioSource& s, unsigned buffer);
    void StopSource(AudioSource& s);
    bool SourcePlaying(const AudioSource& s) const;
    void SyncSource(AudioSource& s);
    void ApplySourceSettings(AudioSource& s);
    void DeleteSource(AudioSource& s);

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool loopback_ = false;
    void* renderSamples_ = nullptr;  // alcRenderSamplesSOFT
    uint64_t deviceId_ = 0;          // 0 = silent; otherwise unique for the process
    std::vector<Voice> voices_;
    int maxVoicesPerClip_ = 4;
    uint64_t voiceSerial_ = 0;
    std::vector<AudioSource*> sources_;  // enabled AudioSource components
    float listenerVolume_ = 1.f;
    float listenerGain_ = 1.f;
    std::vector<PlayRecord> log_;  // ring of recent plays; names keep their capacity between plays
    size_t logNext_ = 0;
    size_t logCount_ = 0;
    uint64_t playCount_ = 0;
    bool warnedSourceLimit_ = false;
    // Workers synthesizing deferred clips this system is waiting to play; joined when it goes.
    std::vector<std::thread> synthesis_;
};

}  // namespace engine
