/*
 * Plays audio clips through OpenAL, and by the clock when there is no device, so callers see plays
 * start and end either way. A one-shot is clamped, recorded, given a voice from a fixed pool and
 * started; an AudioSource component keeps an OpenAL source of its own and passes through
 * PlaySource and SyncSource. Both get their samples from BufferFor, which uploads a clip once per
 * device and asks for synthesis if the clip is not ready. Render, run once a frame, frees finished
 * voices and brings the registered sources up to date. OpenAL calls act on the current context, so
 * entry points call Bind first and the helpers below them rely on that.
 */
#include "engine/audio/audio_system.hpp"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine {
namespace {

// Live systems with a device, so that clips and sources destroyed late free their OpenAL objects only
// while the device that made them still exists.
std::vector<AudioSystem*>& LiveSystems() {
    static std::vector<AudioSystem*> systems;
    return systems;
}
// Starts at 1 because 0 means no device. Ids are not reused, so an id kept by a clip or source
// from a closed device cannot match a later one, which a pointer could if the address came round
// again.
std::atomic<uint64_t> nextDeviceId{1};

bool EnvIs(const char* name, const char* value) {
    const char* v = std::getenv(name);
    return v && std::strcmp(v, value) == 0;
}

// Spatial sources are full level within this distance (world units, about half a screen) and fade beyond.
constexpr float kReferenceDistance = 8.f;

}  // namespace

AudioSystem::AudioSystem(AudioSettings settings) {
    // The minimum of one matters for all three settings: the ring takes indices modulo its size,
    // AcquireVoice begins at voices_[0], and a per-clip limit of 0 would make it pick the oldest
    // copy of a clip that has none.
    log_.resize(static_cast<size_t>(std::max(1, settings.playLogSize)));
    for (auto& r : log_) r.clip.reserve(48);
    voices_.resize(static_cast<size_t>(std::max(1, settings.maxVoices)));
    maxVoicesPerClip_ = std::max(1, settings.maxVoicesPerClip);
    if (settings.backend != AudioBackend::Silent && OpenDevice(settings.backend)) {
        // A voice OpenAL has no source for keeps source 0 and stays in the pool: it is not heard,
        // but is taken and ends by the clock as in silent mode.
        for (auto& v : voices_) {
            alGenSources(1, &v.source);
            if (alGetError() != AL_NO_ERROR) v.source = 0;
        }
        alListenerf(AL_GAIN, listenerGain_);
        // With the default rolloff, gain is reference / distance beyond the reference distance: at
        // a reference of 8, a source 16 units away plays at half level and one 32 away at a
        // quarter. Clamping keeps nearer sources from rising above full level.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    }
}

AudioSystem::~AudioSystem() {
    // Destroying a std::thread that is still joinable ends the process, so closing waits here for
    // any synthesis still running.
    for (std::thread& t : synthesis_) t.join();
    for (AudioSource* s : sources_) {
        // Components can outlive the system. Cutting the link and the slot here keeps them from
        // reaching back into a list that is gone.
        s->system_ = nullptr;
        s->slot_ = -1;
    }
    CloseDevice();
}

AudioSystem* AudioSystem::Get() { return CurrentModule<AudioSystem>(); }

// Every failing path leaves context_ null, which is the one thing hasDevice and Bind look at to
// tell silent mode.
bool AudioSystem::OpenDevice(AudioBackend backend) {
    if (backend == AudioBackend::Auto) {
        if (EnvIs("SDL_AUDIODRIVER", "dummy") || EnvIs("ALSOFT_DRIVERS", "null")) {
            log::Warning("audio: no audio device (the audio driver is set to a dummy); running silent");
            return false;
        }
        device_ = alcOpenDevice(nullptr);
        if (!device_) {
            log::Warning("audio: no audio device could be opened; running silent");
            return false;
        }
        context_ = alcCreateContext(device_, nullptr);
    } else {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            log::Warning("audio: OpenAL has no loopback device; running silent");
            return false;
        }
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        renderSamples_ = alcGetProcAddress(nullptr, "alcRenderSamplesSOFT");
        device_ = open ? open(nullptr) : nullptr;
        if (!device_ || !renderSamples_) {
            log::Warning("audio: the loopback device could not be opened; running silent");
            if (device_) alcCloseDevice(device_);
            device_ = nullptr;
            return false;
        }
        // Mono float at the clips' rate, no HRTF and no limiter, so rendered levels are the mix itself.
        const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                ALC_FREQUENCY, AudioClip::kSampleRate, ALC_HRTF_SOFT, ALC_FALSE,
                                ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
        context_ = alcCreateContext(device_, attrs);
        loopback_ = context_ != nullptr;
    }
    // Handles a context that was not created and one that could not be made current. The context
    // belongs to the device, so it goes first.
    if (!context_ || !alcMakeContextCurrent(context_)) {
        log::Warning("audio: OpenAL could not start on the audio device; running silent");
        if (context_) alcDestroyContext(context_);
        alcCloseDevice(device_);
        context_ = nullptr;
        device_ = nullptr;
        loopback_ = false;
        return false;
    }
    deviceId_ = nextDeviceId++;
    LiveSystems().push_back(this);
    return true;
}

