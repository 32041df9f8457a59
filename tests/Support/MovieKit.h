// What both editions' movie player suites share: movies made by the project's WebM writer (a grey
// step per frame, the logo with its tone), saved into a test folder, and the sound a player makes
// captured over the emulated DirectSound on the sound library's manual clock, measured by Goertzel.
// Header only: each edition's suite compiles it against its own player.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "Compat/Miles/mss.h"
#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "tests/Support/TestSupport.h"
#include "tools/webmtool/WebMWriter.h"
#include "VRK3/Private/Emu/Win/VRK.DirectSound.Miles.h"

namespace MovieKit {

using WebMWriter::Bytes;

// A movie whose frame i is a flat grey of luma 20 + 8 i (so each picture tells which frame it is).
inline Bytes GreyStepMovie(int frames, int fps, int width = 64, int height = 48)
{
    WebMWriter::Movie movie;
    WebMWriter::TrackInfo video;
    video.codecId = "V_VP8";
    video.width = width;
    video.height = height;
    video.defaultDurationNs = static_cast<uint64_t>(1e9 / fps);
    movie.tracks.push_back(video);
    std::string error;
    EXPECT_TRUE(WebMWriter::EncodeVP8(
        width, height, fps, frames,
        [](int i, WebMWriter::Picture& p) { std::fill(p.y.begin(), p.y.end(), static_cast<uint8_t>(20 + 8 * i)); }, 1,
        movie.frames, error))
        << error;
    return WebMWriter::Mux(movie);
}

inline Bytes Logo(int channels, bool audio = true, double seconds = 2.0)
{
    WebMWriter::LogoSettings s;
    s.channels = channels;
    s.audio = audio;
    s.seconds = seconds;
    Bytes out;
    std::string error;
    EXPECT_TRUE(WebMWriter::BuildLogo(s, out, error)) << error;
    return out;
}

inline std::string Save(const QvTest::TempDir& dir, const std::string& name, const Bytes& bytes)
{
    const std::string path = dir / name;
    QvTest::WriteFile(path, std::string(bytes.begin(), bytes.end()));
    return path;
}

// The amplitude of the `hertz` component of x.
inline double Goertzel(const std::vector<double>& x, double hertz, double rate = 44100)
{
    constexpr double kPi = 3.14159265358979323846;
    const double w = 2.0 * kPi * hertz / rate;
    const double c = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (double v : x) {
        const double s = v + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(x.size());
}

constexpr uint32_t kBlockFrames = 2048;

// The application active and the manual clock on while a test lives; the players' master volume
// put back after it. Player: a movie player with OutputPlayPosition, AudioWakes and
// m_flMasterAudioVolume.
template <class Player>
class SoundCapture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Corvask::Corvask_AppMac::Inst().SetInactive(false);
        AIL_set_preference(DIG_MANUAL_CLOCK, 1);
    }
    void TearDown() override
    {
        AIL_set_preference(DIG_MANUAL_CLOCK, 0);
        Corvask::Corvask_AppMac::Inst().SetInactive(true);
        Player::m_flMasterAudioVolume = 0.75f;
    }
    // Plays `blocks` blocks of the manual clock, waiting (polling) after each notification until
    // the movie's audio thread has answered it: offsets 0 and 131072 notify as the play position
    // passes them.
    void Advance(Player& video, int blocks)
    {
        for (int i = 0; i < blocks; ++i) {
            const uint32_t before = video.OutputPlayPosition();
            std::vector<int16_t> out(kBlockFrames * 2);
            AIL_manual_clock_advance(IDirectSound_Mac::s_DigitalDriver, kBlockFrames, out.data());
            captured.insert(captured.end(), out.begin(), out.end());
            const uint32_t after = video.OutputPlayPosition();
            for (uint32_t offset : {0u, 131072u})
                if ((before <= offset && after > offset) || (after < before && (offset >= before || after > offset)))
                    ++expectedWakes;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (video.AudioWakes() < expectedWakes && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ASSERT_GE(video.AudioWakes(), expectedWakes) << "the audio thread did not answer a notification";
        }
    }
    // One side (0 left, 1 right) of the captured frames from `from`.
    std::vector<double> Side(int side, size_t from, size_t frames) const
    {
        std::vector<double> out;
        for (size_t i = from; i < from + frames && 2 * i + 1 < captured.size(); ++i)
            out.push_back(captured[2 * i + side]);
        return out;
    }
    // The first frame that is not silent.
    size_t Onset() const
    {
        for (size_t i = 0; i < captured.size() / 2; ++i)
            if (captured[2 * i] != 0 || captured[2 * i + 1] != 0)
                return i;
        return captured.size() / 2;
    }
    std::vector<int16_t> captured;
    int expectedWakes = 0;
};

}  // namespace MovieKit
