// The movie player: movies written by the project's WebM writer, indexed, decoded on demand for
// the movie time, converted to RGB, placed in an element, and their sound captured over the
// porting layer's DirectSound emulation on the sound library's manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <webm/buffer_reader.h>

#include "Compat/Miles/mss.h"
#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/PC/Video/ExtCodecs.h"
#include "src/Shared/PC/Video/WebMVideo.h"
#include "src/Shared/PC/Video/WebMVideoInterface.h"
#include "tests/Support/MovieKit.h"
#include "tests/Support/ScopedOption.h"
#include "tests/Support/TestSupport.h"
#include "tools/webmtool/WebMWriter.h"
#include "VRK3/Private/Emu/Win/VRK.DirectSound.Miles.h"

namespace {

using MovieKit::Bytes;
using MovieKit::GreyStepMovie;
using MovieKit::Logo;
using MovieKit::Save;
using MovieKit::Goertzel;
using MovieKit::kBlockFrames;

// ---- The writer and the index -------------------------------------------------------------------

TEST(MovieIndex, TheWritersLogoIndexesAsItWasWritten)
{
    const Bytes logo = Logo(2);
    Bytes again = Logo(2);
    EXPECT_EQ(logo, again) << "the writer is deterministic";
    webm::BufferReader reader(std::vector<uint8_t>(logo.begin(), logo.end()));
    ExtCodec::Index index;
    std::string error;
    ASSERT_TRUE(ExtCodec::BuildIndex(reader, logo.size(), index, error)) << error;
    ASSERT_EQ(index.tracks.size(), 2u);
    const ExtCodec::Track& video = index.tracks[0];
    const ExtCodec::Track& audio = index.tracks[1];
    EXPECT_EQ(video.codecId, "V_VP8");
    EXPECT_EQ(video.type, 1);
    EXPECT_EQ(video.width, 320u);
    EXPECT_EQ(video.height, 240u);
    EXPECT_EQ(video.defaultDurationNs, 40000000u);
    ASSERT_EQ(video.entries.size(), 50u);
    for (size_t i = 0; i < video.entries.size(); ++i) {
        EXPECT_EQ(video.entries[i].timeMs, static_cast<int64_t>(i) * 40) << i;
        ASSERT_EQ(video.entries[i].frames.size(), 1u);
        const ExtCodec::FrameRef& f = video.entries[i].frames[0];
        EXPECT_LE(f.position + static_cast<uint64_t>(f.length), logo.size());
        // A VP8 frame tag: a key frame's start code follows its three tag bytes.
        if (i == 0) {
            EXPECT_EQ(std::memcmp(&logo[f.position + 3], "\x9d\x01\x2a", 3), 0);
        }
    }
    EXPECT_EQ(audio.codecId, "A_VORBIS");
    EXPECT_EQ(audio.channels, 2u);
    EXPECT_DOUBLE_EQ(audio.rate, 44100.0);
    ASSERT_GT(audio.entries.size(), 50u);
    for (size_t i = 1; i < audio.entries.size(); ++i)
        EXPECT_GE(audio.entries[i].timeMs, audio.entries[i - 1].timeMs);
    // Xiph lacing: two more packets, the identification header first.
    ASSERT_GT(audio.codecPrivate.size(), 30u);
    EXPECT_EQ(audio.codecPrivate[0], 2);
    EXPECT_EQ(audio.codecPrivate[1], 30);
    EXPECT_EQ(std::memcmp(&audio.codecPrivate[4], "vorbis", 6), 0);
}

TEST(MovieIndex, XiphLacingWritesLongLengthsInRunsOf255)
{
    const Bytes laced = WebMWriter::XiphLace({Bytes(30, 1), Bytes(600, 2), Bytes(5, 3)});
    ASSERT_EQ(laced.size(), 1u + 1u + 3u + 635u);
    EXPECT_EQ(laced[0], 2);
    EXPECT_EQ(laced[1], 30);
    EXPECT_EQ(laced[2], 255);
    EXPECT_EQ(laced[3], 255);
    EXPECT_EQ(laced[4], 90);
}

// Files that must not open, and why; none may crash or read past the file.
TEST(MovieIndex, BadFilesFailToOpenNamingTheFile)
{
    QvTest::TempDir dir;
    const Bytes logo = Logo(2);
    WebMWriter::Movie vp9;
    WebMWriter::TrackInfo t;
    t.codecId = "V_VP9";
    t.width = 16;
    t.height = 16;
    vp9.tracks.push_back(t);
    vp9.frames.push_back(WebMWriter::Frame{1, 0, true, Bytes(100, 7)});
    WebMWriter::Movie audioOnly;
    std::string error;
    WebMWriter::TrackInfo a;
    a.number = 2;
    a.type = WebMWriter::kTrackAudio;
    a.codecId = "A_VORBIS";
    a.rate = 44100;
    a.channels = 2;
    ASSERT_TRUE(WebMWriter::EncodeVorbis(std::vector<float>(88200, 0.25f), 2, 44100, 2, a.codecPrivate,
                                         audioOnly.frames, error));
    audioOnly.tracks.push_back(a);
    WebMWriter::Movie huge = vp9;
    huge.tracks[0].codecId = "V_VP8";
    huge.tracks[0].width = 60000;
    struct Case {
        const char* name;
        Bytes bytes;
        const char* why;
    } cases[] = {
        {"huge.webm", WebMWriter::Mux(huge), "picture size 60000x16 out of range"},
        {"vp9.webm", WebMWriter::Mux(vp9), "no VP8 track"},
        {"audioonly.webm", WebMWriter::Mux(audioOnly), "no VP8 track"},
        {"noise.webm", Bytes(4096, 0x5A), "not a WebM file"},
        {"empty.webm", Bytes(), "not a WebM file"},
        {"header.webm", Bytes(logo.begin(), logo.begin() + 40), "not a WebM file"},
    };
    for (const Case& c : cases) {
        const std::string path = Save(dir, c.name, c.bytes);
        WebMVideo video;
        EXPECT_EQ(video.Open(path.c_str(), nullptr, 0, 1.0f), 1) << c.name;
        EXPECT_NE(std::string(video.OpenError()).find(path), std::string::npos) << video.OpenError();
        EXPECT_NE(std::string(video.OpenError()).find(c.why), std::string::npos) << video.OpenError();
    }
    WebMVideo missing;
    EXPECT_EQ(missing.Open((dir / "none.webm").c_str(), nullptr, 0, 1.0f), 1);
    EXPECT_NE(std::string(missing.OpenError()).find("cannot be opened"), std::string::npos);
    // The factory gives no player for a file that does not open.
    WebMVideoInterface factory;
    EXPECT_EQ(factory.CreateVideo((dir / "vp9.webm").c_str(), nullptr, 0, 1.0f), nullptr);
}

// The data folder's aliases give a movie's path in the Windows form (backslashes, any letter
// case); it opens as its own path does.
TEST(MovieIndex, APathInTheWindowsFormOpens)
{
    QvTest::TempDir dir;
    const std::string path = Save(dir, "Logo.webm", Logo(2, false));
    std::string windows = path;
    for (char& c : windows)
        c = c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const std::string& name : {path, windows}) {
        WebMVideo video;
        EXPECT_EQ(video.Open(name.c_str(), nullptr, 0, 1.0f), 0) << name << ": " << video.OpenError();
        int width = 0, height = 0;
        video.GetFrameSize(width, height);
        EXPECT_EQ(width, 320) << name;
        EXPECT_EQ(height, 240) << name;
        video.Close();
    }
}

