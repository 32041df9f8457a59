// The sound library: our own stand-in for the digital driver and sample handles that the
// DirectSound emulation plays through. A driver mixes its playing samples in software, block by
// block, into SDL2 audio (44.1 kHz-class output, 16-bit stereo); a sample handle plays a block
// of PCM memory in place (8- or 16-bit, mono or stereo) at its own rate, with a left and a right
// gain, a loop count and three callbacks.
//
// Threads: every call may come from any thread. A driver's state is guarded by the driver's own
// recursive lock; the mixer holds it while it mixes a block and while it calls a sample's
// callbacks, so a callback may call back into the library, and once a call such as
// AIL_end_sample has returned no callback of that sample is running or will run for the ended
// playback. Callbacks run on the mixer's thread: SDL's audio thread, or, with the manual clock,
// the thread that calls AIL_manual_clock_advance.
//
// Callbacks of a playing sample, all called with the sample handle:
// - start-of-block (ENT): at the start of every mixing block in which the sample plays, before
//   the block is mixed; the position then is where this block begins to read;
// - end-of-buffer (EOB): each time the play cursor reaches the end of the data (after every
//   pass of a looping sample, and at the end of the last pass);
// - end-of-sample (EOS): once, when the last pass has ended and the sample is done.
#pragma once

#include <cstdint>

typedef int32_t S32;
typedef uint32_t U32;
typedef int16_t S16;
typedef float F32;

typedef struct MilesDriver* HDIGDRIVER;
typedef struct MilesSample* HSAMPLE;

typedef void (*AILSAMPLECB)(HSAMPLE sample);

// Sample status.
enum : U32 {
    SMP_DONE = 2,     // not playing: never started, ended, or given back by AIL_end_sample
    SMP_PLAYING = 4,  // being mixed
    SMP_STOPPED = 8,  // paused by AIL_stop_sample; AIL_resume_sample continues it
};

// Sample formats for AIL_init_sample.
enum : S32 {
    DIG_F_MONO_8 = 0,
    DIG_F_MONO_16 = 1,
    DIG_F_STEREO_8 = 2,
    DIG_F_STEREO_16 = 3,
};

// Preferences (AIL_set_preference / AIL_get_preference).
enum : U32 {
    // How many sample handles one driver can give out (default 64).
    DIG_SAMPLE_HANDLES = 3,
    // Not 0: drivers opened from now on are not clocked by the audio device; they mix only when
    // AIL_manual_clock_advance is called (the device is opened and stays paused). Default 0.
    DIG_MANUAL_CLOCK = 100,
};

// Output frames of one mixing block: the unit in which the mixer reads samples and calls their
// start-of-block callbacks.
constexpr S32 kMilesBlockFrames = 256;
// Samples that one driver can give out at most, whatever the preference says.
constexpr S32 kMilesMaxSampleHandles = 256;

extern "C" {

// Library start-up: starts SDL's audio subsystem. Idempotent; 1 on success.
S32 AIL_startup();
// Shuts the library down (closes every open driver).
void AIL_shutdown();
// The text of the last error met by this thread ("" when none).
const char* AIL_last_error();

// Where the library looks for its redistributable plug-ins: recorded only (this library has
// none). Returns the recorded folder.
const char* AIL_set_redist_directory(const char* folder);
const char* AIL_redist_directory();

S32 AIL_get_preference(U32 number);
// Returns the previous value.
S32 AIL_set_preference(U32 number, S32 value);

// Opens SDL's default audio device for `rate` Hz, `bits` per sample and `channels` (the driver
// always mixes to 16-bit stereo at that rate; SDL converts when the device differs). `flags` and
// the open callback are not used. Null on failure (AIL_last_error tells why).
HDIGDRIVER AIL_open_generic_digital_driver(U32 rate, S32 bits, S32 channels, U32 flags, void* openCallback);
// Ends every sample of the driver, closes its device and frees its handles. A driver handle is
// dead afterwards, and so are its sample handles.
void AIL_close_digital_driver(HDIGDRIVER driver);
// The output rate the driver mixes at.
S32 AIL_digital_driver_rate(HDIGDRIVER driver);

// A new sample handle (status SMP_DONE), or null when the driver has given out as many as its
// preference allows.
HSAMPLE AIL_allocate_sample_handle(HDIGDRIVER driver);
// Ends the sample and gives the handle back; the handle is dead afterwards.
void AIL_release_sample_handle(HSAMPLE sample);

// Resets the sample for new data of `format` (DIG_F_*): no data, position 0, loop count 1, rate
// 22050, gains 1.0, no callbacks, status SMP_DONE. User data is kept. 0 for an unknown format.
S32 AIL_init_sample(HSAMPLE sample, S32 format);
U32 AIL_sample_status(HSAMPLE sample);
void AIL_set_sample_user_data(HSAMPLE sample, U32 index, void* value);  // index 0..7
void* AIL_sample_user_data(HSAMPLE sample, U32 index);
void AIL_set_sample_playback_rate(HSAMPLE sample, S32 rate);
S32 AIL_sample_playback_rate(HSAMPLE sample);
// The data is read in place while the sample plays; playback starts at its beginning. A
// trailing part of a frame is never played.
void AIL_set_sample_address(HSAMPLE sample, const void* data, U32 bytes);
// 0 plays for ever, n plays the data n times.
void AIL_set_sample_loop_count(HSAMPLE sample, S32 count);
S32 AIL_sample_loop_count(HSAMPLE sample);
// Starts playing from the current position (the first pass of the loop count).
void AIL_start_sample(HSAMPLE sample);
// A paused sample continues; a done sample starts again from its position; a playing one is
// left alone.
void AIL_resume_sample(HSAMPLE sample);
// Pauses a playing sample, keeping its position.
void AIL_stop_sample(HSAMPLE sample);
// Ends the playback at once (no callback); the position goes back to 0 and the status to done.
void AIL_end_sample(HSAMPLE sample);
// Byte offset of the play cursor within the data (a whole number of frames). At the end of a
// one-shot playback it goes back to 0.
U32 AIL_sample_position(HSAMPLE sample);
// Moves the play cursor (rounded down to a frame; past the end: to the end).
void AIL_set_sample_position(HSAMPLE sample, U32 position);
// Gains of the left and right output channels (1.0 = full level; values below 0 count as 0).
// A mono sample feeds both channels.
void AIL_set_sample_volume_levels(HSAMPLE sample, F32 left, F32 right);
void AIL_sample_volume_levels(HSAMPLE sample, F32* left, F32* right);

// Register a callback (null removes it); each returns the callback registered before.
AILSAMPLECB AIL_register_EOB_callback(HSAMPLE sample, AILSAMPLECB callback);
AILSAMPLECB AIL_register_EOS_callback(HSAMPLE sample, AILSAMPLECB callback);
AILSAMPLECB AIL_register_ENT_callback(HSAMPLE sample, AILSAMPLECB callback);

// Manual clock (drivers opened with DIG_MANUAL_CLOCK set): mixes `frames` output frames and
// stores them, interleaved left/right, in `output` when it is not null. The mixer works in whole
// blocks of kMilesBlockFrames: a block is mixed when the first of its frames is asked for, and
// its remaining frames are handed out by later calls. Does nothing on a driver with a device
// clock.
void AIL_manual_clock_advance(HDIGDRIVER driver, U32 frames, S16* output);
// Output frames the driver has mixed so far (whole blocks).
uint64_t AIL_digital_driver_frames_mixed(HDIGDRIVER driver);

}  // extern "C"
