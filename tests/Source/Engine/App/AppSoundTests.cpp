// The installed program heard: the demo level's sound and music and the demo mission's speech
// through SDL's disk driver. Its cases run alone (RUN_SERIAL): under one display a second program's
// window takes the focus, and an application without focus writes silence into its sound buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tests/Source/Engine/App/AppTestSupport.h"

namespace {

std::map<std::string, std::string> Environment(const std::string& home)
{
    std::map<std::string, std::string> env = {{"XDG_DATA_HOME", home}, {"XDG_CONFIG_HOME", home + "/config"}};
    const char* display = std::getenv("DISPLAY");
    env["SDL_VIDEODRIVER"] = display != nullptr && display[0] != '\0' ? "x11" : "offscreen";
    return env;
}

// The demo level heard through SDL's disk driver: the raw 16-bit stereo output at 44,100 Hz that
// the program writes, polled once the level runs until a second of it holds the 220 Hz ambient
// loop placed beside the opening view, the 770 Hz loop in the codec's format beside it (mixed by
// the codec device), the near fleet's engine hums and the level's 440 Hz music; with -nosound the
// same run writes silence. The level's sound is judged on the seconds written while it ran: once
// the program is told to stop, its sound engine stops every sound and the music stream plays out
// what it has buffered (up to a second and a half) before the program ends.
struct Heard {
    double hum = 0;      // the 220 Hz loop's amplitude on the left side
    double frigate = 0;  // the frigates' 110 Hz engine hum
    double cruiser = 0;  // the cruisers' 82.5 Hz engine hum
    double codec = 0;    // the codec loop's 770 Hz
    double music = 0;    // the level's music, 440 Hz
    double other = 0;    // the amplitude at 600 Hz, where nothing plays
    size_t frames = 0;
};

Heard Listen(const std::string& file)
{
    Heard heard;
    if (!QvTest::Exists(file))
        return heard;
    const std::string bytes = QvTest::ReadFile(file);
    heard.frames = bytes.size() / 4;
    if (heard.frames < 44100)
        return heard;
    // The last second written.
    std::vector<double> left;
    for (size_t i = heard.frames - 44100; i < heard.frames; ++i) {
        int16_t v = 0;
        std::memcpy(&v, bytes.data() + 4 * i, 2);
        left.push_back(v);
    }
    auto amplitude = [&left](double hertz) {
        const double w = 2.0 * 3.14159265358979323846 * hertz / 44100.0;
        const double c = 2.0 * std::cos(w);
        double s1 = 0, s2 = 0;
        for (double v : left) {
            const double s0 = v + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        return 2.0 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) / static_cast<double>(left.size());
    };
    heard.hum = amplitude(220);
    heard.frigate = amplitude(110);
    heard.cruiser = amplitude(82.5);
    heard.codec = amplitude(770);
    heard.music = amplitude(440);
    heard.other = amplitude(600);
    return heard;
}

// The least the level's music gives: its track's 12,000 at the music volume 0.75 and the level
// record's lowest factor 0.3 (the engines' hums, clipped in the mix, put a little of 440 Hz in it too,
// never this much).
constexpr double kMusicLeast = 12000 * 0.75 * 0.3;

// A second within every bound the test asserts below. The near fleet's engine hums meet in phase
// and clip in the mix, and a clipped second's odd harmonics of 110 Hz fall on 550 and 770 Hz: the
// poll waits for a second that holds every sound at its level.
bool Within(const Heard& h)
{
    return h.hum > 12000 * 0.75 * 0.25 && h.hum < 12000 * 0.75 * 1.01 && h.codec > 12000 * 0.75 * 0.25 &&
           h.codec < 12000 * 0.75 * 1.05 && h.frigate > 500 && h.cruiser > 500 && h.other < 100 &&
           h.music > kMusicLeast && h.music < 12000 * 0.75 * 1.05;
}

TEST(AppSound, TheDemoLevelsAmbientLoopAndEngineHumsAreHeardThroughTheDiskDriver)
{
    // An application without focus writes silence into its sound buffers, and only a display
    // server gives the window focus (the offscreen driver never does).
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0')
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    for (const bool silent : {false, true}) {
        QvTest::TempDir home;
        const std::string audio = home / "audio.raw";
        std::map<std::string, std::string> env = Environment(home.Path());
        env["SDL_AUDIODRIVER"] = "disk";
        env["SDL_DISKAUDIOFILE"] = audio;
        std::vector<std::string> argv = {QvTest::InstalledProgram("AppBundleExe"), "-CorvaskExe=QV2HD_Exe",
                                         "-logfilename=" + (home / "QvNX.log"), "-load=TwoFleets"};
        if (silent)
            argv.push_back("-nosound");
        const std::string levelLine = "Game Renderer: level running";
        Heard heard;
        const QvTest::ProcessResult result = QvTest::RunAndStop(
            argv[0], argv, env,
            [&] {
                const std::string log = home / "QvNX.log";
                if (!QvTest::Exists(log) || QvTest::ReadFile(log).find(levelLine) == std::string::npos)
                    return false;
                // Silent: nothing is ever written, so the level running is enough. Else until the
                // last second written holds every sound at its level (or twelve seconds were written).
                if (silent)
                    return true;
                heard = Listen(audio);
                return Within(heard) || heard.frames > 44100 * 12;
            },
            SIGTERM, 240);
        EXPECT_TRUE(result.stopped) << result.errors;
        if (silent) {
            heard = Listen(audio);
            EXPECT_LT(heard.hum, 1.0) << "-nosound plays nothing";
            EXPECT_LT(heard.codec, 1.0) << "-nosound plays nothing";
            EXPECT_LT(heard.music, 1.0) << "-nosound plays nothing";
        } else {
            // Beside the camera the envelope gives full volume at the effects volume 0.75 of the
            // tone's 12,000: at most 9,000, and not below the envelope's last point before silence.
            EXPECT_GT(heard.hum, 12000 * 0.75 * 0.25) << heard.frames << " frames";
            EXPECT_LT(heard.hum, 12000 * 0.75 * 1.01);
            // The codec's loop the same way (its frequency lies within a fifth of a hertz of 770,
            // and the codec's quantising moves its level by a few per cent).
            EXPECT_GT(heard.codec, 12000 * 0.75 * 0.25) << "the codec device's loop";
            EXPECT_LT(heard.codec, 12000 * 0.75 * 1.05);
            // The near fleet's ships, all within the envelope's full volume, hum at their engines.
            EXPECT_GT(heard.frigate, 500.0) << "the frigates' engines";
            EXPECT_GT(heard.cruiser, 500.0) << "the cruiser's engines";
            EXPECT_LT(heard.other, 100.0);
            // The level's music at its tuning: the music volume 0.75 times the level record's
            // factor for the nearest ship's distance (0.3 to 1) of the track's 12,000.
            EXPECT_GT(heard.music, kMusicLeast) << "the level's music";
            EXPECT_LT(heard.music, 12000 * 0.75 * 1.05) << "the level's music";
        }
    }
}

// The amplitude of `hertz` in `count` samples from `from` (Goertzel), normalised so that a sine of
// amplitude A gives A.
double ToneAmplitude(const std::vector<double>& x, size_t from, size_t count, double hertz)
{
    const double w = 2.0 * 3.14159265358979323846 * hertz / 44100.0;
    const double c = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (size_t i = from; i < from + count; ++i) {
        const double s0 = x[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return 2.0 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) / static_cast<double>(count);
}

// What the player hears of the demo mission: fleet command's speech, the 550 Hz line of the
// mission's subtitle, for the line's length (1.5 s) only (the opening cinematic's lines before it
// are other tones). Measured in tenths of a second of the left side,
// the tone against the amplitude at 500 and 600 Hz, where nothing plays.
TEST(AppSound, TheDemoMissionsSpeechIsHeardForItsLength)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0')
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    QvTest::TempDir home;
    const std::string audio = home / "audio.raw";
    const std::string log = home / "QvNX.log";
    std::map<std::string, std::string> env = Environment(home.Path());
    env["SDL_AUDIODRIVER"] = "disk";
    env["SDL_DISKAUDIOFILE"] = audio;
    const std::vector<std::string> argv = {QvTest::InstalledProgram("AppBundleExe"), "-CorvaskExe=QV2HD_Exe",
                                           "-logfilename=" + log, "-load=TwoFleets",
                                           "-scriptFile=data:LevelData/Multiplayer/Demo/DemoMission.lua"};
    // Until the speech has started and some seconds of game have passed after it.
    const QvTest::ProcessResult result = QvTest::RunAndStop(
        argv[0], argv, env,
        [&] {
            if (!QvTest::Exists(log))
                return false;
            const std::string text = QvTest::ReadFile(log);
            // The line follows the opening cinematic and the location card; then two more calls of
            // the two-second rule.
            const size_t spoken = text.find("DemoMission: fleet command speaks for ");
            const size_t call = spoken != std::string::npos ? text.find("DemoMission: two-second rule, call ", spoken)
                                                            : std::string::npos;
            return call != std::string::npos &&
                   text.find("DemoMission: two-second rule, call ", call + 1) != std::string::npos;
        },
        SIGTERM, 300);
    EXPECT_TRUE(result.stopped) << result.errors;
    const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
    const size_t card = text.find("DemoMission: location card shown");
    const size_t spoken = text.find("DemoMission: fleet command speaks for 1.5 s");
    EXPECT_NE(card, std::string::npos) << text;
    EXPECT_NE(spoken, std::string::npos) << "the subtitle lasts its speech's length" << text;
    EXPECT_LT(card, spoken);
    EXPECT_NE(text.find("DemoMission: countdown to the reinforcements"), std::string::npos) << text;
    ASSERT_TRUE(QvTest::Exists(audio));
    const std::string bytes = QvTest::ReadFile(audio);
    std::vector<double> left(bytes.size() / 4);
    for (size_t i = 0; i < left.size(); ++i) {
        int16_t v = 0;
        std::memcpy(&v, bytes.data() + 4 * i, 2);
        left[i] = v;
    }
    constexpr size_t kTenth = 4410;
    ASSERT_GT(left.size(), 40 * kTenth) << "at least four seconds written";
    // The line is the longest stretch of tenths with the tone, from its first tenth to its last.
    // The near fleet's 110 Hz engine hums drive the mix into its limits, and the clipped hum has a
    // 550 Hz harmonic of its own that 500 and 600 Hz lack: a tenth holds the line's tone only where
    // 550 Hz stands well above both its neighbours and its usual level over the whole recording
    // (the line is a second and a half of nearly a minute). A loaded machine lets the mixer fall
    // behind, and the disk driver then writes silence: a gap of up to four tenths inside the line
    // does not end it. Where the speech went on meanwhile, the line keeps its span with fewer
    // tenths heard; where it waited, it keeps its tenths heard over a longer span. Either is the
    // line heard for its length; the line heard twice, or cut short, is neither. Where the tone was
    // heard is listed when it fails.
    constexpr int kGapBridged = 4;
    std::vector<double> tone, quiet;
    for (size_t from = 0; from + kTenth <= left.size(); from += kTenth) {
        tone.push_back(ToneAmplitude(left, from, kTenth, 550));
        quiet.push_back(std::max(ToneAmplitude(left, from, kTenth, 500), ToneAmplitude(left, from, kTenth, 600)));
    }
    std::vector<double> sorted = tone;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    const double usual = sorted[sorted.size() / 2];
    int span = 0, count = 0, first = -1, last = -1, heardInStretch = 0;
    const int tenths = static_cast<int>(tone.size());
    std::string heard;
    for (int t = 0; t < tenths; ++t) {
        const double floor = std::max({200.0, 4.0 * quiet[static_cast<size_t>(t)], 3.0 * usual});
        if (tone[static_cast<size_t>(t)] <= floor)
            continue;
        if (last < 0 || t - last - 1 > kGapBridged) {
            first = t;
            heardInStretch = 0;
        }
        last = t;
        ++heardInStretch;
        if (last - first + 1 > span) {
            span = last - first + 1;
            count = heardInStretch;
        }
        heard += " " + std::to_string(t);
    }
    // A machine starved by other tests loses up to a third of the line's sound (seen: ten tenths
    // heard over eleven); a line cut to a blip, or heard twice, still fails.
    const auto lineLong = [](int tenthsOfIt) { return tenthsOfIt >= 10 && tenthsOfIt <= 17; };
    EXPECT_TRUE(lineLong(span) || (lineLong(count) && span <= count + 10))
        << "fleet command's line, fifteen tenths long: heard in " << count << " tenths over " << span << " (of "
        << tenths << " tenths; heard at" << heard << ")";
}

}  // namespace