// Cut anywhere, a movie opens with the blocks before the cut (or not at all); every frame kept
// lies inside the file, and decoding what is left never fails.
TEST(MovieIndex, ACutFileKeepsTheBlocksBeforeTheCut)
{
    QvTest::TempDir dir;
    const Bytes movie = GreyStepMovie(10, 25);
    size_t opened = 0;
    for (size_t cut = 0; cut < movie.size(); cut += 31) {
        const std::string path = Save(dir, "cut.webm", Bytes(movie.begin(), movie.begin() + cut));
        WebMVideo video;
        if (video.Open(path.c_str(), nullptr, 0, 1.0f) != 0)
            continue;
        ++opened;
        std::vector<uint8_t> rgb(64 * 48 * 3);
        ASSERT_TRUE(video.Play(rgb.data(), false, false, false, false));
        int frames = -1;
        video.GetNumFrames(frames);
        EXPECT_LE(frames, 10);
        int result = -1;
        EXPECT_EQ(video.GetFrame(100000, &result), 0);
        EXPECT_LE(EXTCodec_GetDecodedCount(video.Codec()), frames);
    }
    EXPECT_GT(opened, 5u);
}

// Bytes of a movie overwritten anywhere (sizes, ids, lacing, frames): it opens or not, but every
// frame it keeps lies inside the file and decoding all of it never fails.
TEST(MovieIndex, DamagedBytesNeverLeadOutsideTheFile)
{
    QvTest::TempDir dir;
    const Bytes movie = GreyStepMovie(4, 25);
    uint32_t state = 12345;
    for (int round = 0; round < 120; ++round) {
        Bytes damaged = movie;
        for (int k = 0; k < 3; ++k) {
            state = state * 1103515245u + 12345u;
            const size_t at = (state >> 8) % damaged.size();
            damaged[at] = static_cast<uint8_t>(state >> 24);
        }
        webm::BufferReader reader(std::vector<uint8_t>(damaged.begin(), damaged.end()));
        ExtCodec::Index index;
        std::string error;
        if (ExtCodec::BuildIndex(reader, damaged.size(), index, error)) {
            for (const ExtCodec::Track& t : index.tracks)
                for (const ExtCodec::BlockEntry& e : t.entries)
                    for (const ExtCodec::FrameRef& f : e.frames)
                        ASSERT_LE(f.position + static_cast<uint64_t>(f.length), damaged.size()) << "round " << round;
        }
        const std::string path = Save(dir, "damaged.webm", damaged);
        WebMVideo video;
        if (video.Open(path.c_str(), nullptr, 0, 1.0f) != 0)
            continue;
        int w = 0, h = 0;
        video.GetFrameSize(w, h);
        std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3 + 3);
        if (!video.Play(rgb.data(), false, round % 2 == 0, false, false))
            continue;
        int result = 0;
        EXPECT_EQ(video.GetFrame(100000, &result), 0) << "round " << round;
    }
}

