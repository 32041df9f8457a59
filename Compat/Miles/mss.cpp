/*
 * Mixes PCM samples in software into SDL audio behind a C interface. The sample calls edit a
 * sample's fields under its driver's recursive lock. SDL's callback, or the caller of the manual
 * clock, enters Pull, which takes the same lock and has MixBlock make a new block when the last
 * one is used up. MixSample cuts the block into runs at the ends of passes and calls the
 * callbacks, and Accumulate adds the frames. A sample's format must be set before its data, which
 * has to stay in memory while it can play.
 */
#include "Compat/Miles/mss.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// A sample handle. Owned by its driver; every field is guarded by the driver's lock.
struct MilesSample {
    // Null means there is no lock to take, so the WithSample helpers leave such a sample alone.
    MilesDriver* driver = nullptr;
    bool released = false;  // given back while the mixer ran; freed after the block
    U32 status = SMP_DONE;
    S32 format = DIG_F_MONO_8;
    const uint8_t* data = nullptr;
    U32 bytes = 0;
    uint64_t frames = 0;   // whole frames in the data
    S32 rate = 22050;
    uint64_t pos = 0;      // play cursor in frames, 32.32 fixed point
    S32 loopCount = 1;
    S32 passesLeft = 1;    // passes still to play, counting the current one (loop count > 0)
    float left = 1.0f;
    float right = 1.0f;
    void* user[8] = {};
    AILSAMPLECB eob = nullptr;
    AILSAMPLECB eos = nullptr;
    AILSAMPLECB ent = nullptr;
};

// A digital driver: the mixer and its output device.
struct MilesDriver {
    // Recursive because the mixer holds it while it calls a sample's callbacks, and these may call
    // functions that lock it again on the same thread.
    std::recursive_mutex lock;
    SDL_AudioDeviceID device = 0;
    bool manualClock = false;
    S32 rate = 44100;
    // True only while MixBlock walks `samples` under the lock. Other threads are shut out then, so
    // a release that finds it set comes from a callback.
    bool mixing = false;
    std::vector<std::unique_ptr<MilesSample>> samples;  // in allocation order
    float mix[kMilesBlockFrames * 2];
    S16 block[kMilesBlockFrames * 2];
    // Starts as used up, so that the first request mixes a block before it copies one.
    U32 blockUsed = kMilesBlockFrames;  // frames of `block` already handed out
    uint64_t framesMixed = 0;
};

