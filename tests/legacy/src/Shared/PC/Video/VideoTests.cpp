// This edition's movie player over movies written by the project's WebM writer: opening and bad
// files, pictures decoded for the movie time, their colours and row order, the texture and its
// extent, the quad drawn into an element or fitted to the window on a stepped clock, looping, and
// the sound heard over the emulated DirectSound on the sound library's manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <webm/buffer_reader.h>

#include "Compat/Miles/mss.h"
#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/Timer.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/PC/Video/WebMVideo.h"
#include "src/Shared/PC/Video/WebMVideoInterface.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/Support/MovieKit.h"
#include "tests/Support/ScopedOption.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/UserInterface/UIPrimitiveKit.h"
#include "tools/webmtool/WebMWriter.h"
#include "VRK3/Private/Emu/Win/VRK.DirectSound.Miles.h"

namespace {

using MovieKit::Bytes;
using MovieKit::GreyStepMovie;
using MovieKit::Logo;
using MovieKit::Save;
using MovieKit::Goertzel;
using MovieKit::kBlockFrames;

// Pictures of its own making at 0, 40 and 80 ms (the movie time 0 shows the second: the last
// block is the target only when the time reaches it exactly).
Bytes PictureMovie(int width, int height, const WebMWriter::PictureSource& source, int frames = 3)
{
    WebMWriter::Movie movie;
    WebMWriter::TrackInfo video;
    video.codecId = "V_VP8";
    video.width = width;
    video.height = height;
    video.defaultDurationNs = 40000000;
    movie.tracks.push_back(video);
    std::string error;
    EXPECT_TRUE(WebMWriter::EncodeVP8(width, height, 25, frames, source, 1, movie.frames, error)) << error;
    return WebMWriter::Mux(movie);
}

std::vector<std::string>& Reports()
{
    static std::vector<std::string> lines;
    return lines;
}

void Keep(const char** pieces, uint32_t count, uint32_t)
{
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i] != nullptr ? pieces[i] : "";
    Reports().push_back(line);
}

int ReportsNaming(const std::string& a, const std::string& b = "")
{
    int n = 0;
    for (const std::string& line : Reports())
        n += line.find(a) != std::string::npos && line.find(b) != std::string::npos ? 1 : 0;
    return n;
}

// The clock the players' timers read, stepped by the tests.
uint64_t gTicks = 1;
uint64_t SteppedCounter() { return gTicks; }
void AdvanceMs(double ms) { gTicks += static_cast<uint64_t>(ms * static_cast<double>(Timer::counterFrequency()) / 1000.0); }

// Reports kept, the recording renderer table as the core's, the recording primitive proxy on a
// 1024 x 768 frame buffer, the stepped clock.
class LegacyMovie : public UIPrimitiveKit::PrimitiveTest {
protected:
    void SetUp() override
    {
        PrimitiveTest::SetUp();
        Frame(1024, 768);
        static rndTable table;
        table = RglKit::MakeTable();
        Core::setTable(&table);
        Reports().clear();
        dbSilentErrors(true);
        dbOutputHandlerAdd(&Keep);
        Timer::setCounterSource(&SteppedCounter);
        if (FilePath::GetSourceTable().empty())
            FilePath::RemoveAllAliases();
    }
    void TearDown() override
    {
        Timer::setCounterSource(nullptr);
        dbOutputHandlerRmv(&Keep);
        TextureRegistry::release();
        Core::setTable(nullptr);
        PrimitiveTest::TearDown();
    }
    std::vector<UIPrimitiveKit::Sent> Textured() const
    {
        std::vector<UIPrimitiveKit::Sent> out;
        for (const UIPrimitiveKit::Sent& s : proxy.sent)
            if (s.kind == UIPrimitiveKit::Sent::Textured)
                out.push_back(s);
        return out;
    }
    QvTest::TempDir dir;
};

double MeanLuma(const uint8_t* rgb, size_t pixels)
{
    double sum = 0;
    for (size_t i = 0; i < pixels; ++i)
        sum += rgb[3 * i + 1];
    return sum / static_cast<double>(pixels);
}

// Which frame of GreyStepMovie the image shows.
int FrameShown(const uint8_t* rgb, size_t pixels = 64 * 48)
{
    return static_cast<int>(std::lround((MeanLuma(rgb, pixels) - 20) / 8));
}

// ---- Opening ----------------------------------------------------------------------------------