// The largest single request made of operator new while `gWatchAllocations` is set (the WebM
// library's allocations come here too).
std::atomic<bool> gWatchAllocations{false};
std::atomic<size_t> gLargestAllocation{0};

// An element claiming more bytes than the file holds is refused before anything is sized from the
// claim: a hostile header used to make the index ask for as much memory as it claimed (seconds of
// handing gigabytes to the system and back, or the end of the program).
TEST(MovieIndex, AnElementClaimingMoreThanTheFileIsRefused)
{
    auto sizeBytes = [](uint64_t size) {
        Bytes b = {0x01};
        for (int i = 6; i >= 0; --i)
            b.push_back(static_cast<uint8_t>(size >> (8 * i)));
        return b;
    };
    const Bytes huge = sizeBytes((uint64_t(1) << 56) - 2);
    const Bytes large = sizeBytes(uint64_t(64) << 20);  // 64 MiB
    const Bytes good = GreyStepMovie(2, 25);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    // The file's header claiming the most a size can say, with a document type of 64 MiB in it.
    Bytes header = {0x1A, 0x45, 0xDF, 0xA3};
    header.insert(header.end(), huge.begin(), huge.end());
    header.insert(header.end(), {0x42, 0x82});
    header.insert(header.end(), large.begin(), large.end());
    header.insert(header.end(), {'w', 'e', 'b', 'm'});
    cases.push_back({"header", header});
    // A well-formed movie whose codec name claims more than the file. The writer gives every size
    // in eight bytes: CodecID (0x86), 5, "V_VP8".
    const Bytes codecId = {0x86, 0x01, 0, 0, 0, 0, 0, 0, 0x05, 'V'};
    Bytes codec = good;
    const auto at = std::search(codec.begin(), codec.end(), codecId.begin(), codecId.end());
    ASSERT_NE(at, codec.end()) << "the writer's codec name was not found";
    std::copy(huge.begin(), huge.end(), at + 1);
    cases.push_back({"codec name", codec});
    for (const Case& c : cases) {
        webm::BufferReader reader(std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()));
        ExtCodec::Index index;
        std::string error;
        gLargestAllocation = 0;
        gWatchAllocations = true;
        const bool indexed = ExtCodec::BuildIndex(reader, c.bytes.size(), index, error);
        gWatchAllocations = false;
        EXPECT_FALSE(indexed) << c.what;
        EXPECT_NE(error.find("not a WebM file"), std::string::npos) << c.what << ": " << error;
        EXPECT_LT(gLargestAllocation.load(), size_t(1) << 20) << c.what;
    }
}

