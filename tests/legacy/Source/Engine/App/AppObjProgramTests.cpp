// The installed legacy program end to end: started through the bundle's launcher, it walks its
// start-up list, opens its window with a compatibility-profile context, runs its main loop until it
// is asked to quit (SIGTERM, as the system asks) and takes the list down; its last frame is the
// colour every pass clears to.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "tests/Support/TestSupport.h"

namespace {

std::map<std::string, std::string> Environment(const std::string& home)
{
    std::map<std::string, std::string> env = {{"XDG_DATA_HOME", home}, {"XDG_CONFIG_HOME", home + "/config"},
                                              {"SDL_AUDIODRIVER", "dummy"}};
    const char* display = std::getenv("DISPLAY");
    env["SDL_VIDEODRIVER"] = display != nullptr && display[0] != '\0' ? "x11" : "offscreen";
    return env;
}

std::vector<std::string> Arguments(const std::string& log, const std::string& shot)
{
    return {QvTest::InstalledProgram("AppBundleExe"), "-CorvaskExe=QV2P_Exe", "-logfilename=" + log,
            "-saveLastFrame=" + shot};
}

TEST(Prevel, StartsRunsAndQuitsOnSigterm)
{
    QvTest::TempDir home;
    const std::string log = home / "Qv2.log";
    const std::string shot = home / "last.png";
    const QvTest::ProcessResult result = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), Arguments(log, shot), Environment(home.Path()),
        [&] { return QvTest::Exists(log) && QvTest::ReadFile(log).find("AppObj: main loop running") != std::string::npos; },
        SIGTERM, 60);
    ASSERT_TRUE(result.stopped) << result.errors;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
    size_t at = 0;
    for (const char* line : {"GL Version: 4.5 (Compatibility Profile) Mesa", "AppObj: start-up list up: 75 entries",
                             "AppObj: main loop running", "AppObj: main loop ended", "AppObj: last frame saved as",
                             "LogFile: closing the log"}) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << "\"" << line << "\" missing or out of order in:\n" << text;
        at = found;
    }

    // The saved frame is the clear colour, every pixel.
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* frame = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(frame, nullptr);
    EXPECT_GT(frame->w, 0);
    size_t wrong = 0;
    for (int y = 0; y < frame->h; ++y) {
        const auto* row = static_cast<const unsigned char*>(frame->pixels) + static_cast<size_t>(y) * frame->pitch;
        for (int x = 0; x < frame->w; ++x)
            wrong += row[x * 3] != AppObj::kClearColour[0] || row[x * 3 + 1] != AppObj::kClearColour[1] ||
                     row[x * 3 + 2] != AppObj::kClearColour[2];
    }
    SDL_FreeSurface(frame);
    EXPECT_EQ(wrong, 0u);
}

}  // namespace