void AudioSystem::CloseDevice() {
    if (!context_) return;
    auto& live = LiveSystems();
    // Leaving the list first means a clip destroyed later finds no system for its device id and
    // does not touch a buffer that went with the device.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    Bind();
    for (auto& v : voices_)
        if (v.source) alDeleteSources(1, &v.source);
    // A context must not be current when it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);  // frees the buffers and the sources of AudioSource components with it
    context_ = nullptr;
    device_ = nullptr;
    deviceId_ = 0;
}

bool AudioSystem::Bind() const {
    if (!context_) return false;
    // The current context is shared by the whole process, so with two systems alive a call without
    // this could change the other one's sources.
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
    return true;
}

AudioSystem* AudioSystem::LiveSystem(uint64_t device) {
    if (device == 0) return nullptr;
    for (AudioSystem* s : LiveSystems())
        if (s->deviceId_ == device) return s;
    return nullptr;
}

// NaN needs its own test: it fails both comparisons in std::clamp and would come out unchanged.
float AudioSystem::ClampVolume(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }
// OpenAL Soft takes pitches up to 10; past 4 a clip is a click and at 0 it never ends.
float AudioSystem::ClampPitch(float p) { return std::isnan(p) ? 1.f : std::clamp(p, 0.05f, 4.f); }

// Unscaled time, so silent plays last as long as heard ones when the game is slowed or paused.
double AudioSystem::Now() const { return World::Exists() ? World::Current().clock().unscaledTime : 0.0; }

