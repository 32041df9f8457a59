// The movie codec glue: the file reader both the game thread (pictures) and a movie's audio thread
// (sound) read through, the WebM index built with libwebm's element parser (tracks, codec ids,
// private data and, per block, its absolute time code and its frames' file positions and lengths),
// VP8 decoding with libvpx into 24-bit RGB rows bottom-up, and Vorbis decoding with libvorbis.
// A flat set of EXTCodec_ functions over one state record: the picture side is the game thread's,
// the sound side the audio thread's; they share only the reader, which serialises its calls.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <webm/reader.h>

#include "VRK3/Public/Emu/Win/VRK.WinBase.h"

// The file, read under one critical section: sequential reads for the index pass and positional
// reads for frames. Reads never run past the file's length.
class ThreadSafeMkvReader : public webm::Reader {
public:
    ThreadSafeMkvReader();
    ~ThreadSafeMkvReader() override;
    ThreadSafeMkvReader(const ThreadSafeMkvReader&) = delete;
    ThreadSafeMkvReader& operator=(const ThreadSafeMkvReader&) = delete;

    // 0 when open, -1 when the file cannot be opened.
    int Open(const char* path);
    void Close();
    // 0 when all `length` bytes at `position` were read; -1 when any lies outside the file.
    int Read(int64_t position, long length, unsigned char* buffer);
    // The file's length (total and available are the same), 0 when it is open, else -1.
    int Length(int64_t* total, int64_t* available);

    // webm::Reader, for the index pass.
    webm::Status Read(std::size_t count, std::uint8_t* buffer, std::uint64_t* read) override;
    webm::Status Skip(std::uint64_t count, std::uint64_t* skipped) override;
    std::uint64_t Position() const override { return m_position; }

private:
    CRITICAL_SECTION m_lock;
    FILE* m_file = nullptr;
    int64_t m_length = 0;
    uint64_t m_position = 0;
};

namespace ExtCodec {

struct FrameRef {
    uint64_t position = 0;
    int64_t length = 0;
};
struct BlockEntry {
    int64_t timeMs = 0;  // absolute time code in milliseconds
    std::vector<FrameRef> frames;
};
struct Track {
    uint64_t number = 0;
    int type = 0;  // 1 video, 2 audio
    std::string codecId;
    std::vector<uint8_t> codecPrivate;
    uint64_t width = 0, height = 0;
    double rate = 0;
    uint64_t channels = 0;
    uint64_t defaultDurationNs = 0;
    std::vector<BlockEntry> entries;
};
struct Index {
    std::vector<Track> tracks;
    uint64_t timecodeScale = 1000000;
    bool segmentLoaded = false;  // the tracks were read
    uint64_t framesOutside = 0;  // frames left out as they do not lie inside the file
    bool complete = true;        // the whole file parsed (false when it was cut short or broken)
};

// Parses the container from the reader's start: the index of a file of `length` bytes. A frame that
// does not lie wholly inside the file is left out; a file cut short keeps what came before the cut.
// False (with `error`) when no segment with tracks could be read.
bool BuildIndex(webm::Reader& reader, uint64_t length, Index& index, std::string& error);

// Xiph-laced packets (the count minus one, then the lengths of all but the last in runs of 255,
// then the packets): the offsets and lengths of three; false when there are not three or a length
// runs past the data.
bool SplitXiphLacing(const std::vector<uint8_t>& data, size_t offsets[3], size_t lengths[3]);

// A decoded picture in planes with the decoder's strides and chroma shifts.
struct PlanarImage {
    const uint8_t* planes[3] = {};
    int stride[3] = {};
    int xChromaShift = 1, yChromaShift = 1;
    int width = 0, height = 0;
};
// Into width x height x 3 bytes, rows bottom-up, R G B; grey: luma in all three.
void ConvertImage(const PlanarImage& image, uint8_t* rgb, bool grey);

}  // namespace ExtCodec

struct ExtCodecStub;

ExtCodecStub* EXTCodec_Create();
void EXTCodec_Destroy(ExtCodecStub* codec);
// 0 when the file opened with a VP8 track, 1 otherwise (`EXTCodec_Error` tells why).
int EXTCodec_Open(ExtCodecStub* codec, const char* path, bool withAudio);
const std::string& EXTCodec_Error(ExtCodecStub* codec);
// 1 when the VP8 decoder started, 0 when not.
int EXTCodec_InitVideo(ExtCodecStub* codec, bool preload, bool grey);
void EXTCodec_ExitVideo(ExtCodecStub* codec);
// Decodes up to `targetMs` into `rgb` (see the player); the decoded counter, or 1 / the end flag
// when nothing was decoded.
int EXTCodec_GetFrame(ExtCodecStub* codec, int64_t targetMs, uint8_t* rgb);
void EXTCodec_RestartVideo(ExtCodecStub* codec);
bool EXTCodec_HasVideo(ExtCodecStub* codec);
bool EXTCodec_HasAudio(ExtCodecStub* codec);
void EXTCodec_GetVideoDims(ExtCodecStub* codec, int& width, int& height);
float EXTCodec_GetVideoFPS(ExtCodecStub* codec);
int EXTCodec_GetVideoFrameCount(ExtCodecStub* codec);
// How many frames were decoded (successfully) since the decoder started or the video restarted.
int EXTCodec_GetDecodedCount(ExtCodecStub* codec);
int EXTCodec_GetAudioChanCount(ExtCodecStub* codec);
int EXTCodec_GetAudioRate(ExtCodecStub* codec);
bool EXTCodec_HasAudioBuffer(ExtCodecStub* codec);
bool EXTCodec_HasAudioEOS(ExtCodecStub* codec);
void EXTCodec_AT_Init(ExtCodecStub* codec);
void EXTCodec_AT_Step(ExtCodecStub* codec);
bool EXTCodec_AT_HasBlock(ExtCodecStub* codec);
void EXTCodec_AT_AdvanceBlock(ExtCodecStub* codec);
int EXTCodec_AT_BlockFrameCount(ExtCodecStub* codec);
void EXTCodec_AT_BlockGetFrame(ExtCodecStub* codec, int index);
long EXTCodec_AT_FrameCount(ExtCodecStub* codec);
// 0 when the remembered frame was read into `buffer` (at least EXTCodec_AT_FrameCount bytes).
int EXTCodec_AT_FrameRead(ExtCodecStub* codec, unsigned char* buffer);
// 0 when the packet was synthesised and handed on.
int EXTCodec_VorbisSyth(ExtCodecStub* codec, unsigned char* data, long length);
// Decoded frames waiting (their channel planes in `pcm`).
int EXTCodec_VorbisPCMOut(ExtCodecStub* codec, float*** pcm);
void EXTCodec_VorbisRead(ExtCodecStub* codec, int frames);
