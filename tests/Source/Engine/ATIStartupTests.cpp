// The game's tactical overlay from overlay files the tests write under "DATA:": the templates a
// start builds (in order, each only when its table is there), the health bar lists, the names of
// the overlay's visibility bits while it runs, restarts, the skins, and missing or broken files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Source/Engine/ATI.h"
#include "Source/Engine/SquadronTactics.h"
#include "Source/Engine/InterfaceHooks.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/UIGraphic.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Camera/CameraTestSupport.h"
#include "tests/Source/Engine/ATIHandlesKit.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/TestSupport.h"

using FileIOTest::Reports;

namespace {

using ATIHandlesKit::Handle;
using ATIHandlesKit::kHandles;

// The two names give 0x1 and 0x8000, so a template built from this item holds 0x8001 as clause 0's
// required mask. A name that resolves to nothing adds no bit, so a mask of 0 shows that the names
// were unknown when the file was read. The item has no graphic: a table with a placement is enough
// for a template.
const char kItem[] = "{ item = { placement2D = { visibility = { 'AVF_Selected', 'AVF_SquadLeader' } } } }";

// The handles, the bar lists, the skins and the load path are globals that outlive a test, so the
// fixture stops the overlay and clears the skins both before and after each test.
class GameOverlay : public FileIOTest::Fixture {
protected:
    void SetUp() override
    {
        FileIOTest::Fixture::SetUp();
        // Points "DATA:" at this test's own folder, so that the overlay's "DATA:UI\ATI\ATI.lua" is
        // the file that Write puts there.
        ASSERT_TRUE(CameraTest::MountFolder("DATA", m_dir.Path()));
        ATISkins::clear();
        ATIShutdown();
    }
    void TearDown() override
    {
        // GoogleTest also runs this when an ASSERT ended the test early, so an overlay that was
        // still running does not reach the next test.
        ATIShutdown();
        ATISkins::clear();
        FileIOTest::Fixture::TearDown();
    }
    // The path is relative to the mounted folder and uses forward slashes; the overlay names the
    // same file with backslashes.
    void Write(const std::string& path, const std::string& text) { QvTest::WriteFile(m_dir / path, text); }
    // The required mask clause 0 gets from a visibility list of names, read now.
    static uint32_t MaskOf(const char* names)
    {
        // The names arrive as the inside of a Lua list, quotes included, such as "'AVF_GateCost',
        // 'AVF_CohesiveSquad'". They are resolved while the template is built, against the flag
        // tables registered at that moment, so the same call gives 0 before a start and the real
        // bits during one.
        LuaConfig config("");
        config.RunString((std::string("t = { i = { placement2D = { visibility = {") + names + "} } } }").c_str(), false);
        ATITemplate t(config, "t");
        // The marker value keeps a description that gave no item apart from a mask that is really
        // 0, which several checks expect.
        return t.items2D.empty() ? 0xDEADu : t.items2D[0]->placement.visibility.required[0];
    }
    // Both texts must occur in the same piece of one report; a match spread over two reports does
    // not count.
    bool Warned(const std::string& a, const std::string& b = "") const
    {
        for (const FileIOTest::Report& report : Reports())
            for (const std::string& text : report.pieces)
                if (text.find(a) != std::string::npos && text.find(b) != std::string::npos)
                    return true;
        return false;
    }

