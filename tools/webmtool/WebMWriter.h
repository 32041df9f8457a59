// Writes WebM movies: VP8 pictures through libvpx's encoder and Vorbis sound through libvorbisenc,
// muxed into EBML here (header, Segment, Info, Tracks with Xiph-laced Vorbis headers, Clusters of
// SimpleBlocks). Fixed encoder settings on one thread, so the same input gives the same bytes on
// every run. The muxer also takes hand-made tracks and frames, so tests can build odd files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace WebMWriter {

using Bytes = std::vector<uint8_t>;

constexpr int kTrackVideo = 1;
constexpr int kTrackAudio = 2;

struct TrackInfo {
    uint64_t number = 1;
    int type = kTrackVideo;  // Matroska track type: 1 video, 2 audio
    std::string codecId;     // "V_VP8", "A_VORBIS"
    Bytes codecPrivate;
    uint64_t defaultDurationNs = 0;  // 0: not written
    int width = 0, height = 0;       // video
    double rate = 0;                 // audio
    int channels = 0;                // audio
};

struct Frame {
    uint64_t track = 1;
    int64_t timeMs = 0;
    bool key = true;
    Bytes bytes;
};

struct Movie {
    std::vector<TrackInfo> tracks;
    std::vector<Frame> frames;  // any order; muxed by time, video before audio at equal times
    double durationMs = 0;
};

// The whole file. A cluster starts at the first frame, at every video key frame and whenever a
// frame lies 1000 ms or more after the cluster's start.
Bytes Mux(const Movie& movie);

// A picture in I420: full-size luma, chroma halved both ways (rounded up).
struct Picture {
    int width = 0, height = 0;
    Bytes y, u, v;
    void Resize(int w, int h);
    int ChromaWidth() const { return (width + 1) / 2; }
    int ChromaHeight() const { return (height + 1) / 2; }
};
using PictureSource = std::function<void(int index, Picture& picture)>;

// `count` pictures at `fps` into VP8 frames of track `track` (time = index * 1000 / fps ms,
// truncated). False with `error` set when the encoder refuses.
bool EncodeVP8(int width, int height, int fps, int count, const PictureSource& source, uint64_t track,
               std::vector<Frame>& out, std::string& error);

// Interleaved float samples into Vorbis packets of track `track` (each at the time its first
// sample plays) and the track's codec private data (the three headers, Xiph-laced).
bool EncodeVorbis(const std::vector<float>& interleaved, int channels, int rate, uint64_t track, Bytes& codecPrivate,
                  std::vector<Frame>& out, std::string& error);

// Count-minus-one, the lengths of all packets but the last in Xiph lacing (runs of 255), then the
// packets.
Bytes XiphLace(const std::vector<Bytes>& packets);

struct LogoSettings {
    int width = 320, height = 240, fps = 25;
    double seconds = 2.0;
    bool audio = true;
    double toneHz = 440.0;
    int channels = 2;
    int rate = 44100;
    double amplitude = 0.5;
};
// The picture of the logo movie at frame `index`: a dark gradient with a bright square that
// crosses the picture once over the movie.
void LogoPicture(const LogoSettings& settings, int index, Picture& picture);
// The logo movie: its pictures and, with audio, a sine tone.
bool BuildLogo(const LogoSettings& settings, Bytes& out, std::string& error);

bool WriteFile(const std::string& path, const Bytes& bytes, std::string& error);

}  // namespace WebMWriter