unsigned AudioSystem::BufferFor(const AudioClip& clip) {
    // The device id is compared as well as the buffer, since a buffer name means nothing on
    // another device. A clip last played on an earlier device is uploaded again. The caller must
    // have bound the context.
    if (clip.buffer_ != 0 && clip.bufferDevice_ == deviceId_) return clip.buffer_;
    if (!clip.ready()) {
        RequestSynthesis(clip);
        return 0;
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // The size is in bytes: 1000 mono samples of 16 bits are 2000.
    alBufferData(buffer, AL_FORMAT_MONO16, clip.samples_.data(), static_cast<ALsizei>(clip.samples_.size() * 2),
                 AudioClip::kSampleRate);
    if (alGetError() != AL_NO_ERROR) {
        log::Error("audio: OpenAL refused the samples of \"" + clip.name() + "\"");
        if (buffer) alDeleteBuffers(1, &buffer);
        return 0;
    }
    clip.buffer_ = buffer;
    clip.bufferDevice_ = deviceId_;
    return buffer;
}

void AudioSystem::RequestSynthesis(const AudioClip& clip) {
    std::thread worker = clip.SynthesizeInBackground();
    // A thread that is not joinable means there is no work to wait for, so only real workers are
    // kept.
    if (worker.joinable()) synthesis_.push_back(std::move(worker));
}

void AudioSystem::ReleaseClipBuffer(const AudioClip& clip) {
    AudioSystem* s = LiveSystem(clip.bufferDevice_);
    if (!s) return;
    s->Bind();
    // OpenAL refuses to delete a buffer that is attached to a source, so each voice and component
    // source using it is stopped and detached before the delete below.
    for (auto& v : s->voices_)
        if (v.clip == &clip) {
            alSourceStop(v.source);
            alSourcei(v.source, AL_BUFFER, 0);
            v.busy = false;
            v.clip = nullptr;
        }
    // Sources hold their clip, so only a source that played this clip before being given another is left.
    for (AudioSource* src : s->sources_)
        if (src->alSource_) {
            ALint attached = 0;
            alGetSourcei(src->alSource_, AL_BUFFER, &attached);
            if (static_cast<unsigned>(attached) == clip.buffer_) s->StopSource(*src);
        }
    ALuint b = clip.buffer_;
    alDeleteBuffers(1, &b);
    // Clears the error flag, so a failure here is not taken for one by the next call that checks
    // it, such as the upload in BufferFor.
    alGetError();
    clip.buffer_ = 0;
    clip.bufferDevice_ = 0;
}

// ---- one-shots

AudioSystem::Voice& AudioSystem::AcquireVoice(const AudioClip& clip) {
    // May point at a free voice at first, which does no harm: it is used only when no voice is
    // free, and then every voice has been compared. Serials rise with each play, so the lowest is
    // the oldest. With a limit of 4 and copies of the clip at serials 3, 5, 8 and 9, the next play
    // takes the voice with serial 3 even if others are free.
    Voice* oldest = &voices_[0];
    Voice* free = nullptr;
    Voice* oldestOfClip = nullptr;
    int ofClip = 0;
    for (auto& v : voices_) {
        if (!v.busy) {
            if (!free) free = &v;
            continue;
        }
        if (v.serial < oldest->serial) oldest = &v;
        if (v.clip == &clip) {
            ++ofClip;
            if (!oldestOfClip || v.serial < oldestOfClip->serial) oldestOfClip = &v;
        }
    }
    // The clip holds its share already: its oldest copy gives way. Otherwise a free voice, and when
    // every voice is busy, the one that has played longest (it is the least missed).
    Voice* taken = ofClip >= maxVoicesPerClip_ ? oldestOfClip : free ? free : oldest;
    if (taken->busy) {
        if (Bind() && taken->source) alSourceStop(taken->source);
        taken->busy = false;
    }
    return *taken;
}

void AudioSystem::StartVoice(const AudioClip& clip, float gain, float pitch, const Vec3* position) {
    Voice& v = AcquireVoice(clip);
    v.busy = true;
    v.serial = ++voiceSerial_;
    v.clip = &clip;
    // Pitch changes the length: a 2 s clip at pitch 0.5 lasts 4 s. The division relies on the
    // caller having clamped pitch, which keeps it at 0.05 or more.
    v.silentEnd = Now() + clip.length() / pitch;
    // Returns before BufferFor, so silent mode does not start synthesis. The voice stays busy
    // until silentEnd.
    if (!Bind() || !v.source) return;
    const ALuint buffer = BufferFor(clip);
    if (!buffer) {
        // Refused by OpenAL, or a deferred clip still being made: a one-shot does not wait for it.
        v.busy = false;
        return;
    }
    // OpenAL rejects a new buffer on a source that is playing, so the stop comes first.
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(v.source, AL_GAIN, gain);
    alSourcef(v.source, AL_PITCH, pitch);
    alSourcei(v.source, AL_LOOPING, AL_FALSE);
    if (position) {
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(v.source, AL_POSITION, position->x, position->y, position->z);
        alSourcef(v.source, AL_REFERENCE_DISTANCE, kReferenceDistance);
    } else {
        // Relative to the listener and at its origin, the sound keeps its level wherever the
        // listener moves. It must be set each time because the voice may last have played a
        // positioned sound.
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(v.source, AL_POSITION, 0.f, 0.f, 0.f);
    }
    alSourcePlay(v.source);
}

void AudioSystem::PlayOneShot(const AudioClip& clip, float volume, float pitch) {
    const float gain = ClampVolume(volume), p = ClampPitch(pitch);
    // Recorded before a voice is sought, so a play that ends up unheard is still in the log.
    Record(clip, gain, p, PlayKind::OneShot);
    StartVoice(clip, gain, p, nullptr);
}

void AudioSystem::StopAllOneShots() {
    const bool bound = Bind();
    for (auto& v : voices_) {
        if (bound && v.source) alSourceStop(v.source);
        v.busy = false;
    }
}

int AudioSystem::playingOneShots() const {
    int n = 0;
    // Counts flags that Render clears, so a sound that has just ended still counts until the next
    // Render.
    for (const auto& v : voices_) n += v.busy ? 1 : 0;
    return n;
}

int AudioSystem::playingOneShots(const AudioClip& clip) const {
    int n = 0;
    for (const auto& v : voices_) n += v.busy && v.clip == &clip ? 1 : 0;
    return n;
}

// ---- listener

void AudioSystem::SetListenerVolume(float volume) {
    listenerVolume_ = volume;
    listenerGain_ = ClampVolume(volume);
    if (Bind()) alListenerf(AL_GAIN, listenerGain_);
}

void AudioSystem::SetListenerPosition(Vec3 p) {
    if (Bind()) alListener3f(AL_POSITION, p.x, p.y, p.z);
}

// ---- record

void AudioSystem::Record(const AudioClip& clip, float gain, float pitch, PlayKind kind) {
    PlayRecord& r = log_[logNext_];
    r.clip.assign(clip.name());  // within the reserved capacity for every shipped name: no allocation
    r.volume = gain;
    r.pitch = pitch;
    r.listenerGain = listenerGain_;
    r.kind = kind;
    r.frame = World::Exists() ? World::Current().frame() : 0;
    // Once the ring is full the next slot is the oldest record, which the next play overwrites.
    logNext_ = (logNext_ + 1) % log_.size();
    logCount_ = std::min(logCount_ + 1, log_.size());
    ++playCount_;
}

std::vector<PlayRecord> AudioSystem::RecentPlays() const {
    std::vector<PlayRecord> out;
    out.reserve(logCount_);
    // The size is added first because the unsigned subtraction could otherwise go below zero. In a
    // ring of 64 with logNext_ at 2 and 5 records, the oldest is at (2 + 64 - 5) % 64 = 61.
    const size_t first = (logNext_ + log_.size() - logCount_) % log_.size();
    for (size_t i = 0; i < logCount_; ++i) out.push_back(log_[(first + i) % log_.size()]);
    return out;
}

const PlayRecord* AudioSystem::LastPlay() const {
    // Points into the ring, so later plays will in time overwrite what it shows. Copy the record
    // to keep it.
    return logCount_ ? &log_[(logNext_ + log_.size() - 1) % log_.size()] : nullptr;
}

void AudioSystem::ClearPlayLog() {
    // logNext_ can stay where it is, since readers work back from it by logCount_.
    logCount_ = 0;
    playCount_ = 0;
}

// ---- loopback

bool AudioSystem::RenderSamples(float* out, int frames) {
    if (!loopback_ || !Bind()) {
        std::fill(out, out + std::max(0, frames), 0.f);
        return false;
    }
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_)(device_, out, frames);
    return true;
}