// Files that must not open, each with a warning naming the file and why; none may crash or read
// past the file.
TEST_F(LegacyMovie, BadFilesFailToOpenWithAWarningNamingTheFile)
{
    const Bytes logo = Logo(2);
    auto oneTrack = [](const char* codec, int width, int height) {
        WebMWriter::Movie m;
        WebMWriter::TrackInfo t;
        t.codecId = codec;
        t.width = width;
        t.height = height;
        m.tracks.push_back(t);
        m.frames.push_back(WebMWriter::Frame{1, 0, true, Bytes(100, 7)});
        return WebMWriter::Mux(m);
    };
    WebMWriter::Movie audioOnly;
    WebMWriter::TrackInfo a;
    a.number = 2;
    a.type = WebMWriter::kTrackAudio;
    a.codecId = "A_VORBIS";
    a.rate = 44100;
    a.channels = 2;
    std::string error;
    ASSERT_TRUE(WebMWriter::EncodeVorbis(std::vector<float>(8820, 0.25f), 2, 44100, 2, a.codecPrivate,
                                         audioOnly.frames, error));
    audioOnly.tracks.push_back(a);
    struct Case {
        const char* name;
        Bytes bytes;
        const char* why;
    } cases[] = {
        {"wide.webm", oneTrack("V_VP8", 8193, 16), "picture size 8193x16 out of range"},
        {"tall.webm", oneTrack("V_VP8", 16, 9000), "picture size 16x9000 out of range"},
        {"flat.webm", oneTrack("V_VP8", 0, 16), "picture size 0x16 out of range"},
        {"vp9.webm", oneTrack("V_VP9", 16, 16), "no VP8 track"},
        {"audioonly.webm", WebMWriter::Mux(audioOnly), "no VP8 track"},
        {"noise.webm", Bytes(4096, 0x5A), "not a WebM file"},
        {"empty.webm", Bytes(), "not a WebM file"},
        {"header.webm", Bytes(logo.begin(), logo.begin() + 40), "not a WebM file"},
    };
    for (const Case& c : cases) {
        const std::string path = Save(dir, c.name, c.bytes);
        Reports().clear();
        WebMVideo video;
        EXPECT_EQ(video.Open(path.c_str(), nullptr, 0, 1.0f), 1) << c.name;
        EXPECT_NE(std::string(video.OpenError()).find(c.why), std::string::npos) << video.OpenError();
        EXPECT_EQ(ReportsNaming(path, c.why), 1) << c.name;
        int w = 0, h = 0, frames = 0;
        EXPECT_EQ(video.GetFrameSize(w, h), 1) << c.name;
        EXPECT_EQ(video.GetNumFrames(frames), 1) << c.name;
        int decoded = 0;
        EXPECT_EQ(video.GetFrame(0, &decoded), 1) << c.name;
    }
    // The largest side a movie may have opens.
    WebMVideo largest;
    EXPECT_EQ(largest.Open(Save(dir, "largest.webm", oneTrack("V_VP8", 8192, 8192)).c_str(), nullptr, 0, 1.0f), 0)
        << largest.OpenError();
    WebMVideo missing;
    EXPECT_EQ(missing.Open((dir / "none.webm").c_str(), nullptr, 0, 1.0f), 1);
    EXPECT_EQ(ReportsNaming(dir / "none.webm", "cannot be opened"), 1);
    // The factory (both editions') gives no player for a file that does not open.
    WebMVideoInterface factory;
    EXPECT_EQ(factory.CreateVideo((dir / "vp9.webm").c_str(), nullptr, 0, 1.0f), nullptr);
    Video* good = factory.CreateVideo(Save(dir, "good.webm", GreyStepMovie(2, 25)).c_str(), nullptr, 0, 1.0f);
    ASSERT_NE(good, nullptr);
    EXPECT_NE(dynamic_cast<WebMVideo*>(good), nullptr);
    delete good;
}

// Vorbis headers whose lacing claims more than the private data hold: the movie opens and plays
// its pictures silent, with a warning naming the file.
TEST_F(LegacyMovie, LacingSizesBeyondThePrivateDataLeaveTheMovieSilent)
{
    WebMWriter::Movie movie;
    WebMWriter::TrackInfo v;
    v.codecId = "V_VP8";
    v.width = 64;
    v.height = 48;
    movie.tracks.push_back(v);
    std::string error;
    ASSERT_TRUE(WebMWriter::EncodeVP8(64, 48, 25, 2, [](int, WebMWriter::Picture&) {}, 1, movie.frames, error));
    WebMWriter::TrackInfo a;
    a.number = 2;
    a.type = WebMWriter::kTrackAudio;
    a.codecId = "A_VORBIS";
    a.rate = 44100;
    a.channels = 2;
    std::vector<WebMWriter::Frame> packets;
    ASSERT_TRUE(WebMWriter::EncodeVorbis(std::vector<float>(8820, 0.25f), 2, 44100, 2, a.codecPrivate, packets, error));
    const Bytes good = a.codecPrivate;
    struct Case {
        const char* what;
        Bytes data;
    } cases[] = {
        {"first size past the end", Bytes{2, 200, 10, 1, 2, 3}},
        {"second size past the end", Bytes{2, 3, 250, 1, 2, 3, 4}},
        {"a run of 255 that never ends", Bytes{2, 255, 255, 255}},
        {"two packets", Bytes{1, 3, 1, 2, 3, 4}},
        {"cut headers", Bytes(good.begin(), good.begin() + 40)},
    };
    for (const Case& c : cases) {
        WebMWriter::Movie m = movie;
        a.codecPrivate = c.data;
        m.tracks.push_back(a);
        m.frames.insert(m.frames.end(), packets.begin(), packets.end());
        const std::string path = Save(dir, "lacing.webm", WebMWriter::Mux(m));
        Reports().clear();
        WebMVideo video;
        ASSERT_EQ(video.Open(path.c_str(), nullptr, 0, 1.0f), 0) << c.what;
        EXPECT_FALSE(video.HasAudioTrack()) << c.what;
        EXPECT_EQ(ReportsNaming(path, "Vorbis headers"), 1) << c.what;
        std::vector<uint8_t> rgb(64 * 48 * 3);
        ASSERT_TRUE(video.Play(rgb.data(), false, false, false, false));
        EXPECT_FALSE(video.HasAudioThread());
        // Both pictures are due at once: the track's end is reached.
        int decoded = 0;
        EXPECT_EQ(video.GetFrame(0, &decoded), 1);
        EXPECT_EQ(decoded, 2) << c.what;
    }
}

