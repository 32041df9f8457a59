// How the legacy program's end-to-end suites start the installed program: its environment (a
// documents folder of the test's own, silent sound, the offscreen video driver without a display),
// its first arguments, where its log lands and a data folder copy with one file written over.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/Support/TestSupport.h"

namespace LegacyProgramKit {

inline std::map<std::string, std::string> Environment(const std::string& home)
{
    std::map<std::string, std::string> env = {{"XDG_DATA_HOME", home}, {"XDG_CONFIG_HOME", home + "/config"},
                                              {"SDL_AUDIODRIVER", "dummy"}};
    const char* display = std::getenv("DISPLAY");
    env["SDL_VIDEODRIVER"] = display != nullptr && display[0] != '\0' ? "x11" : "offscreen";
    return env;
}

// The start-up movies are left out ("-noMovies"): the suites that test them take the option away.
inline std::vector<std::string> Arguments(const std::string& shot)
{
    return {QvTest::InstalledProgram("AppBundleExe"), "-CorvaskExe=QV2P_Exe", "-saveLastFrame=" + shot, "-noMovies"};
}

// The program's log: Qv2.log in its documents folder, which is the data folder (`home`) with the
// bundle's path name and the legacy edition's suffix.
inline std::string DocumentsLog(const std::string& home) { return home + "/Quorvane/2P/Qv2.log"; }

// The installed program's data folder.
inline std::string InstalledData()
{
    const std::string program = QvTest::InstalledProgram("AppBundleExe");
    return program.substr(0, program.rfind("/MacOS/")) + "/Assets/Quorvane2Prevel/data";
}

// A copy of the installed program's data folder in `home` with one file (a path under the data
// folder) written over: the copy's path, for the option -datapath.
inline std::string DataCopyWith(const QvTest::TempDir& home, const std::string& file, const std::string& text)
{
    const std::string data = home / "data";
    std::filesystem::copy(InstalledData(), data, std::filesystem::copy_options::recursive);
    QvTest::WriteFile(data + "/" + file, text);
    return data;
}

// The interface's settings with the style sheets alone: a data folder with them starts the front
// end without screens, so that a frame shows what the renderer and the cursor draw alone.
inline const char* kSettingsWithoutScreens =
    "StyleSheets = {\n    DefaultStyleSheet = { filename = \"DATA:\\\\UI\\\\NewUI\\\\StyleSheet.lua\" },\n}\n";

// A copy of the installed data folder whose front end shows no screens (its path, for -datapath),
// with one more file written over when `file` is given.
inline std::string DataCopyWithoutScreens(const QvTest::TempDir& home, const char* file = nullptr,
                                          const std::string& text = "")
{
    const std::string data = DataCopyWith(home, "UI/NewUI/UISettings.lua", kSettingsWithoutScreens);
    if (file != nullptr)
        QvTest::WriteFile(data + "/" + file, text);
    return data;
}

}  // namespace LegacyProgramKit

// A saved frame against the reference picture `name` of tests/legacy/Source/Engine/App/references/:
// each channel within 8, at most 0.5 % of the pixels outside (defined with the application's program
// tests, in the same test program). Empty when they match, else what differs.
std::string CompareFrameWithReference(const std::string& shot, const std::string& name);