// A block whose frame claims more bytes than the file holds is left out.
TEST(MovieIndex, AFrameRunningPastTheFileIsLeftOut)
{
    Bytes movie = GreyStepMovie(3, 25);
    webm::BufferReader whole(std::vector<uint8_t>(movie.begin(), movie.end()));
    ExtCodec::Index index;
    std::string error;
    ASSERT_TRUE(ExtCodec::BuildIndex(whole, movie.size(), index, error));
    ASSERT_EQ(index.tracks[0].entries.size(), 3u);
    // Tell the index the file is shorter than the last frame's end.
    const ExtCodec::FrameRef last = index.tracks[0].entries[2].frames[0];
    webm::BufferReader reader(std::vector<uint8_t>(movie.begin(), movie.end()));
    ASSERT_TRUE(ExtCodec::BuildIndex(reader, last.position + static_cast<uint64_t>(last.length) - 1, index, error));
    EXPECT_EQ(index.tracks[0].entries.size(), 2u);
}

// ---- Pictures -----------------------------------------------------------------------------------

struct Planes {
    std::vector<uint8_t> y, u, v;
    ExtCodec::PlanarImage image;
};

// A w x h image with the given chroma shifts and strides padded by `pad`; luma and chroma from the
// functions of the sample's position.
template <typename FY, typename FU, typename FV>
Planes MakePlanes(int w, int h, int xs, int ys, int pad, FY fy, FU fu, FV fv)
{
    Planes p;
    const int cw = (w + (1 << xs) - 1) >> xs, ch = (h + (1 << ys) - 1) >> ys;
    const int ystride = w + pad, cstride = cw + pad;
    p.y.assign(size_t(ystride) * h, 0xEE);
    p.u.assign(size_t(cstride) * ch, 0xEE);
    p.v.assign(size_t(cstride) * ch, 0xEE);
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x)
            p.y[size_t(r) * ystride + x] = static_cast<uint8_t>(fy(x, r));
    for (int r = 0; r < ch; ++r)
        for (int x = 0; x < cw; ++x) {
            p.u[size_t(r) * cstride + x] = static_cast<uint8_t>(fu(x, r));
            p.v[size_t(r) * cstride + x] = static_cast<uint8_t>(fv(x, r));
        }
    p.image.planes[0] = p.y.data();
    p.image.planes[1] = p.u.data();
    p.image.planes[2] = p.v.data();
    p.image.stride[0] = ystride;
    p.image.stride[1] = p.image.stride[2] = cstride;
    p.image.xChromaShift = xs;
    p.image.yChromaShift = ys;
    p.image.width = w;
    p.image.height = h;
    return p;
}

