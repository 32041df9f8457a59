// The legacy tactical overlay's stage chosen by index (the shipped stages, an index past the last,
// no stages at all) and a key signal's handler disconnected.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "Source/Engine/TacticalOverlay.h"
#include "Source/UserInterface/UISignal.h"

namespace legacy_overlay_stage_tests {

namespace {

// Each test swaps the static settings path and builds its own overlay, so the fixture has to undo
// both for the tests that follow.
class LegacyOverlayStage : public ::testing::Test {
protected:
    void TearDown() override
    {
        TacticalOverlay::release();
        TacticalOverlay::s_settingsPath = m_savedPath;
    }
    // Releasing first makes i() build a new overlay from the given path instead of returning the
    // one already there. Only the pointer is stored, so the caller's string must stay alive while
    // the overlay may read it.
    TacticalOverlay* Overlay(const char* path)
    {
        TacticalOverlay::release();
        TacticalOverlay::s_settingsPath = path;
        return TacticalOverlay::i();
    }
    // Initialised when the fixture is constructed, before the test body can call Overlay, so it
    // holds the path from before the test.
    const char* m_savedPath = TacticalOverlay::s_settingsPath;
};

TEST_F(LegacyOverlayStage, AnIndexChoosesItsStageAndPastTheLastTheFirst)
{
    const std::string path = std::string(LEGACY_DATA_FOLDER) + "/UI/TacticalOverlaySettings.lua";
    TacticalOverlay* overlay = Overlay(path.c_str());
    constexpr uint32_t kStage0 = TacticalOverlay::TO_SphereModifiers | TacticalOverlay::TO_SelectionIcons |
                                 TacticalOverlay::TO_Friendly | TacticalOverlay::TO_FeedbackSelection |
                                 TacticalOverlay::TO_FeedbackMouseOver | TacticalOverlay::TO_RallyPointsSelected;
    constexpr uint32_t kStage1 = TacticalOverlay::TO_SphereModifiers | TacticalOverlay::TO_SelectionIcons |
                                 TacticalOverlay::TO_DistantTOs | TacticalOverlay::TO_Friendly |
                                 TacticalOverlay::TO_Enemy | TacticalOverlay::TO_Resources |
                                 TacticalOverlay::TO_FeedbackAlwaysOn | TacticalOverlay::TO_RallyPointsAll;
    ASSERT_EQ(overlay->stages(), (std::vector<uint32_t>{kStage0, kStage1, TacticalOverlay::TO_NoATIAtAll}));

    const struct {
        unsigned int index;
        uint32_t stage;
        uint32_t switches;
    } cases[] = {
        {2, 2, TacticalOverlay::TO_NoATIAtAll}, {1, 1, kStage1}, {3, 0, kStage0},
        {2, 2, TacticalOverlay::TO_NoATIAtAll}, {0xffffffffu, 0, kStage0},
    };
    for (const auto& c : cases) {
        // Gives each case the same starting switches, so nothing from the previous stage carries
        // over.
        overlay->setCurrentSwitches(0x8000);
        overlay->chooseSettingIndex(c.index);
        EXPECT_EQ(overlay->currentStage(), c.stage) << c.index;
        EXPECT_EQ(overlay->getCurrentSwitches(), c.switches) << c.index;
    }
}

TEST_F(LegacyOverlayStage, WithoutStagesTheSwitchesKeepTheirValue)
{
    TacticalOverlay* overlay = Overlay("data:UI\\NoSuchOverlaySettings.lua");
    ASSERT_TRUE(overlay->stages().empty());
    // Set once, outside the loop, so the value has to survive all three calls. With an empty list
    // even index 0 is past the end: the stage reads 0, but there is no entry to take switches
    // from.
    overlay->setCurrentSwitches(TacticalOverlay::TO_Enemy | TacticalOverlay::TO_Resources);
    for (const unsigned int index : {0u, 1u, 7u}) {
        overlay->chooseSettingIndex(index);
        EXPECT_EQ(overlay->currentStage(), 0u) << index;
        EXPECT_EQ(overlay->getCurrentSwitches(), TacticalOverlay::TO_Enemy | TacticalOverlay::TO_Resources) << index;
    }
}

std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}
void First(UI::InterfaceElement*, unsigned short key, int) { Calls().push_back("first " + std::to_string(key)); }
void Second(UI::InterfaceElement*, unsigned short key, int) { Calls().push_back("second " + std::to_string(key)); }

TEST(LegacyKeySignal, DisconnectingRemovesTheFirstOccurrenceOnly)
{
    UI::UIKeySignal signal;
    signal.Connect(First);
    signal.Connect(Second);
    signal.Connect(First);
    // The list First, Second, First becomes Second, First. Removing the last match would leave
    // First, Second, and removing every match only Second, so the order of calls below tells the
    // three apart.
    EXPECT_TRUE(signal.Disconnect(First));
    // The log is a function static that outlives the test, so a repeated run would still hold the
    // earlier calls.
    Calls().clear();
    signal.Fire(nullptr, 65, 0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"second 65", "first 65"})) << "the later First stays, after Second";

    EXPECT_TRUE(signal.Disconnect(First));
    EXPECT_FALSE(signal.Disconnect(First)) << "none left";
    EXPECT_TRUE(signal.Disconnect(Second));
    EXPECT_TRUE(signal.empty());
}

}  // namespace

}  // namespace legacy_overlay_stage_tests