// ---- frame

void AudioSystem::Render() {
    const bool bound = Bind();
    const double now = Now();
    for (auto& v : voices_) {
        if (!v.busy) continue;
        bool done;
        if (bound && v.source) {
            ALint state = AL_STOPPED;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            done = state != AL_PLAYING;
        } else {
            done = now >= v.silentEnd;
        }
        if (done) {
            v.busy = false;
            v.clip = nullptr;
        }
    }
    for (AudioSource* s : sources_) SyncSource(*s);
}

// ---- AudioSource support

void AudioSystem::Register(AudioSource* s) {
    if (s->slot_ >= 0) return;
    s->slot_ = static_cast<int>(sources_.size());
    sources_.push_back(s);
}

void AudioSystem::Unregister(AudioSource* s) {
    if (s->slot_ < 0) return;
    // The last source fills the gap, so removal takes constant time but does not keep the order.
    // Removing slot 1 of 5 moves the source in slot 4 to slot 1. s->slot_ is cleared last so that
    // it also ends at -1 when s is itself the last source.
    AudioSource* last = sources_.back();
    sources_[static_cast<size_t>(s->slot_)] = last;
    last->slot_ = s->slot_;
    sources_.pop_back();
    s->slot_ = -1;
}

void AudioSystem::PlaySource(AudioSource& s) {
    // The caller must have given the source a clip, which is used below without a test.
    const float gain = ClampVolume(s.volume), pitch = ClampPitch(s.pitch);
    Record(*s.clip, gain, pitch, PlayKind::Source);
    s.playing_ = true;
    // A loop has no end by the clock: infinity keeps it playing until it is stopped.
    s.silentEnd_ = s.loop ? std::numeric_limits<double>::infinity() : Now() + s.clip->length() / pitch;
    if (!Bind()) return;
    // The OpenAL source is made on the first play and kept for later ones. A name from another
    // device is dropped without being deleted, because here it could belong to a different source.
    if (!s.alSource_ || s.alDevice_ != deviceId_) {
        s.alSource_ = 0;
        alGenSources(1, &s.alSource_.value);
        if (alGetError() != AL_NO_ERROR) {
            // playing_ stays true, so the source still ends after its clip's length by the clock.
            // The warning is given once per system.
            s.alSource_ = 0;
            if (!warnedSourceLimit_) log::Warning("audio: OpenAL has no source left; some sounds are not heard");
            warnedSourceLimit_ = true;
            return;
        }
        s.alDevice_ = deviceId_;
    }
    alSourceStop(s.alSource_);
    const ALuint buffer = BufferFor(*s.clip);
    // A deferred clip still being made starts at the end of the frame it is ready (SyncSource).
    s.waiting_ = buffer == 0 && !s.clip->ready();
    if (s.waiting_) return;
    StartSource(s, buffer);
}