int Reference(int y, int u, int v, int channel)
{
    const double du = u - 128, dv = v - 128;
    const int value = channel == 0   ? y + static_cast<int>(std::trunc(1.403 * dv))
                      : channel == 1 ? y - static_cast<int>(std::trunc(0.714 * dv + 0.344 * du))
                                     : y + static_cast<int>(std::trunc(1.77 * du));
    return std::clamp(value, 0, 255);
}

TEST(MoviePicture, KnownColoursConvert)
{
    struct Case {
        int y, u, v, r, g, b;
    } cases[] = {
        {128, 128, 200, 229, 77, 128},
        {128, 128, 128, 128, 128, 128},
        {0, 0, 0, 0, 135, 0},       // R = 0 - 179 clamps, G = 0 + trunc(91.392 + 44.032)
        {255, 255, 255, 255, 121, 255},  // G = 255 - trunc(90.678 + 43.688)
        {16, 90, 240, 173, 0, 0},   // G = 16 - trunc(79.968 - 13.072) = -50 clamps
    };
    for (const Case& c : cases) {
        Planes p = MakePlanes(4, 2, 1, 1, 0, [&](int, int) { return c.y; }, [&](int, int) { return c.u; },
                              [&](int, int) { return c.v; });
        std::vector<uint8_t> rgb(4 * 2 * 3);
        ExtCodec::ConvertImage(p.image, rgb.data(), false);
        EXPECT_EQ(rgb[0], c.r) << c.y << " " << c.u << " " << c.v;
        EXPECT_EQ(rgb[1], c.g) << c.y << " " << c.u << " " << c.v;
        EXPECT_EQ(rgb[2], c.b) << c.y << " " << c.u << " " << c.v;
    }
}

// Every pixel against the formula, rows bottom-up, over strides with padding and each chroma
// layout; grey takes the luma alone.
TEST(MoviePicture, ConversionFollowsStridesShiftsAndBottomUpRows)
{
    struct Layout {
        int xs, ys, pad;
    } layouts[] = {{1, 1, 0}, {1, 1, 13}, {1, 0, 5}, {0, 0, 3}, {0, 1, 32}};
    for (const Layout& l : layouts) {
        const int w = 37, h = 23;
        Planes p = MakePlanes(
            w, h, l.xs, l.ys, l.pad, [](int x, int r) { return (x * 7 + r * 11) & 255; },
            [](int x, int r) { return (x * 29 + r * 3 + 40) & 255; }, [](int x, int r) { return (x * 5 + r * 17 + 90) & 255; });
        std::vector<uint8_t> rgb(size_t(w) * h * 3), grey(size_t(w) * h * 3);
        ExtCodec::ConvertImage(p.image, rgb.data(), false);
        ExtCodec::ConvertImage(p.image, grey.data(), true);
        int wrong = 0, wrongGrey = 0;
        for (int r = 0; r < h; ++r)
            for (int x = 0; x < w; ++x) {
                const int sy = h - 1 - r;
                const int Y = p.y[size_t(sy) * p.image.stride[0] + x];
                const int U = p.u[size_t(sy >> l.ys) * p.image.stride[1] + (x >> l.xs)];
                const int V = p.v[size_t(sy >> l.ys) * p.image.stride[2] + (x >> l.xs)];
                for (int c = 0; c < 3; ++c) {
                    wrong += rgb[(size_t(r) * w + x) * 3 + c] != Reference(Y, U, V, c);
                    wrongGrey += grey[(size_t(r) * w + x) * 3 + c] != Y;
                }
            }
        EXPECT_EQ(wrong, 0) << "shifts " << l.xs << "," << l.ys << " pad " << l.pad;
        EXPECT_EQ(wrongGrey, 0) << "shifts " << l.xs << "," << l.ys << " pad " << l.pad;
    }
}

