// The installed legacy program's sensors view as a person opens it: a skirmish started from the
// main menu, the sensors key (space) pressed in the game, the zoom out to the far view bringing up
// the filter legend beside the world plane. The last frame, the view open with its legend, is
// compared with a reference picture.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/App/LegacyProgramKit.h"

namespace PrevelSensorsProgram {

using namespace LegacyProgramKit;

void ExpectInOrder(const std::string& text, const std::vector<std::string>& lines)
{
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << "\"" << line << "\" missing or out of order in:\n" << text;
        at = found + line.size();
    }
}

TEST(PrevelSensors, TheSpaceKeyOpensTheSensorsViewWithItsFilterLegend)
{
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    const std::string shot = home / "sensors.png";
    // The legend is loaded with the game's screens but stays down until the far view: the script
    // waits for it only after the key.
    QvTest::WriteFile(home / "input.txt",
                      "wait NewProfile\nclick NewProfile m_btnCreateNew\nwait NewMainMenu\nframes 5\n"
                      "click NewMainMenu btnPlayerVsCPU\nwait GameSetup\n"
                      "click GameSetup ddLstChooseMap\nframes 5\n"
                      "click GameSetup ddLstChooseMap/=(4) Four-way skirmish\nframes 5\n"
                      "wait GameSetup txtBtnSTARTGAME\nclick GameSetup txtBtnSTARTGAME\n"
                      "wait NewTaskbar\nframes 30\n"
                      "key 32\nwait SMFiltersMenu\nframes 60\n");
    std::vector<std::string> arguments = Arguments(shot);
    for (const char* option : {"-windowed", "-w=640", "-h=480"})
        arguments.push_back(option);
    arguments.push_back("-inputScript=" + (home / "input.txt"));
    const auto read = [&] { return QvTest::Exists(log) ? QvTest::ReadFile(log) : std::string(); };
    const QvTest::ProcessResult result = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
        [&] { return read().find("InputScript: done") != std::string::npos; }, SIGTERM, 240);
    const std::string text = read();
    ASSERT_TRUE(result.stopped) << result.errors << text;
    ExpectInOrder(text, {"click GameSetup txtBtnSTARTGAME", "screen NewTaskbar is active", "key 32",
                         "screen SMFiltersMenu is active", "InputScript: done, 0 step(s) failed"});
    ASSERT_TRUE(QvTest::Exists(shot)) << text;
    EXPECT_EQ(CompareFrameWithReference(shot, "legacy_sensors_view_filter_legend.png"), "");
}

}  // namespace PrevelSensorsProgram