void AudioSystem::StartSource(AudioSource& s, unsigned buffer) {
    alSourcei(s.alSource_, AL_BUFFER, static_cast<ALint>(buffer));
    // Settings go in before the play call, so the first samples already have the right level,
    // pitch and position.
    ApplySourceSettings(s);
    alSourcePlay(s.alSource_);
}

void AudioSystem::StopSource(AudioSource& s) {
    s.playing_ = false;
    s.waiting_ = false;
    // The flags above are cleared even when there is nothing to stop in OpenAL, so silent sources
    // end too.
    if (!s.alSource_ || s.alDevice_ != deviceId_ || !Bind()) return;
    alSourceStop(s.alSource_);
    alSourcei(s.alSource_, AL_BUFFER, 0);  // a stopped source holds no clip, so clips can always be freed
}

bool AudioSystem::SourcePlaying(const AudioSource& s) const {
    if (!s.playing_) return false;
    // Must come before the state query: a source waiting for synthesis has not been started, and
    // OpenAL would report it as not playing.
    if (s.waiting_) return true;
    if (s.alSource_ && s.alDevice_ == deviceId_ && Bind()) {
        ALint state = AL_STOPPED;
        alGetSourcei(s.alSource_, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }
    return Now() < s.silentEnd_;
}

void AudioSystem::SyncSource(AudioSource& s) {
    if (!s.playing_) return;
    // Covers silent mode and sources OpenAL could not supply. Both end by the time set in
    // PlaySource.
    if (!s.alSource_ || s.alDevice_ != deviceId_ || !context_) {
        if (Now() >= s.silentEnd_) s.playing_ = false;
        return;
    }
    if (s.waiting_) {
        if (!s.clip || !s.clip->ready()) return;
        s.waiting_ = false;
        // The clip is ready, so 0 here means OpenAL refused its samples. Stopping the source keeps
        // it from counting as playing for ever.
        if (const unsigned buffer = BufferFor(*s.clip)) StartSource(s, buffer);
        else StopSource(s);
        return;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(s.alSource_, AL_SOURCE_STATE, &state);
    // The clip ran out. StopSource also detaches the buffer, so the clip can be freed.
    if (state == AL_STOPPED) {
        StopSource(s);
        return;
    }
    // Applied every frame, so changes to volume, pitch, loop or position are heard without playing
    // the source again.
    ApplySourceSettings(s);
}

void AudioSystem::ApplySourceSettings(AudioSource& s) {
    alSourcef(s.alSource_, AL_GAIN, ClampVolume(s.volume));
    alSourcef(s.alSource_, AL_PITCH, ClampPitch(s.pitch));
    alSourcei(s.alSource_, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    if (s.spatial && s.gameObject()) {
        const Vec3 p = s.transform().position();
        alSourcei(s.alSource_, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(s.alSource_, AL_POSITION, p.x, p.y, p.z);
        alSourcef(s.alSource_, AL_REFERENCE_DISTANCE, kReferenceDistance);
    } else {
        alSourcei(s.alSource_, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s.alSource_, AL_POSITION, 0.f, 0.f, 0.f);
    }
}

void AudioSystem::DeleteSource(AudioSource& s) {
    // Only a source made on this device is deleted. In other cases the name is just forgotten, and
    // clearing it lets a later PlaySource make a new one.
    if (s.alSource_ && s.alDevice_ == deviceId_ && Bind()) {
        alSourceStop(s.alSource_);
        alDeleteSources(1, &s.alSource_.value);
    }
    s.alSource_ = 0;
    s.alDevice_ = 0;
    s.playing_ = false;
    s.waiting_ = false;
}

}  // namespace engine