TEST(MoviePicture, TextureSizesArePowersOfTwo)
{
    EXPECT_EQ(WebMVideo::TextureSize(320), 512);
    EXPECT_EQ(WebMVideo::TextureSize(240), 256);
    EXPECT_EQ(WebMVideo::TextureSize(256), 256);
    EXPECT_EQ(WebMVideo::TextureSize(1), 1);
    EXPECT_EQ(WebMVideo::TextureSize(0), 1);
    EXPECT_EQ(WebMVideo::TextureSize(1281), 2048);
}

TEST(MoviePicture, FitScreenKeepsTheAspectCentred)
{
    struct Case {
        Rect_i element;
        int w, h;
        bool fit;
        Rect_i want;
    } cases[] = {
        {{0, 0, 1280, 1024}, 640, 360, true, {0, 152, 1280, 720}},
        {{10, 20, 1280, 1024}, 640, 360, true, {10, 172, 1280, 720}},
        {{0, 0, 1000, 300}, 640, 360, true, {233, 0, 533, 300}},  // pillarbox: 300 / 360 * 640 = 533.3
        {{0, 0, 320, 240}, 320, 240, true, {0, 0, 320, 240}},
        {{5, 6, 640, 100}, 320, 240, false, {5, 6, 640, 100}},
    };
    for (const Case& c : cases) {
        const Rect_i r = WebMVideo::PictureRect(c.element, c.w, c.h, c.fit);
        EXPECT_EQ(r, c.want) << c.w << "x" << c.h << " in " << c.element.width << "x" << c.element.height << ": " << r.x
                             << "," << r.y << " " << r.width << "x" << r.height;
    }
}

// ---- Timing -------------------------------------------------------------------------------------

double MeanLuma(const std::vector<uint8_t>& rgb)
{
    double sum = 0;
    for (size_t i = 0; i < rgb.size(); i += 3)
        sum += rgb[i + 1];  // flat grey: R = G = B = luma
    return sum / static_cast<double>(rgb.size() / 3);
}

// Which frame (of GreyStepMovie) the picture shows.
int FrameShown(const std::vector<uint8_t>& rgb) { return static_cast<int>(std::lround((MeanLuma(rgb) - 20) / 8)); }

TEST(MovieTiming, GetFrameDecodesUpToTheLookAheadAndConvertsOnlyTheTarget)
{
    QvTest::TempDir dir;
    // Frames at 0, 40, 80, ... 360 ms.
    const std::string path = Save(dir, "steps.webm", GreyStepMovie(10, 25));
    for (bool preload : {false, true}) {
        SCOPED_TRACE(preload ? "preloaded" : "read on demand");
        WebMVideo video;
        ASSERT_EQ(video.Open(path.c_str(), nullptr, 0, 1.0f), 0);
        std::vector<uint8_t> rgb(64 * 48 * 3, 0);
        ASSERT_TRUE(video.Play(rgb.data(), false, preload, false, false));
        int frames = 0;
        EXPECT_EQ(video.GetNumFrames(frames), 0);
        EXPECT_EQ(frames, 10);
        float fps = 0;
        EXPECT_EQ(video.GetFPS(fps), 0);
        EXPECT_FLOAT_EQ(fps, 25.0f);
        int w = 0, h = 0;
        EXPECT_EQ(video.GetFrameSize(w, h), 0);
        EXPECT_EQ(w, 64);
        EXPECT_EQ(h, 48);
        struct Step {
            uint32_t ms;
            int result;   // the decoder's result
            int decoded;  // frames decoded so far
            int shown;    // the picture's frame
        } steps[] = {
            {0, 2, 2, 1},      // 0 and 40 ms are within 65 ms; the 40 ms block is shown
            {0, 0, 2, 1},      // the same time again decodes nothing
            {14, 0, 2, 1},     // 79 ms: the 80 ms block is not due yet
            {15, 3, 3, 2},     // 80 ms
            {200, 7, 7, 6},    // 265 ms: 240 ms, blocks 3 to 6 decoded on the way
            {100000, 10, 10, 9},
            {100000, 1, 10, 9},  // the end of the stream: the last picture stays
            {200000, 1, 10, 9},
        };
        for (const Step& s : steps) {
            int result = -1;
            EXPECT_EQ(video.GetFrame(s.ms, &result), 0);
            EXPECT_EQ(result, s.result) << s.ms << " ms";
            EXPECT_EQ(EXTCodec_GetDecodedCount(video.Codec()), s.decoded) << s.ms << " ms";
            EXPECT_EQ(FrameShown(rgb), s.shown) << s.ms << " ms";
        }
        // Rewound, the movie plays again from its first block.
        EXTCodec_RestartVideo(video.Codec());
        int result = -1;
        video.GetFrame(0, &result);
        EXPECT_EQ(result, 2);
        EXPECT_EQ(FrameShown(rgb), 1);
    }
}