// A movie cut anywhere opens with the blocks before the cut, or not at all; a cut inside a frame
// leaves that frame out. Each is reported naming the file, and decoding what is left never fails.
TEST_F(LegacyMovie, ACutFileKeepsTheFramesBeforeTheCutAndSaysSo)
{
    const Bytes movie = GreyStepMovie(10, 25);
    size_t opened = 0;
    for (size_t cut = 0; cut < movie.size(); cut += 29) {
        const std::string path = Save(dir, "cut.webm", Bytes(movie.begin(), movie.begin() + cut));
        Reports().clear();
        WebMVideo video;
        if (video.Open(path.c_str(), nullptr, 0, 1.0f) != 0) {
            EXPECT_GE(ReportsNaming(path), 1) << "cut at " << cut;
            continue;
        }
        ++opened;
        int frames = -1;
        video.GetNumFrames(frames);
        std::vector<uint8_t> rgb(64 * 48 * 3);
        for (bool preload : {false, true}) {
            ASSERT_TRUE(video.Play(rgb.data(), false, preload, false, false));
            video.GetNumFrames(frames);
            EXPECT_LT(frames, 10) << "cut at " << cut;
            int decoded = -1;
            EXPECT_EQ(video.GetFrame(100000, &decoded), 1) << "cut at " << cut;
            EXPECT_EQ(decoded, frames) << "cut at " << cut;
        }
        EXPECT_GE(ReportsNaming(path, "cut short"), 1) << "cut at " << cut;
    }
    EXPECT_GT(opened, 5u);
    // The last frame's bytes cut in half: the frame claims more than the file holds.
    webm::BufferReader whole(std::vector<uint8_t>(movie.begin(), movie.end()));
    ExtCodec::Index index;
    std::string error;
    ASSERT_TRUE(ExtCodec::BuildIndex(whole, movie.size(), index, error));
    const ExtCodec::FrameRef last = index.tracks[0].entries.back().frames[0];
    const std::string path = Save(dir, "longframe.webm", Bytes(movie.begin(), movie.begin() + last.position + last.length / 2));
    Reports().clear();
    WebMVideo video;
    ASSERT_EQ(video.Open(path.c_str(), nullptr, 0, 1.0f), 0) << video.OpenError();
    std::vector<uint8_t> rgb(64 * 48 * 3);
    ASSERT_TRUE(video.Play(rgb.data(), false, false, false, false));
    int frames = 0;
    video.GetNumFrames(frames);
    EXPECT_EQ(frames, 9);
    EXPECT_GE(ReportsNaming(path), 1);
}

// A frame the decoder refuses is skipped, not counted, with a warning naming the file.
TEST_F(LegacyMovie, AFrameThatDoesNotDecodeIsSkippedWithAWarning)
{
    WebMWriter::Movie movie;
    WebMWriter::TrackInfo video;
    video.codecId = "V_VP8";
    video.width = 64;
    video.height = 48;
    movie.tracks.push_back(video);
    std::string error;
    ASSERT_TRUE(WebMWriter::EncodeVP8(
        64, 48, 25, 3, [](int i, WebMWriter::Picture& p) { std::fill(p.y.begin(), p.y.end(), uint8_t(20 + 8 * i)); },
        1, movie.frames, error));
    // The first frame's bytes made nonsense: a key frame's start code is missing.
    std::fill(movie.frames[0].bytes.begin(), movie.frames[0].bytes.end(), uint8_t(0xFF));
    const std::string path = Save(dir, "junk.webm", WebMWriter::Mux(movie));
    WebMVideo player;
    ASSERT_EQ(player.Open(path.c_str(), nullptr, 0, 1.0f), 0);
    std::vector<uint8_t> rgb(64 * 48 * 3);
    ASSERT_TRUE(player.Play(rgb.data(), false, false, false, false));
    int decoded = -1;
    player.GetFrame(0, &decoded);
    EXPECT_GE(ReportsNaming("Failed to decode VPX Frame. ErrCode: ", path), 1);
    EXPECT_LT(decoded, 2) << "a refused frame is not counted";
}

// Bytes overwritten anywhere: the movie opens or not, and playing all of it never fails.
TEST_F(LegacyMovie, DamagedBytesNeverCrashThePlayer)
{
    const Bytes movie = GreyStepMovie(4, 25);
    uint32_t state = 4321;
    for (int round = 0; round < 100; ++round) {
        Bytes damaged = movie;
        for (int k = 0; k < 3; ++k) {
            state = state * 1103515245u + 12345u;
            damaged[(state >> 8) % damaged.size()] = static_cast<uint8_t>(state >> 24);
        }
        WebMVideo video;
        if (video.Open(Save(dir, "damaged.webm", damaged).c_str(), nullptr, 0, 1.0f) != 0)
            continue;
        if (!video.Play(nullptr, false, round % 2 == 0, true, false))
            continue;
        int decoded = 0;
        video.GetFrame(100000, &decoded);
        video.Draw(nullptr, Rect_i{0, 0, 100, 100}, Rect_i{0, 0, 800, 600});
    }
}