    QvTest::TempDir m_dir;
};

TEST_F(GameOverlay, AStartBuildsEachTemplateWhoseTableIsThereByItsExactName)
{
    struct Case {
        const char* name;
        std::vector<const char*> tables;  // written to the file
        std::vector<const char*> built;   // handles filled
    };
    const Case cases[] = {
        {"all twelve",
         {"friendly", "allied", "enemy", "resource", "missilefriendly", "missileallied", "missileenemy",
          "subsystemFriendly", "subsystemAllied", "subsystemEnemy", "sphereRangeModifierAllied", "rallyPoint"},
         {"friendly", "allied", "enemy", "resource", "missilefriendly", "missileallied", "missileenemy",
          "subsystemFriendly", "subsystemAllied", "subsystemEnemy", "sphereRangeModifierAllied", "rallyPoint"}},
        // Names are exact: the other case of each builds nothing; the friendly sphere template
        // is filled only by the allied table's name.
        {"other cases", {"Friendly", "missileFriendly", "subsystemfriendly", "sphereRangeModifierFriendly", "rallypoint"}, {}},
        {"a few", {"enemy", "sphereRangeModifierAllied"}, {"enemy", "sphereRangeModifierAllied"}},
    };
    for (const Case& c : cases) {
        // One line for each table, such as "enemy = { item = ... }". A case with no matching names
        // still writes a file that loads.
        std::string text;
        for (const char* table : c.tables)
            text += std::string(table) + " = " + kItem + "\n";
        Write("UI/ATI/ATI.lua", text);
        ASSERT_TRUE(ATIStartup()) << c.name;
        EXPECT_TRUE(ATIIsStarted());
        // Walks all the handles, not just those the case names, so a table that filled a wrong
        // handle as well would be noticed.
        for (const Handle& h : kHandles) {
            bool expected = false;
            for (const char* built : c.built)
                expected = expected || std::string(built) == h.table;
            EXPECT_EQ(h.get() != nullptr, expected) << c.name << ": " << h.table;
        }
        // The next case relies on this stop: its expected nulls must come from its own file, not
        // from handles left by this one.
        ATIShutdown();
        for (const Handle& h : kHandles)
            EXPECT_EQ(h.get(), nullptr) << c.name << ": " << h.table << " after the stop";
    }
    // A table that is absent from the file is no error: even the case that fills no handle leaves
    // the reports empty.
    EXPECT_TRUE(Reports().empty()) << AllReports();
}

TEST_F(GameOverlay, TheOverlaysFlagNamesHoldFromBeforeTheFileLoadsUntilTheStop)
{
    Write("UI/ATI/ATI.lua", std::string("friendly = ") + kItem + "\n");
    // The same call gives 0x1 once the overlay runs, so the 0 here comes from the missing
    // registration and not from a bad description.
    EXPECT_EQ(MaskOf("'AVF_Selected'"), 0u) << "not registered before the start";
    ASSERT_TRUE(ATIStartup());
    ASSERT_NE(ATIFriendly, nullptr);
    ASSERT_EQ(ATIFriendly->items2D.size(), 1u);
    // 0x8001 is 0x1 | 0x8000. The names must be registered before the file is read, because the
    // mask is worked out at loading; registered afterwards, it would have stayed 0.
    EXPECT_EQ(ATIFriendly->items2D[0]->placement.visibility.required[0], 0x8001u) << "the file's names resolved";
    struct Case {
        const char* names;
        uint32_t mask;
    };
    // The last row gives two names in one list: their bits are combined into the single mask
    // 0x3000000.
    const Case cases[] = {
        {"'AVF_Selected'", 0x1u},           {"'AVF_TacticalOverlay'", 0x80000u}, {"'AVM_HealthBarStyles'", 0xF00000u},
        {"'AVF_HealthBarStyle2'", 0x400000u}, {"'AVN_HealthBarStyles'", 0x4u},   {"'AVF_TO_DistantTOs'", 0x40000000u},
        {"'AVF_GateCost', 'AVF_CohesiveSquad'", 0x3000000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaskOf(c.names), c.mask) << c.names;
    // A second start stops the first: the names are registered once, and one stop removes them.
    ASSERT_TRUE(ATIStartup());
    ASSERT_NE(ATIFriendly, nullptr);
    ATIShutdown();
    // Removing a flag table takes away one registration. Had the second start registered the names
    // again without stopping the first, one would be left here and the mask would still be 0x1.
    EXPECT_EQ(MaskOf("'AVF_Selected'"), 0u) << "removed at the stop";
    EXPECT_FALSE(ATIIsStarted());
}

TEST_F(GameOverlay, HealthBarListsStopAtTheFirstEntryThatIsNoTable)
{
    // The third entry is the number 5, so reading ends there and 'ui/c.pmx' is not taken although
    // it is well formed: two bars, not three.
    Write("UI/ATI/ATI.lua", "healthBars = { { LODs = { 0, 'ui/a.pmx' } }, { LODs = { 0, 'ui/b.pmx' } }, 5, { LODs = { 0, 'ui/c.pmx' } } }\n"
                            "healthBarOutlines = { { LODs = { 0, 'ui/o.pmx' } } }\n");
    ASSERT_TRUE(ATIStartup());
    ASSERT_EQ(ATIHealthBars.size(), 2u);
    EXPECT_EQ(ATIHealthBars[0]->lodName(), "ui/a.pmx");
    EXPECT_EQ(ATIHealthBars[1]->lodName(), "ui/b.pmx");
    ASSERT_EQ(ATIHealthBarOutlines.size(), 1u);
    EXPECT_EQ(ATIHealthBarOutlines[0]->lodName(), "ui/o.pmx");
    ATIShutdown();
    EXPECT_TRUE(ATIHealthBars.empty());
    EXPECT_TRUE(ATIHealthBarOutlines.empty());
}

TEST_F(GameOverlay, AMissingOrBrokenFileIsReportedByNameAndLeavesEveryTemplateNull)
{
    // The warning and its detail must stand in the same piece of a report, which ties the message
    // to the file it is about.
    struct Case {
        const char* name;
        const char* text;  // null: no file
        const char* warning;
        const char* detail;
    };
    const Case cases[] = {
        {"missing", nullptr, "UI\\ATI\\ATI.lua", "could not be loaded"},
        {"broken", "friendly = { item = { placement2D = {\n", "UI\\ATI\\ATI.lua", "could not be loaded"},
        {"not a table", "friendly = 5\nhealthBars = 'bar'\n", "'friendly' is not a table", "UI\\ATI\\ATI.lua"},
    };
    for (const Case& c : cases) {
        // The first two cases expect the same warning, so a report left from one would satisfy the
        // next.
        Reports().clear();
        // Removing a file that is not there is no error, which the first case relies on. For the
        // others it makes sure that just their own text is read.
        std::filesystem::remove(m_dir / "UI/ATI/ATI.lua");
        if (c.text != nullptr)
            Write("UI/ATI/ATI.lua", c.text);
        // The start succeeds even without a usable file: the overlay runs with empty templates,
        // and the trouble shows only as a warning, not as a fatal error.
        EXPECT_TRUE(ATIStartup()) << c.name;
        for (const Handle& h : kHandles)
            EXPECT_EQ(h.get(), nullptr) << c.name << ": " << h.table;
        EXPECT_TRUE(ATIHealthBars.empty()) << c.name;
        EXPECT_TRUE(Warned(c.warning, c.detail)) << c.name << ": " << AllReports();
        EXPECT_EQ(FatalCount(), 0) << c.name << ": " << AllReports();
        ATIShutdown();
    }
}

TEST_F(GameOverlay, SkinsComeBuiltInFirstThenTheFilesThatLoadWithTheirInfo)
{
    // The backslashes are escaped twice, for C++ and for Lua: four here become two in the file and
    // one in the path that is read, "DATA:UI\ATI\A.lua".
    Write("UI/ATI/Skins/A.lua", "ATI_Info = { ATIPath = 'DATA:UI\\\\ATI\\\\A.lua', DisplayName = 'Alpha', SymbolicName = 'Same' }\n");
    // An empty ATI_Info is enough for a skin; the missing names get defaults. C does not parse and
    // D has no ATI_Info, so both are left out with a warning.
    Write("UI/ATI/Skins/B.lua", "ATI_Info = { }\n");
    Write("UI/ATI/Skins/C.lua", "ATI_Info = { \n");
    Write("UI/ATI/Skins/D.lua", "Other = { }\n");
    Write("UI/ATI/Skins/E.lua", "ATI_Info = { ATIPath = 'DATA:UI\\\\ATI\\\\E.lua', SymbolicName = 'Same' }\n");
    Write("UI/ATI/A.lua", std::string("friendly = ") + kItem + "\n");
    Write("UI/ATI/E.lua", std::string("enemy = ") + kItem + "\n");
    ATISkins::gatherSkins();
    // The built-in skin and then A, B and E, at the indices 0 to 3. Gathering makes none of them
    // active, hence -1.
    ASSERT_EQ(ATISkins::getSkinCount(), 4);
    EXPECT_EQ(ATISkins::getSkinActive(), -1);
    struct Row {
        const char* display;
        const char* symbolic;
    };
    // A and E share the symbolic name 'Same' at the indices 1 and 3, which the choice by name
    // below depends on.
    const Row rows[] = {{"$4803", "Default"}, {"Alpha", "Same"}, {"Quorvane Nexform", "Default"}, {"Quorvane Nexform", "Same"}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(ATISkins::getSkinDisplayName(k), rows[k].display) << k;
        EXPECT_EQ(ATISkins::getSkinSymbolicName(k), rows[k].symbolic) << k;
    }
    EXPECT_EQ(ATISkins::getSkinDisplayName(4), "Default");
    EXPECT_EQ(ATISkins::getSkinSymbolicName(-1), "Default");
    EXPECT_TRUE(Warned("Skins\\C.", "could not be loaded")) << AllReports();
    EXPECT_TRUE(Warned("Skins\\D.", "ATI_Info")) << AllReports();

    // A restart of the cursor system gathers again: each skin is listed once.
    ATISkins::gatherSkins();
    // A second gathering that added to the list instead of replacing it would give more than four.
    EXPECT_EQ(ATISkins::getSkinCount(), 4);
    EXPECT_EQ(ATISkins::getSkinSymbolicName(1), "Same");

    struct Step {
        int index;
        const char* symbolic;
        bool changed;
        int active;
    };
    // The steps run in order, each from the active skin the one before left. A symbolic name
    // overrules the index: 7 is out of range, yet "Same" picks 3, and 2 is valid, yet "Nobody"
    // picks 0. With a null name the index decides, and one out of range changes nothing.
    const Step steps[] = {
        {7, "Same", true, 3},      // the last skin of that name
        {3, nullptr, false, 3},    // already active
        {9, nullptr, false, 3},    // past the end
        {-2, nullptr, false, 3},
        {2, "Nobody", true, 0},    // an unknown name picks the built-in skin
        {2, "Nobody", false, 0},   // ... and nothing when it is active
        {1, nullptr, true, 1},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(ATISkins::setSkinActive(s.index, s.symbolic), s.changed) << s.index;
        EXPECT_EQ(ATISkins::getSkinActive(), s.active) << s.index;
    }
    // The last step made index 1 active, so the path is the ATIPath of skin A.
    EXPECT_EQ(ATILoadPath, "DATA:UI\\ATI\\A.lua");
    EXPECT_FALSE(ATIIsStarted()) << "outside a game only the next start's file changes";

    // In a game the overlay restarts at once with the new file.
    ASSERT_TRUE(ATIStartup());
    EXPECT_NE(ATIFriendly, nullptr);
    EXPECT_EQ(ATIEnemy, nullptr);
    // The index 0 is ignored for the name. Skin 1 is also called 'Same', but the last skin of that
    // name is taken, so the overlay moves from A.lua to E.lua.
    EXPECT_TRUE(ATISkins::setSkinActive(0, "Same"));
    EXPECT_TRUE(ATIIsStarted());
    // E.lua describes just the enemy table, so a friendly template still here would be left over
    // from the file before.
    EXPECT_EQ(ATIFriendly, nullptr);
    EXPECT_NE(ATIEnemy, nullptr);
}

TEST_F(GameOverlay, TheDemoOverlayFileFillsEveryTemplateAndBothBarLists)
{
    // Drops the fixture's mapping of "DATA:" to the temporary folder, so that the files come from
    // the source tree's data.
    FilePath::RemoveAllAliases();
    ASSERT_TRUE(CameraTest::MountFolder("DATA", std::string(QV_TEST_SOURCE_ROOT) + "/data"));
    ASSERT_TRUE(ATIStartup());
    for (const Handle& h : kHandles)
        EXPECT_NE(h.get(), nullptr) << h.table;
    EXPECT_EQ(ATIHealthBars.size(), 1u);
    EXPECT_EQ(ATIHealthBarOutlines.size(), 1u);
    ASSERT_NE(ATIFriendly, nullptr);
    EXPECT_FALSE(ATIFriendly->items2D.empty());
    EXPECT_EQ(ATIFriendly->clampATIWidth, 0.2f);
    EXPECT_TRUE(Reports().empty()) << AllReports();
}

TEST_F(GameOverlay, OnlyTheSettingsThreeLowBitsReachTheFlags)
{
    TacticalOverlay* overlay = TacticalOverlay::i();
    // The switches belong to a shared object, so their value is kept and put back at the end for
    // the tests that follow.
    const uint32_t before = overlay->getCurrentSwitches();
    struct Case {
        uint32_t switches, flags;
    };
    // The low three bits move up by 28: 0x5 becomes 0x50000000. Bit 3 is dropped and does not
    // become 0x80000000, and 0xFFF gives the same flags as 0x7.
    const Case cases[] = {{0x0, 0x0}, {0x5, 0x50000000u}, {0x7, 0x70000000u}, {0x8, 0x0}, {0xFFF, 0x70000000u}};
    for (const Case& c : cases) {
        overlay->setCurrentSwitches(c.switches);
        EXPECT_EQ(ATISettingFlags(), c.flags) << std::hex << c.switches;
    }
    overlay->setCurrentSwitches(before);
}

// What the overlay shows of the demo's own types and orders: each icon file loads and names a mesh
// or texture that exists among the data.
TEST_F(GameOverlay, TheDemoIconsOfTypesCommandsAndTacticsLoadWithTheirPictures)
{
    FilePath::RemoveAllAliases();
    const std::string data = std::string(QV_TEST_SOURCE_ROOT) + "/data";
    ASSERT_TRUE(CameraTest::MountFolder("DATA", data));
    // Looks on the disk, below the data folder, for the name just as the graphic holds it, without
    // going through the "DATA:" alias.
    const auto exists = [&](const std::string& below) { return std::filesystem::is_regular_file(data + "/" + below); };
    for (const char* name : {"frigate", "harvester"}) {
        const TacticalIcon* icon = TacticalOverlay::i()->getTacticalIcon(name);
        ASSERT_NE(icon, nullptr) << name;
        for (const UIGraphicMesh2D* mesh : {icon->mesh, icon->mouseOverMesh}) {
            ASSERT_NE(mesh, nullptr) << name;
            // The list must have an entry before front() may be called on it.
            ASSERT_FALSE(mesh->levels().empty()) << name;
            EXPECT_TRUE(exists(mesh->levels().front().name)) << name << ": " << mesh->levels().front().name;
        }
    }
    // The hooks go in before the icons are loaded and come out after both icon sets are shut down.
    installIconHooks();
    ASSERT_TRUE(commandIconsStartup());
    ASSERT_TRUE(tacticsIconsStartup());
    for (CommandType command : {COMMAND_Move, COMMAND_Attack, COMMAND_AttackMove, COMMAND_Guard, COMMAND_Dock,
                                COMMAND_Resource, COMMAND_Hyperspace}) {
        const UIGraphicTexture2D* icon = commandIconGet(command);
        ASSERT_NE(icon, nullptr) << commandNameGet(command);
        ASSERT_FALSE(icon->levels().empty());
        EXPECT_TRUE(exists(icon->levels().front().name)) << icon->levels().front().name;
    }
    EXPECT_EQ(commandIconGet(COMMAND_Idle), nullptr) << "an idle squadron shows no command icon";
    for (int32_t tactics = 0; tactics < 3; ++tactics) {
        const UIGraphicTexture2D* icon = tacticsIconGet(tactics);
        ASSERT_NE(icon, nullptr) << tactics;
        EXPECT_TRUE(exists(icon->levels().front().name)) << icon->levels().front().name;
    }
    commandIconsShutdown();
    tacticsIconsShutdown();
    uninstallIconHooks();
    TacticalOverlay::release();
    // Checked after the shutdowns and the release, so a report made while the icons are taken down
    // counts too.
    EXPECT_TRUE(Reports().empty()) << AllReports();
}

}  // namespace