TEST(MovieTiming, OnlyTheTargetBlockIsConverted)
{
    QvTest::TempDir dir;
    const std::string path = Save(dir, "steps.webm", GreyStepMovie(10, 25));
    WebMVideo video;
    ASSERT_EQ(video.Open(path.c_str(), nullptr, 0, 1.0f), 0);
    std::vector<uint8_t> rgb(64 * 48 * 3, 0);
    ASSERT_TRUE(video.Play(rgb.data(), false, false, false, false));
    int result = 0;
    video.GetFrame(0, &result);
    // A mark in the picture survives decoding that does not reach a new target block.
    rgb[0] = 1;
    video.GetFrame(14, &result);
    EXPECT_EQ(rgb[0], 1);
    video.GetFrame(15, &result);
    EXPECT_NE(rgb[0], 1);
}

TEST(MovieTiming, TheLuaTableOpensWithItsKeys)
{
    QvTest::TempDir dir;
    const std::string path = Save(dir, "steps.webm", GreyStepMovie(3, 25));
    struct Case {
        std::string table;
        int result;
        bool fit;
        float alpha, volume;
    } cases[] = {
        {"t = { filenameV = \"" + path + "\" }", 0, false, 255.0f, 1.0f},
        {"t = { filenameV = \"" + path + "\", fitScreen = 1, alpha = 128, volumemultiplier = 0.5 }", 0, true, 128.0f,
         0.5f},
        {"t = { fitScreen = 1 }", 1, true, 255.0f, 1.0f},
        {"t = { filenameV = \"" + std::string(300, 'a') + "\" }", 1, false, 255.0f, 1.0f},
    };
    for (const Case& c : cases) {
        LuaConfig config("movie");
        config.RunString(c.table.c_str(), false);
        config.PushTable("t");
        WebMVideo video;
        EXPECT_EQ(video.Open(config, nullptr, 0), c.result) << c.table;
        if (c.result != 0)
            continue;
        EXPECT_EQ(video.FitScreen(), c.fit) << c.table;
        EXPECT_FLOAT_EQ(video.Alpha(), c.alpha) << c.table;
        EXPECT_FLOAT_EQ(video.VolumeMultiplier(), c.volume) << c.table;
    }
}

// ---- Sound --------------------------------------------------------------------------------------