// "filenameV" through the data aliases, the other keys and their defaults.
TEST_F(LegacyMovie, TheLuaTableOpensThroughTheDataAliases)
{
    QvTest::TempDir data;
    Save(data, "logo.webm", GreyStepMovie(3, 25));
    std::string folder = data / "logo.webm";
    folder.erase(folder.rfind('/'));
    for (char& c : folder)
        c = c == '/' ? '\\' : c;
    ASSERT_TRUE(FilePath::AddAlias("Data", "movie test data", 100, FilePathHD::Create(folder.c_str(), SM_Read)));
    const std::string plain = Save(dir, "plain.webm", GreyStepMovie(3, 25));
    struct Case {
        std::string table;
        int result;
        bool fit, loop;
        float volume;
    } cases[] = {
        {"t = { filenameV = 'data:logo.webm' }", 0, false, false, 1.0f},
        {"t = { filenameV = 'DATA:LOGO.WEBM', fitScreen = 1, loop = 1, volumemultiplier = 0.5 }", 0, true, true, 0.5f},
        {"t = { filenameV = '" + plain + "' }", 0, false, false, 1.0f},
        {"t = { filenameV = 'data:missing.webm' }", 1, false, false, 1.0f},
        {"t = { fitScreen = 1 }", 1, false, false, 1.0f},
        {"t = { filenameV = '" + std::string(261, 'a') + "' }", 1, false, false, 1.0f},
    };
    for (const Case& c : cases) {
        LuaConfig config("movie");
        config.RunString(c.table.c_str(), false);
        config.PushTable("t");
        WebMVideo video;
        EXPECT_EQ(video.Open(config, nullptr, 0), c.result) << c.table;
        config.PopTable();
        if (c.result != 0)
            continue;
        EXPECT_EQ(video.FitScreen(), c.fit) << c.table;
        EXPECT_EQ(video.Loops(), c.loop) << c.table;
        EXPECT_FLOAT_EQ(video.VolumeMultiplier(), c.volume) << c.table;
        int frames = 0;
        ASSERT_TRUE(video.Play(nullptr, false, false, true, false));
        EXPECT_EQ(video.GetNumFrames(frames), 0);
        EXPECT_EQ(frames, 3) << c.table;
    }
    FilePath::RemoveAlias("Data", "movie test data");
}

// The program's logo and intro movies (legacy/data/animatics) open and play to their end.
TEST_F(LegacyMovie, TheShippedLogoAndIntroPlay)
{
    struct Case {
        const char* file;
        int width, height, frames;
    } cases[] = {{"logo.webm", 320, 240, 50}, {"CorvaskIntro.webm", 320, 180, 75}};
    for (const Case& c : cases) {
        const std::string path = std::string(LEGACY_DATA_FOLDER) + "/animatics/" + c.file;
        QvTest::Option nosound("nosound", "");
        WebMVideo video;
        ASSERT_EQ(video.Open(path.c_str(), nullptr, 0, 1.0f), 0) << video.OpenError();
        int w = 0, h = 0, frames = 0, decoded = 0;
        video.GetFrameSize(w, h);
        EXPECT_EQ(w, c.width) << c.file;
        EXPECT_EQ(h, c.height) << c.file;
        ASSERT_TRUE(video.Play(nullptr, false, true, true, false));
        video.GetNumFrames(frames);
        EXPECT_EQ(frames, c.frames) << c.file;
        EXPECT_EQ(video.GetFrame(0, &decoded), 0);
        EXPECT_EQ(video.GetFrame(60000, &decoded), 1);
        EXPECT_EQ(decoded, c.frames) << c.file;
        EXPECT_TRUE(Reports().empty()) << Reports().front();
    }
}

// ---- Pictures ---------------------------------------------------------------------------------