namespace {

thread_local std::string tLastError;

// No function here takes a driver's lock while it holds this one. A callback already holds its
// driver's lock, so the opposite order could deadlock with it.
std::mutex sLibraryMutex;  // the open drivers and the redistribution folder
std::vector<MilesDriver*> sDrivers;
std::string sRedistFolder;

std::atomic<S32> sSampleHandlesPreference{64};
std::atomic<S32> sManualClockPreference{0};

int ChannelsOf(S32 format) { return (format == DIG_F_STEREO_8 || format == DIG_F_STEREO_16) ? 2 : 1; }
int BytesPerChannelOf(S32 format) { return (format == DIG_F_MONO_16 || format == DIG_F_STEREO_16) ? 2 : 1; }
int FrameBytesOf(S32 format) { return ChannelsOf(format) * BytesPerChannelOf(format); }

// One whole frame of a 32.32 cursor: the upper half counts frames, the lower half is the fraction
// of a frame. Half a frame is 0x80000000.
constexpr uint64_t kOne = uint64_t(1) << 32;

// One channel value of frame `index`, on the 16-bit scale.
template <int Bits>
inline float Read(const uint8_t* frame, int channel)
{
    if constexpr (Bits == 16) {
        // Copied bytewise because the data may start at an odd address, where a direct 16-bit read
        // is undefined.
        int16_t value;
        std::memcpy(&value, frame + 2 * channel, 2);
        return static_cast<float>(value);
    } else {
        // 8-bit data is unsigned with its zero line at 128: 0 becomes -32768, 128 becomes 0 and
        // 255 becomes 32512.
        return static_cast<float>((static_cast<int>(frame[channel]) - 128) * 256);
    }
}

// Adds `count` output frames of the sample to `out`, advancing its cursor by `step` per frame.
// The caller makes sure the cursor stays inside the data for the whole run.
template <int Channels, int Bits>
void Accumulate(MilesSample& s, float* out, U32 count, uint64_t step)
{
    constexpr int frameBytes = Channels * Bits / 8;
    const float gl = s.left;
    const float gr = s.right;
    const uint8_t* data = s.data;
    uint64_t pos = s.pos;
    if (step == kOne && (pos & 0xFFFFFFFFu) == 0) {
        // Same rate as the output, on a whole frame: no interpolation.
        const uint8_t* frame = data + (pos >> 32) * frameBytes;
        for (U32 i = 0; i < count; ++i, frame += frameBytes) {
            const float l = Read<Bits>(frame, 0);
            const float r = Channels == 2 ? Read<Bits>(frame, 1) : l;
            out[2 * i] += l * gl;
            out[2 * i + 1] += r * gr;
        }
        s.pos = pos + uint64_t(count) * kOne;
        return;
    }
    // Needs at least one frame, or it would wrap around. MixSample calls in only with the cursor
    // before the end, which guarantees that.
    const uint64_t last = s.frames - 1;
    for (U32 i = 0; i < count; ++i, pos += step) {
        const uint64_t index = pos >> 32;
        const float t = static_cast<float>(pos & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
        const uint8_t* a = data + index * frameBytes;
        // The last frame has no successor, so it is paired with itself: its value is held until
        // the pass ends and nothing is read past the data.
        const uint8_t* b = data + std::min(index + 1, last) * frameBytes;
        const float al = Read<Bits>(a, 0);
        const float l = al + (Read<Bits>(b, 0) - al) * t;
        float r = l;
        if constexpr (Channels == 2) {
            const float ar = Read<Bits>(a, 1);
            r = ar + (Read<Bits>(b, 1) - ar) * t;
        }
        out[2 * i] += l * gl;
        out[2 * i + 1] += r * gr;
    }
    s.pos = pos;
}

void AccumulateAny(MilesSample& s, float* out, U32 count, uint64_t step)
{
    switch (s.format) {
    case DIG_F_MONO_8: Accumulate<1, 8>(s, out, count, step); break;
    case DIG_F_MONO_16: Accumulate<1, 16>(s, out, count, step); break;
    case DIG_F_STEREO_8: Accumulate<2, 8>(s, out, count, step); break;
    default: Accumulate<2, 16>(s, out, count, step); break;
    }
}

// The end of a pass: end-of-buffer, then either the next pass or the end of the sample.
void EndOfPass(MilesSample& s)
{
    const uint64_t end = s.frames << 32;
    if (s.eob != nullptr)
        s.eob(&s);
    if (s.status != SMP_PLAYING || s.pos < end)
        return;  // the callback stopped, ended or moved the sample
    // A loop count of 0 skips the decrement, so endless playback leaves the counter alone. With a
    // count of 3 the ends of the passes bring it to 2, 1 and 0, and the third one finishes the
    // sample.
    const bool again = s.frames != 0 && (s.loopCount == 0 || --s.passesLeft > 0);
    if (again) {
        // Keeps the overshoot, so a loop stays in time. At two data frames per output frame, 5
        // frames of data are read at 0, 2 and 4; the cursor then stands at 6 and the next pass
        // begins at frame 1.
        s.pos %= end;
        return;
    }
    // Stored before the callback, so that a callback which starts the sample again has its change
    // kept; MixSample then goes on filling the same block.
    s.status = SMP_DONE;
    s.pos = 0;
    if (s.eos != nullptr)
        s.eos(&s);
}

// Fills one block from one sample, in runs that stop at the end of the data or of the block.
// Status and `released` are tested again on every turn because a callback may stop, end or release
// the sample.
void MixSample(MilesDriver& d, MilesSample& s)
{
    if (s.ent != nullptr) {
        s.ent(&s);
        if (s.status != SMP_PLAYING)
            return;
    }
    U32 done = 0;
    while (s.status == SMP_PLAYING && !s.released) {
        // A pass that reaches the end of the data ends there, even on the block's last frame: the
        // position never rests at the end.
        const uint64_t end = s.frames << 32;
        if (s.pos >= end) {
            EndOfPass(s);
            continue;
        }
        if (done == U32(kMilesBlockFrames))
            break;
        // Worked out again for each run, since a callback may change the rate. 22050 Hz into 44100
        // Hz gives 0x80000000, half a data frame per output frame.
        const uint64_t step = (uint64_t(std::max(s.rate, 0)) << 32) / uint64_t(d.rate);
        // Output frames until the cursor reaches or passes the end, rounded up: 3 data frames left
        // at half a frame per step make 6, and 5 left at two frames per step make 3. With a rate
        // of 0 the cursor stands still and one value fills the rest of the block.
        const uint64_t toEnd = step == 0 ? UINT64_MAX : (end - s.pos + step - 1) / step;
        const U32 run = static_cast<U32>(std::min<uint64_t>(kMilesBlockFrames - done, toEnd));
        AccumulateAny(s, d.mix + 2 * done, run, step);
        done += run;
    }
}

// Sums are kept as floats and clipped once, after all samples are added: 30000 + 30000 - 40000
// comes out as 20000, while 30000 + 30000 alone is cut to 32767.
void MixBlock(MilesDriver& d)
{
    std::fill(std::begin(d.mix), std::end(d.mix), 0.0f);
    d.mixing = true;
    // Index loop: a callback may allocate handles (appended, mixed from the next block).
    const size_t count = d.samples.size();
    for (size_t i = 0; i < count; ++i) {
        // The reference survives a callback that grows the vector: the vector holds pointers, and
        // the samples themselves do not move.
        MilesSample& s = *d.samples[i];
        if (s.status == SMP_PLAYING && !s.released)
            MixSample(d, s);
    }
    d.mixing = false;
    // Samples released by callbacks are freed only here, when the loop no longer uses an index or
    // a reference into the list.
    d.samples.erase(std::remove_if(d.samples.begin(), d.samples.end(),
                                   [](const std::unique_ptr<MilesSample>& s) { return s->released; }),
                    d.samples.end());
    for (int i = 0; i < kMilesBlockFrames * 2; ++i) {
        const float v = std::nearbyint(d.mix[i]);
        d.block[i] = static_cast<S16>(std::clamp(v, -32768.0f, 32767.0f));
    }
    d.blockUsed = 0;
    d.framesMixed += kMilesBlockFrames;
}

// Hands out `frames` mixed frames, mixing blocks as they are needed.
void Pull(MilesDriver& d, U32 frames, S16* out)
{
    std::lock_guard<std::recursive_mutex> lock(d.lock);
    // From a fresh driver, 300 frames mix two blocks and take 256 and 44 frames; the other 212
    // wait for the next call. With a null `out` the blocks are still mixed and the callbacks run,
    // only the copy is left out.
    while (frames > 0) {
        if (d.blockUsed == U32(kMilesBlockFrames))
            MixBlock(d);
        const U32 n = std::min(frames, U32(kMilesBlockFrames) - d.blockUsed);
        if (out != nullptr) {
            std::memcpy(out, d.block + 2 * d.blockUsed, n * 2 * sizeof(S16));
            out += 2 * n;
        }
        d.blockUsed += n;
        frames -= n;
    }
}

void SDLCALL DeviceCallback(void* user, Uint8* stream, int length)
{
    // One stereo 16-bit frame is 4 bytes. The request need not be a multiple of the block size, as
    // Pull keeps what is left over.
    Pull(*static_cast<MilesDriver*>(user), static_cast<U32>(length) / 4, reinterpret_cast<S16*>(stream));
}

// Runs `fn` on the sample under its driver's lock; nothing for a null handle.
template <class Fn>
auto WithSample(HSAMPLE sample, Fn fn, decltype(fn(*sample)) otherwise = {}) -> decltype(fn(*sample))
{
    // Without a sample or driver the result is `otherwise`, by default the zero of its type: 0 or
    // a null pointer.
    if (sample == nullptr || sample->driver == nullptr)
        return otherwise;
    std::lock_guard<std::recursive_mutex> lock(sample->driver->lock);
    return fn(*sample);
}

template <class Fn>
void WithSampleVoid(HSAMPLE sample, Fn fn)
{
    if (sample == nullptr || sample->driver == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> lock(sample->driver->lock);
    fn(*sample);
}

}  // namespace

extern "C" {

S32 AIL_startup()
{
    // SDL counts the starts of a subsystem, so this start and the quit below only test that audio
    // is available and leave open drivers undisturbed.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        tLastError = std::string("cannot start audio: ") + SDL_GetError();
        return 0;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);  // each driver keeps the subsystem up while it is open
    return 1;
}

void AIL_shutdown()
{
    std::vector<MilesDriver*> open;
    {
        std::lock_guard<std::mutex> lock(sLibraryMutex);
        // Closing a driver locks this non-recursive mutex again and removes the driver from the
        // list, so a copy is walked after the mutex is let go.
        open = sDrivers;
    }
    for (MilesDriver* driver : open)
        AIL_close_digital_driver(driver);
}

// The pointer is good until this thread's next failure replaces the text. A success does not clear
// it.
const char* AIL_last_error() { return tLastError.c_str(); }

const char* AIL_set_redist_directory(const char* folder)
{
    // A copy for each thread, because another thread may change the shared folder once the mutex
    // is released. The pointer is good until this thread calls the function again.
    static thread_local std::string copy;
    std::lock_guard<std::mutex> lock(sLibraryMutex);
    sRedistFolder = folder != nullptr ? folder : "";
    copy = sRedistFolder;
    return copy.c_str();
}

const char* AIL_redist_directory()
{
    static thread_local std::string copy;
    std::lock_guard<std::mutex> lock(sLibraryMutex);
    copy = sRedistFolder;
    return copy.c_str();
}

S32 AIL_get_preference(U32 number)
{
    switch (number) {
    case DIG_SAMPLE_HANDLES: return sSampleHandlesPreference.load();
    case DIG_MANUAL_CLOCK: return sManualClockPreference.load();
    default: return 0;
    }
}

// The handle limit is read at each allocation, so a change also reaches open drivers; the clock
// choice is read once, when a driver opens. An unknown number changes nothing and returns 0.
S32 AIL_set_preference(U32 number, S32 value)
{
    switch (number) {
    case DIG_SAMPLE_HANDLES: return sSampleHandlesPreference.exchange(value);
    case DIG_MANUAL_CLOCK: return sManualClockPreference.exchange(value);
    default: return 0;
    }
}

HDIGDRIVER AIL_open_generic_digital_driver(U32 rate, S32 bits, S32 channels, U32, void*)
{
    if (rate < 8000 || rate > 192000 || (bits != 8 && bits != 16) || (channels != 1 && channels != 2)) {
        tLastError = "unsupported output format";
        return nullptr;
    }
    // Balanced by the quit in the failure path below or, once the driver is open, by the one in
    // AIL_close_digital_driver.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        tLastError = std::string("cannot start audio: ") + SDL_GetError();
        return nullptr;
    }
    auto driver = std::make_unique<MilesDriver>();
    driver->rate = static_cast<S32>(rate);
    driver->manualClock = sManualClockPreference.load() != 0;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(rate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 2 * kMilesBlockFrames;
    want.callback = DeviceCallback;
    want.userdata = driver.get();
    // The last 0 allows no change of format: SDL converts for the device, and the callback can
    // count on 16-bit stereo at `rate`.
    driver->device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (driver->device == 0) {
        tLastError = std::string("cannot open the audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    MilesDriver* result = driver.release();
    {
        std::lock_guard<std::mutex> lock(sLibraryMutex);
        sDrivers.push_back(result);
    }
    // SDL opens a device paused. With the manual clock it stays so, and DeviceCallback does not
    // compete with the caller for frames.
    if (!result->manualClock)
        SDL_PauseAudioDevice(result->device, 0);
    return result;
}

void AIL_close_digital_driver(HDIGDRIVER driver)
{
    if (driver == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(sLibraryMutex);
        // Leaving the list decides who closes the driver: a caller that does not find it here
        // returns without touching it.
        auto it = std::find(sDrivers.begin(), sDrivers.end(), driver);
        if (it == sDrivers.end())
            return;
        sDrivers.erase(it);
    }
    // Closing the device waits for its callback: never with the driver's lock held.
    SDL_CloseAudioDevice(driver->device);
    {
        std::lock_guard<std::recursive_mutex> lock(driver->lock);
        for (auto& sample : driver->samples)
            sample->driver = nullptr;
        driver->samples.clear();
    }
    delete driver;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

S32 AIL_digital_driver_rate(HDIGDRIVER driver) { return driver != nullptr ? driver->rate : 0; }

HSAMPLE AIL_allocate_sample_handle(HDIGDRIVER driver)
{
    if (driver == nullptr)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(driver->lock);
    // A limit of 0 or less gives out no handles. Released samples still in the list are not
    // counted, so a callback can release one handle and allocate another within the same block.
    const S32 limit = std::min(sSampleHandlesPreference.load(), kMilesMaxSampleHandles);
    const auto live = std::count_if(driver->samples.begin(), driver->samples.end(),
                                    [](const std::unique_ptr<MilesSample>& s) { return !s->released; });
    if (live >= limit) {
        tLastError = "no more sample handles";
        return nullptr;
    }
    driver->samples.push_back(std::make_unique<MilesSample>());
    MilesSample* sample = driver->samples.back().get();
    sample->driver = driver;
    return sample;
}

void AIL_release_sample_handle(HSAMPLE sample)
{
    if (sample == nullptr || sample->driver == nullptr)
        return;
    MilesDriver& d = *sample->driver;
    std::lock_guard<std::recursive_mutex> lock(d.lock);
    sample->status = SMP_DONE;
    if (d.mixing) {
        sample->released = true;  // the mixer's loop still walks the list
        return;
    }
    d.samples.erase(std::remove_if(d.samples.begin(), d.samples.end(),
                                   [sample](const std::unique_ptr<MilesSample>& s) { return s.get() == sample; }),
                    d.samples.end());
}

S32 AIL_init_sample(HSAMPLE sample, S32 format)
{
    // Relies on the formats being numbered 0 to 3 without gaps.
    if (format < DIG_F_MONO_8 || format > DIG_F_STEREO_16) {
        tLastError = "unsupported sample format";
        return 0;
    }
    return WithSample(sample, [format](MilesSample& s) {
        void* user[8];
        std::memcpy(user, s.user, sizeof(user));
        MilesDriver* driver = s.driver;
        // Puts every field back to its default, so the driver and the user data are saved before
        // and restored after. Without its driver the handle would be ignored by later calls.
        s = MilesSample();
        s.driver = driver;
        std::memcpy(s.user, user, sizeof(user));
        s.format = format;
        return S32(1);
    });
}

U32 AIL_sample_status(HSAMPLE sample)
{
    // SMP_DONE is passed because the default result, 0, is not a status.
    return WithSample(sample, [](MilesSample& s) { return s.status; }, U32(SMP_DONE));
}

void AIL_set_sample_user_data(HSAMPLE sample, U32 index, void* value)
{
    WithSampleVoid(sample, [&](MilesSample& s) {
        if (index < 8)
            s.user[index] = value;
    });
}

void* AIL_sample_user_data(HSAMPLE sample, U32 index)
{
    return WithSample(sample, [&](MilesSample& s) { return index < 8 ? s.user[index] : nullptr; });
}

void AIL_set_sample_playback_rate(HSAMPLE sample, S32 rate)
{
    WithSampleVoid(sample, [rate](MilesSample& s) { s.rate = std::max(rate, 0); });
}

S32 AIL_sample_playback_rate(HSAMPLE sample)
{
    return WithSample(sample, [](MilesSample& s) { return s.rate; });
}

void AIL_set_sample_address(HSAMPLE sample, const void* data, U32 bytes)
{
    WithSampleVoid(sample, [&](MilesSample& s) {
        s.data = static_cast<const uint8_t*>(data);
        s.bytes = data != nullptr ? bytes : 0;
        // Uses the current format, so AIL_init_sample has to come first; it would also clear the
        // data again. 10 bytes of 16-bit stereo give 2 frames, and the last 2 bytes are left out.
        s.frames = s.bytes / FrameBytesOf(s.format);
        s.pos = 0;
    });
}

void AIL_set_sample_loop_count(HSAMPLE sample, S32 count)
{
    WithSampleVoid(sample, [count](MilesSample& s) {
        s.loopCount = std::max(count, 0);
        // A change during playback restarts the count, with the pass now playing as the first.
        s.passesLeft = s.loopCount;
    });
}

S32 AIL_sample_loop_count(HSAMPLE sample)
{
    return WithSample(sample, [](MilesSample& s) { return s.loopCount; });
}

void AIL_start_sample(HSAMPLE sample)
{
    WithSampleVoid(sample, [](MilesSample& s) {
        // Only the passes are refilled. The cursor stays, so a call on a playing sample extends it
        // without a jump.
        s.passesLeft = s.loopCount;
        s.status = SMP_PLAYING;
    });
}

void AIL_resume_sample(HSAMPLE sample)
{
    WithSampleVoid(sample, [](MilesSample& s) {
        // A sample paused in pass 2 of 3 has 2 passes left and plays just those; AIL_start_sample
        // would give it 3 again.
        if (s.status == SMP_DONE)
            s.passesLeft = s.loopCount;
        s.status = SMP_PLAYING;
    });
}

void AIL_stop_sample(HSAMPLE sample)
{
    WithSampleVoid(sample, [](MilesSample& s) {
        // A done sample stays done, so that a later resume still refills its passes.
        if (s.status == SMP_PLAYING)
            s.status = SMP_STOPPED;
    });
}

void AIL_end_sample(HSAMPLE sample)
{
    WithSampleVoid(sample, [](MilesSample& s) {
        s.status = SMP_DONE;
        s.pos = 0;
    });
}

U32 AIL_sample_position(HSAMPLE sample)
{
    return WithSample(sample, [](MilesSample& s) {
        return static_cast<U32>((s.pos >> 32) * FrameBytesOf(s.format));
    });
}

void AIL_set_sample_position(HSAMPLE sample, U32 position)
{
    WithSampleVoid(sample, [position](MilesSample& s) {
        // Byte 10 of 16-bit stereo is frame 2 and reads back as 8. With the cursor at the end, a
        // playing sample goes through EndOfPass before any data is read.
        const uint64_t frame = std::min<uint64_t>(position / FrameBytesOf(s.format), s.frames);
        s.pos = frame << 32;
    });
}

void AIL_set_sample_volume_levels(HSAMPLE sample, F32 left, F32 right)
{
    WithSampleVoid(sample, [left, right](MilesSample& s) {
        // NaN and negative gains count as silence.
        s.left = left > 0.0f ? left : 0.0f;
        s.right = right > 0.0f ? right : 0.0f;
    });
}

void AIL_sample_volume_levels(HSAMPLE sample, F32* left, F32* right)
{
    WithSampleVoid(sample, [left, right](MilesSample& s) {
        if (left != nullptr)
            *left = s.left;
        if (right != nullptr)
            *right = s.right;
    });
}

AILSAMPLECB AIL_register_EOB_callback(HSAMPLE sample, AILSAMPLECB callback)
{
    // The swap waits for the driver's lock, so once it returns to another thread the old callback
    // is neither running nor called again.
    return WithSample(sample, [callback](MilesSample& s) { return std::exchange(s.eob, callback); });
}

AILSAMPLECB AIL_register_EOS_callback(HSAMPLE sample, AILSAMPLECB callback)
{
    return WithSample(sample, [callback](MilesSample& s) { return std::exchange(s.eos, callback); });
}

AILSAMPLECB AIL_register_ENT_callback(HSAMPLE sample, AILSAMPLECB callback)
{
    return WithSample(sample, [callback](MilesSample& s) { return std::exchange(s.ent, callback); });
}

void AIL_manual_clock_advance(HDIGDRIVER driver, U32 frames, S16* output)
{
    if (driver == nullptr || !driver->manualClock)
        return;
    Pull(*driver, frames, output);
}

uint64_t AIL_digital_driver_frames_mixed(HDIGDRIVER driver)
{
    if (driver == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(driver->lock);
    return driver->framesMixed;
}

}  // extern "C"