TEST(MovieSound, SamplesScaleClampAndTruncate)
{
    struct Case {
        float sample, gain;
        int16_t want;
    } cases[] = {
        {-1.0f, 1.0f, -32767}, {1.0f, 1.0f, 32767},  {-2.0f, 1.0f, -32767}, {2.0f, 1.0f, 32767},
        {0.5f, 0.75f, 12287},  {-0.5f, 0.75f, -12287}, {0.0f, 1.0f, 0},    {1e-5f, 1.0f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebMVideo::ToSample(c.sample, c.gain), c.want) << c.sample << " x " << c.gain;
}

class MovieSoundOutput : public MovieKit::SoundCapture<WebMVideo> {};

// The logo's 440 Hz tone (amplitude 0.5) is heard at the master volume (0.75 unless set) times the
// multiplier, on both sides, from stereo and from mono tracks alike (a mono track read as stereo would play an
// octave up in half the time).
TEST_F(MovieSoundOutput, TheToneIsHeardAtTheMasterVolumeTimesTheMultiplier)
{
    QvTest::TempDir dir;
    struct Case {
        int channels;
        float multiplier, master;
    } cases[] = {{2, 1.0f, 0.75f}, {1, 1.0f, 0.75f}, {2, 0.5f, 0.75f}, {2, 1.0f, 1.5f}};
    WebMVideoInterface factory;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, multiplier " + std::to_string(c.multiplier) +
                     ", master " + std::to_string(c.master));
        factory.SetMovieVolume(c.master);
        captured.clear();
        expectedWakes = 0;
        const std::string path = Save(dir, "logo.webm", Logo(c.channels));
        WebMVideo video;
        ASSERT_EQ(video.Open(path.c_str(), nullptr, 0, c.multiplier), 0);
        std::vector<uint8_t> rgb(320 * 240 * 3);
        ASSERT_TRUE(video.Play(rgb.data(), false, false, false, false));
        ASSERT_TRUE(video.HasAudioThread());
        Advance(video, 70);  // 3.25 s
        const size_t onset = Onset();
        ASSERT_LT(onset, captured.size() / 2) << "nothing was heard";
        const double want = 0.5 * c.master * c.multiplier * 32767;
        for (int side : {0, 1}) {
            const std::vector<double> tone = Side(side, onset + 4410, 44100);
            EXPECT_NEAR(Goertzel(tone, 440), want, want * 0.03) << "side " << side;
            EXPECT_LT(Goertzel(tone, 880), want * 0.01) << "side " << side;
            double peak = 0;
            for (double v : tone)
                peak = std::max(peak, std::fabs(v));
            EXPECT_NEAR(peak, want, want * 0.05) << "side " << side;
        }
        // Two seconds of tone, then silence.
        const std::vector<double> after = Side(0, onset + 2 * 44100 + 4096, 8192);
        double level = 0;
        for (double v : after)
            level = std::max(level, std::fabs(v));
        EXPECT_LT(level, want * 0.02);
        video.Close();
        EXPECT_FALSE(video.HasAudioThread());
    }
}

TEST_F(MovieSoundOutput, NosoundPlaysWithoutTheAudioThread)
{
    QvTest::TempDir dir;
    const std::string path = Save(dir, "logo.webm", Logo(2));
    QvTest::Option nosound("nosound", "");
    WebMVideo video;
    ASSERT_EQ(video.Open(path.c_str(), nullptr, 0, 1.0f), 0);
    std::vector<uint8_t> rgb(320 * 240 * 3);
    ASSERT_TRUE(video.Play(rgb.data(), false, false, false, false));
    EXPECT_FALSE(video.HasAudioThread());
    EXPECT_FALSE(EXTCodec_HasAudio(video.Codec()));
    int result = 0;
    EXPECT_EQ(video.GetFrame(1000, &result), 0);
    EXPECT_GT(result, 0);
}

}  // namespace

// Counts the largest request while a test watches; everything else is plain malloc.
void* operator new(size_t size)
{
    if (gWatchAllocations.load(std::memory_order_relaxed)) {
        size_t seen = gLargestAllocation.load(std::memory_order_relaxed);
        while (size > seen && !gLargestAllocation.compare_exchange_weak(seen, size)) {
        }
    }
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// The compiler cannot see that these pair with the malloc above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