TEST_F(LegacyMovie, GetFrameDecodesUpToTheLookAheadAndConvertsOnlyTheTarget)
{
    // Frames at 0, 40, 80, ... 360 ms.
    const std::string path = Save(dir, "steps.webm", GreyStepMovie(10, 25));
    for (bool preload : {false, true}) {
        SCOPED_TRACE(preload ? "preloaded" : "read on demand");
        WebMVideo video;
        ASSERT_EQ(video.Open(path.c_str(), nullptr, 0, 1.0f), 0);
        std::vector<uint8_t> rgb(64 * 48 * 3, 0);
        ASSERT_TRUE(video.Play(rgb.data(), false, preload, false, false));
        int frames = 0, w = 0, h = 0;
        float fps = 0;
        EXPECT_EQ(video.GetNumFrames(frames), 0);
        EXPECT_EQ(frames, 10);
        EXPECT_EQ(video.GetFPS(fps), 0);
        EXPECT_FLOAT_EQ(fps, 25.0f);
        EXPECT_EQ(video.GetFrameSize(w, h), 0);
        EXPECT_EQ(w, 64);
        EXPECT_EQ(h, 48);
        struct Step {
            uint32_t ms;
            int result;   // 1 at the end of the track
            int decoded;  // the frame count given back
            int shown;    // the picture's frame
        } steps[] = {
            {0, 0, 2, 1},       // 0 and 40 ms are within 65 ms; the 40 ms block is shown
            {0, 0, 2, 1},       // the same time again decodes nothing
            {14, 0, 2, 1},      // 79 ms: the 80 ms block is not due yet
            {15, 0, 3, 2},      // 80 ms
            {200, 0, 7, 6},     // 265 ms: 240 ms, blocks 3 to 6 decoded on the way
            {295, 0, 10, 9},    // 360 ms: the last block
            {295, 0, 10, 9},
            {100000, 1, 10, 9},  // past it, the end of the track; nothing more is converted
            {200000, 1, 10, 9},
        };
        for (const Step& s : steps) {
            int decoded = -1;
            EXPECT_EQ(video.GetFrame(s.ms, &decoded), s.result) << s.ms << " ms";
            EXPECT_EQ(decoded, s.decoded) << s.ms << " ms";
            EXPECT_EQ(FrameShown(rgb.data()), s.shown) << s.ms << " ms";
        }
    }
    // A mark in the picture survives decoding that does not reach a new target block.
    WebMVideo video;
    ASSERT_EQ(video.Open(path.c_str(), nullptr, 0, 1.0f), 0);
    std::vector<uint8_t> rgb(64 * 48 * 3, 0);
    ASSERT_TRUE(video.Play(rgb.data(), false, false, false, false));
    int decoded = 0;
    video.GetFrame(0, &decoded);
    rgb[0] = 1;
    video.GetFrame(14, &decoded);
    EXPECT_EQ(rgb[0], 1);
    video.GetFrame(15, &decoded);
    EXPECT_NE(rgb[0], 1);
}

// Known colours through the decoder: R = Y + 1.403 (V - 128), G = Y - (0.714 (V - 128) + 0.344
// (U - 128)), B = Y + 1.77 (U - 128), clamped; grey mode (asked for or by "greymovies") takes the
// luma alone; the image's rows run bottom-up.
TEST_F(LegacyMovie, ColoursConvertAndRowsRunBottomUp)
{
    struct Colour {
        int y, u, v, r, g, b;
    } colours[] = {
        {128, 128, 200, 229, 77, 128},
        {128, 128, 128, 128, 128, 128},
        {90, 200, 128, 90, 65, 217},
        {200, 60, 230, 255, 150, 79},  // R clamps
    };
    for (const Colour& c : colours) {
        // The top half in the colour, the bottom half black.
        const std::string path = Save(dir, "colour.webm", PictureMovie(64, 32, [&](int, WebMWriter::Picture& p) {
            for (int r = 0; r < p.height; ++r)
                std::fill_n(p.y.begin() + r * p.width, p.width, static_cast<uint8_t>(r < p.height / 2 ? c.y : 16));
            for (int r = 0; r < p.ChromaHeight(); ++r) {
                const bool top = r < p.ChromaHeight() / 2;
                std::fill_n(p.u.begin() + r * p.ChromaWidth(), p.ChromaWidth(), static_cast<uint8_t>(top ? c.u : 128));
                std::fill_n(p.v.begin() + r * p.ChromaWidth(), p.ChromaWidth(), static_cast<uint8_t>(top ? c.v : 128));
            }
        }));
        for (int grey = 0; grey < 3; ++grey) {
            SCOPED_TRACE("colour " + std::to_string(c.y) + "," + std::to_string(c.u) + "," + std::to_string(c.v) +
                         " grey mode " + std::to_string(grey));
            std::unique_ptr<QvTest::Option> option;
            if (grey == 2)
                option = std::make_unique<QvTest::Option>("greymovies", "");
            WebMVideo video;
            ASSERT_EQ(video.Open(path.c_str(), nullptr, 0, 1.0f), 0);
            std::vector<uint8_t> rgb(64 * 32 * 3, 7);
            ASSERT_TRUE(video.Play(rgb.data(), grey == 1, false, false, false));
            int decoded = 0;
            video.GetFrame(0, &decoded);
            // Row 24 of the image is row 7 of the picture (its top half); row 4 is in its bottom.
            const uint8_t* top = &rgb[(24 * 64 + 30) * 3];
            const uint8_t* bottom = &rgb[(4 * 64 + 30) * 3];
            const int want[3] = {grey != 0 ? c.y : c.r, grey != 0 ? c.y : c.g, grey != 0 ? c.y : c.b};
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(top[k], want[k], 3) << "channel " << k;
                EXPECT_NEAR(bottom[k], 16, 3) << "channel " << k;
            }
        }
    }
}

// The texture is the smallest power of two not below the picture each way; the image is made when
// none is given; the extent is the picture's share of the texture.
TEST_F(LegacyMovie, PlayMakesAPowerOfTwoTextureAndItsExtent)
{
    struct Case {
        int w, h;
        int tw, th;
        float u, v;
    } cases[] = {
        {640, 480, 1024, 512, 0.625f, 0.9375f},
        {64, 48, 64, 64, 1.0f, 0.75f},
        {320, 180, 512, 256, 0.625f, 0.703125f},
    };
    for (const Case& c : cases) {
        const std::string path = Save(dir, "size.webm", PictureMovie(c.w, c.h, [](int, WebMWriter::Picture&) {}));
        WebMVideo video;
        ASSERT_EQ(video.Open(path.c_str(), nullptr, 0, 1.0f), 0);
        ASSERT_TRUE(video.Play(nullptr, false, false, true, false));
        ASSERT_NE(video.GetTexture(), nullptr);
        EXPECT_EQ(video.GetTexture()->getWidth(), c.tw) << c.w << "x" << c.h;
        EXPECT_EQ(video.GetTexture()->getHeight(), c.th) << c.w << "x" << c.h;
        EXPECT_EQ(video.GetTexture()->getFormat(), static_cast<int32_t>(rgb24));
        EXPECT_FLOAT_EQ(video.TextureExtentU(), c.u) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(video.TextureExtentV(), c.v) << c.w << "x" << c.h;
        EXPECT_NE(video.Image(), nullptr);
    }
    EXPECT_EQ(WebMVideo::TextureSize(1), 1);
    EXPECT_EQ(WebMVideo::TextureSize(0), 1);
    EXPECT_EQ(WebMVideo::TextureSize(257), 512);
    EXPECT_EQ(WebMVideo::TextureSize(8192), 8192);
}

// ---- Drawing ----------------------------------------------------------------------------------

TEST(LegacyMovieFit, TheWindowIsFilledOneWayAndCentredTheOther)
{
    struct Case {
        int ww, wh, w, h;
        Rect_i want;
    } cases[] = {
        {1024, 768, 640, 360, {0, 96, 1024, 576}},   // 16:9: as wide as the window
        {1024, 768, 640, 480, {0, 0, 1024, 768}},    // 4:3 exactly: as wide
        {1024, 768, 500, 400, {32, 0, 960, 768}},    // 5:4 is taller than 4:3: as tall
        {1600, 900, 640, 480, {0, -150, 1600, 1200}},  // a wide window: 4:3 runs past it
        {800, 600, 180, 320, {231, 0, 337, 600}},    // upright
    };
    for (const Case& c : cases) {
        const Rect_i r = WebMVideo::FitArea(c.ww, c.wh, c.w, c.h);
        EXPECT_EQ(r, c.want) << c.w << "x" << c.h << " on " << c.ww << "x" << c.wh << ": " << r.x << "," << r.y << " "
                             << r.width << "x" << r.height;
    }
}

// Fitted to the screen, a 16:9 movie on a 1024 x 768 window is one white quad of 1024 x 576 pixels
// from 96 down, showing the texture up to its extent, the picture's top at the top.
TEST_F(LegacyMovie, FitToScreenDrawsOneWhiteQuadInTheWindowsPixels)
{
    const std::string path = Save(dir, "wide.webm", PictureMovie(64, 36, [](int, WebMWriter::Picture&) {}));
    LuaConfig config("movie");
    config.RunString(("t = { filenameV = '" + path + "', fitScreen = 1 }").c_str(), false);
    config.PushTable("t");
    WebMVideo video;
    ASSERT_EQ(video.Open(config, nullptr, 0), 0);
    ASSERT_TRUE(video.Play(nullptr, false, false, true, false));
    video.Draw(nullptr, Rect_i{100, 100, 50, 50}, Rect_i{100, 100, 50, 50});
    const auto quads = Textured();
    ASSERT_EQ(quads.size(), 1u);
    ASSERT_EQ(proxy.sent.size(), 1u) << "one quad and nothing else";
    const UIPrimitiveKit::Sent& q = quads[0];
    EXPECT_EQ(q.texture, video.GetTexture());
    // Corners 0 top-left and 2 bottom-right, from the frame's bottom-left.
    EXPECT_NEAR(PixelX(q.v[0]), 0.0f, 0.01f);
    EXPECT_NEAR(PixelX(q.v[2]), 1024.0f, 0.01f);
    EXPECT_NEAR(768.0f - PixelY(q.v[0]), 96.0f, 0.01f);
    EXPECT_NEAR(768.0f - PixelY(q.v[2]), 96.0f + 576.0f, 0.01f);
    for (int k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ(q.v[0].values[kFatColour + k], 1.0f);
    EXPECT_FLOAT_EQ(q.v[0].values[kFatUV], 0.0f);
    EXPECT_FLOAT_EQ(q.v[0].values[kFatUV + 1], 36.0f / 64.0f);
    EXPECT_FLOAT_EQ(q.v[2].values[kFatUV], 1.0f);
    EXPECT_FLOAT_EQ(q.v[2].values[kFatUV + 1], 0.0f);
}

// In an element the area is cut to the clip and the texture's part with it; an area the clip does
// not meet draws nothing; a hidden element draws nothing.
TEST_F(LegacyMovie, AnElementsAreaIsCutToTheClipWithTheTextureInProportion)
{
    Frame(800, 600);
    const std::string path = Save(dir, "movie.webm", PictureMovie(64, 48, [](int, WebMWriter::Picture&) {}));
    WebMVideo video;
    ASSERT_EQ(video.Open(path.c_str(), nullptr, 0, 1.0f), 0);
    ASSERT_TRUE(video.Play(nullptr, false, false, true, false));
    const float U = 1.0f, V = 0.75f;
    struct Case {
        Rect_i clip;
        bool drawn;
        float l, t, r, b;          // interface units
        float u0, vTop, u1, vBottom;
    } cases[] = {
        {{0, 0, 800, 600}, true, 100, 100, 300, 200, 0, V, U, 0},
        {{200, 0, 800, 600}, true, 200, 100, 300, 200, U / 2, V, U, 0},      // the left half outside
        {{0, 150, 250, 600}, true, 100, 150, 250, 200, 0, V / 2, 0.75f * U, 0},
        {{400, 0, 100, 600}, false, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        proxy.sent.clear();
        video.Draw(nullptr, Rect_i{100, 100, 200, 100}, c.clip);
        const auto quads = Textured();
        ASSERT_EQ(quads.size(), c.drawn ? 1u : 0u) << c.clip.x;
        if (!c.drawn)
            continue;
        const UIPrimitiveKit::Sent& q = quads[0];
        EXPECT_NEAR(q.v[0].values[kFatPosition] * 800.0f, c.l, 0.01f) << c.clip.x;
        EXPECT_NEAR(600.0f - q.v[0].values[kFatPosition + 1] * 600.0f, c.t, 0.01f) << c.clip.x;
        EXPECT_NEAR(q.v[2].values[kFatPosition] * 800.0f, c.r, 0.01f) << c.clip.x;
        EXPECT_NEAR(600.0f - q.v[2].values[kFatPosition + 1] * 600.0f, c.b, 0.01f) << c.clip.x;
        EXPECT_NEAR(q.v[0].values[kFatUV], c.u0, 1e-5f) << c.clip.x;
        EXPECT_NEAR(q.v[0].values[kFatUV + 1], c.vTop, 1e-5f) << c.clip.x;
        EXPECT_NEAR(q.v[2].values[kFatUV], c.u1, 1e-5f) << c.clip.x;
        EXPECT_NEAR(q.v[2].values[kFatUV + 1], c.vBottom, 1e-5f) << c.clip.x;
    }
    // A hidden element neither draws nor counts the draw.
    UI::InterfaceElement hidden(nullptr, "hidden");
    hidden.SetVisible(false);
    const int draws = video.DrawCount();
    proxy.sent.clear();
    video.Draw(&hidden, Rect_i{100, 100, 200, 100}, Rect_i{0, 0, 800, 600});
    EXPECT_TRUE(proxy.sent.empty());
    EXPECT_EQ(video.DrawCount(), draws);
}

// The movie's time starts at the second draw; with the loop flag the frame after the last is the
// first again and the clock starts over; without it nothing is drawn past the end.
TEST_F(LegacyMovie, TheClockRestartsOnTheFirstTwoDrawsAndALoopRewinds)
{
    const std::string path = Save(dir, "steps.webm", GreyStepMovie(10, 25));
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        WebMVideo video;
        ASSERT_EQ(video.Open(path.c_str(), nullptr, 0, 1.0f), 0);
        ASSERT_TRUE(video.Play(nullptr, false, false, true, loop));
        const Rect_i element{0, 0, 64, 48}, clip{0, 0, 800, 600};
        AdvanceMs(500);  // time before the first draw does not count
        video.Draw(nullptr, element, clip);
        EXPECT_EQ(video.DecodedFrames(), 2);
        AdvanceMs(300);  // nor between the first two draws
        video.Draw(nullptr, element, clip);
        EXPECT_EQ(video.DecodedFrames(), 2);
        EXPECT_EQ(FrameShown(video.Image()), 1);
        AdvanceMs(100);  // 100 ms: 165 ms, the 160 ms block
        video.Draw(nullptr, element, clip);
        EXPECT_EQ(video.DecodedFrames(), 5);
        EXPECT_EQ(FrameShown(video.Image()), 4);
        AdvanceMs(170);  // 270 ms: 335 ms, the 320 ms block
        proxy.sent.clear();
        video.Draw(nullptr, element, clip);
        EXPECT_EQ(FrameShown(video.Image()), 8);
        EXPECT_EQ(Textured().size(), 1u);
        AdvanceMs(100);  // past the last block (360 ms): the end of the track
        proxy.sent.clear();
        video.Draw(nullptr, element, clip);
        if (!loop) {
            EXPECT_TRUE(Textured().empty());
            continue;
        }
        // Rewound to the first block at a clock started over.
        EXPECT_EQ(Textured().size(), 1u);
        EXPECT_EQ(video.DecodedFrames(), 2);
        EXPECT_EQ(FrameShown(video.Image()), 1);
        AdvanceMs(100);
        video.Draw(nullptr, element, clip);
        EXPECT_EQ(FrameShown(video.Image()), 4);
    }
}

// ---- Sound ------------------------------------------------------------------------------------

TEST(LegacyMovieSamples, SamplesScaleAndClampToPlusMinus32767)
{
    struct Case {
        float sample, gain;
        int16_t want;
    } cases[] = {
        {-1.0f, 1.0f, -32767}, {1.0f, 1.0f, 32767}, {-2.0f, 1.0f, -32767}, {2.0f, 0.75f, 32767},
        {0.5f, 0.75f, 12287},  {-0.5f, 0.75f, -12287}, {0.0f, 1.0f, 0}, {0.25f, 0.5f, 4095},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebMVideo::ToSample(c.sample, c.gain), c.want) << c.sample << " x " << c.gain;
}

class LegacyMovieSound : public MovieKit::SoundCapture<WebMVideo> {
protected:
    QvTest::TempDir dir;
};

// The logo's 440 Hz tone (amplitude 0.5) is heard at sample x 32767 x the master volume x the
// multiplier on both sides, from stereo and mono tracks alike: a mono track's samples are taken by
// its own channel count (read as two channels, it would play an octave up in half the time).
TEST_F(LegacyMovieSound, TheToneIsHeardAtTheMasterVolumeTimesTheMultiplier)
{
    struct Case {
        int channels;
        float multiplier, master;
    } cases[] = {{2, 1.0f, 0.75f}, {1, 1.0f, 0.75f}, {2, 0.5f, 0.75f}, {2, 1.0f, 1.25f}};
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
        const WAVEFORMATEX& f = video.Format();
        EXPECT_EQ(f.wFormatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(f.nChannels, c.channels);
        EXPECT_EQ(f.nSamplesPerSec, 44100u);
        EXPECT_EQ(f.wBitsPerSample, 16);
        EXPECT_EQ(f.nBlockAlign, 2 * c.channels);
        EXPECT_EQ(f.nAvgBytesPerSec, 44100u * 2u * static_cast<unsigned>(c.channels));
        Advance(video, 70);  // 3.25 s
        const size_t onset = Onset();
        ASSERT_LT(onset, captured.size() / 2) << "nothing was heard";
        const double want = 0.5 * c.master * c.multiplier * 32767;
        for (int side : {0, 1}) {
            const std::vector<double> tone = Side(side, onset + 4410, 44100);
            // The tone's peak, measured by its 440 Hz component, within 1%.
            EXPECT_NEAR(Goertzel(tone, 440), want, want * 0.01) << "side " << side;
            EXPECT_LT(Goertzel(tone, 880), want * 0.01) << "side " << side;
            // The samples' own peak carries the codec's ripple too.
            double peak = 0;
            for (double v : tone)
                peak = std::max(peak, std::fabs(v));
            EXPECT_NEAR(peak, want, want * 0.03) << "side " << side;
        }
        // Two seconds of tone, then silence.
        const std::vector<double> after = Side(0, onset + 2 * 44100 + 4096, 8192);
        double level = 0;
        for (double v : after)
            level = std::max(level, std::fabs(v));
        EXPECT_LT(level, want * 0.02);
        video.Close();
        EXPECT_FALSE(video.HasAudioThread());
        EXPECT_FALSE(video.HasSoundOutput());
        // Closed, the movie has no track left to decode or draw.
        int decoded = 0;
        EXPECT_EQ(video.GetFrame(0, &decoded), 1);
        EXPECT_FALSE(video.HasAudioTrack());
    }
}

// The sound buffer is 262144 bytes, notified at its two halves and when it stops; Stop halts the
// sound where it is and the movie's clock with it.
TEST_F(LegacyMovieSound, TheBufferIsNotifiedAtItsHalvesAndStopHaltsSoundAndClock)
{
    const std::string path = Save(dir, "logo.webm", Logo(2));
    WebMVideo video;
    ASSERT_EQ(video.Open(path.c_str(), nullptr, 0, 1.0f), 0);
    ASSERT_TRUE(video.Play(nullptr, false, false, true, false));
    EXPECT_EQ(video.OutputBufferBytes(), 262144u);
    EXPECT_EQ(video.NotificationOffset(0), 0u);
    EXPECT_EQ(video.NotificationOffset(1), 131072u);
    EXPECT_EQ(video.NotificationOffset(2), static_cast<uint32_t>(DSBPN_OFFSETSTOP));
    Advance(video, 40);
    const uint32_t before = video.OutputPlayPosition();
    EXPECT_GT(before, 0u);
    video.Stop();
    const float clock = video.ClockMs();
    std::vector<int16_t> out(kBlockFrames * 2);
    for (int i = 0; i < 4; ++i)
        AIL_manual_clock_advance(IDirectSound_Mac::s_DigitalDriver, kBlockFrames, out.data());
    EXPECT_EQ(video.OutputPlayPosition(), before);
    EXPECT_EQ(std::count(out.begin(), out.end(), int16_t(0)), static_cast<long>(out.size())) << "silent once stopped";
    // The clock reads the real counter: the playing above took time it would have counted.
    EXPECT_FLOAT_EQ(video.ClockMs(), clock) << "the clock is stopped";
    video.Close();
    EXPECT_FALSE(video.HasAudioThread());
}

// With "nosound" the movie plays its pictures without any sound output.
TEST_F(LegacyMovieSound, NosoundStartsNoSoundOutput)
{
    const std::string path = Save(dir, "logo.webm", Logo(2));
    QvTest::Option nosound("nosound", "");
    WebMVideo video;
    ASSERT_EQ(video.Open(path.c_str(), nullptr, 0, 1.0f), 0);
    EXPECT_FALSE(video.HasAudioTrack());
    std::vector<uint8_t> rgb(320 * 240 * 3);
    ASSERT_TRUE(video.Play(rgb.data(), false, false, false, false));
    EXPECT_FALSE(video.HasAudioThread());
    EXPECT_FALSE(video.HasSoundOutput());
    int decoded = 0;
    EXPECT_EQ(video.GetFrame(1000, &decoded), 0);
    EXPECT_GT(decoded, 0);
}

}  // namespace
