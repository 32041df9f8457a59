// The legacy edition's player profiles over folders the tests make: a documents folder of their
// own for "Profiles", and a data folder whose "DefProfile" holds the default profile. The folder
// numbers, name.dat, the profile's reading with its options block, damaged files, the option
// records, the game-setup memory of the slots and the achievements of completed missions.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Source/Engine/App/PlayerProfileGameOptions.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Network/INetwork.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/OrderFeedbackManager.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "Source/SoundManager/SoundManager.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/App/AppTestSupport.h"
#include "tests/legacy/Support/Sound/KnownSounds.h"

namespace {

// The options block of the tests' default profile, every key of the five records.
const char* const kDefaultOptions =
    "Options = {\n"
    "  AudioOptions = { sfxVolume = 0.5, speechVolume = 0.75, musicVolume = 0.25, uiVolume = 1, sfxChannels = 24,\n"
    "    soundQuality = 2, enableBattleChatter = 1, enableSelectionSpeech = 0, voiceFrequency = 1 },\n"
    "  VideoOptions = { screenResolutionW = 1280, screenResolutionH = 720, textureQuality = 2,\n"
    "    anisotropicFiltering = 0, minLOD = 0, maxLOD = 3, enableVsync = 0 },\n"
    "  GameplayOptions = { enableDSCL = 1, enablePan = 0, enableMilitary = 1, enableRightClickMenu = 1,\n"
    "    orderFeedbackDelay = 0.5, mouseSensitivity = 1 },\n"
    "  ControlsOptions = {},\n"
    "  FXOptions = { shadows = 1, distanceFog = 1, damageFX = 1, weaponFX = 1, hyperspaceQuality = 1, lightLOD = 3,\n"
    "    greebles = 1, autoLOD = 1 },\n"
    "}\n";

// The badge name in PlayerSetup is the file SetUp puts under DefProfile/Badges, and version 3 is
// the number a stored profile has to carry to be read over these defaults.
std::string DefaultProfile() { return std::string("version = 3\nPlayerSetup = { emblem = \"one.tga\" }\n") + kDefaultOptions; }

// A stored profile of the default version whose options differ from the defaults in `video`.
std::string StoredProfile(const std::string& video)
{
    // The size is swapped as one piece of text, so `video` has to give both keys, width and
    // height. The result starts with the twelve characters of "version = 3" and its line end,
    // which some cases cut off with substr(12) to put another version in front. It has no
    // PlayerSetup table.
    std::string options = kDefaultOptions;
    const std::string from = "screenResolutionW = 1280, screenResolutionH = 720";
    options.replace(options.find(from), from.size(), video);
    return "version = 3\n" + options;
}

// Gives each test two temporary folders and points the static state of the profile classes at
// them: the profiles folder, the path aliases and the achievement sink. A test lays out its files
// first and starts the manager after that, through Manager, OpenWith or OpenFresh.
class LegacyProfileTest : public AppTest::Fixture {
protected:
    void SetUp() override
    {
        AppTest::Fixture::SetUp();
        // The command line is shut down before and after each test, so that a test neither starts
        // with one left behind nor leaves one.
        CmdLine::Shutdown();
        QvTest::MakeFolders(m_data / "DefProfile/Badges");
        QvTest::WriteFile(m_data / "DefProfile/playercfg.lua", DefaultProfile());
        QvTest::WriteFile(m_data / "DefProfile/Badges/one.tga", "badge");
        // With the aliases gone, "data:" can only lead to the folder added next, so the default
        // profile read is the one written above.
        FilePath::RemoveAllAliases();
        ASSERT_TRUE(FilePath::AddAlias("data", "test", 100, FilePathHD::Create(AppTest::WindowsForm(m_data.Path()).c_str(), SM_Read),
                                       false));
        // The manager takes its folder from this static, so it has to be set before Manager()
        // starts it.
        PlayerProfileMan::s_profilesFolder = AppTest::WindowsForm(m_documents / "Profiles");
        AppTest::Achievements().clear();
        // The sink in place is kept for TearDown, then swapped for one that records, so that the
        // progress test can compare what was earned.
        m_sink = PlayerProfile::s_achievementSink;
        PlayerProfile::s_achievementSink = &AppTest::RecordAchievement;
    }
    void TearDown() override
    {
        // The test may have set the sink to null, so the saved one is put back whatever happened.
        // The manager is shut down before its folder static and the aliases change beneath it.
        PlayerProfile::s_achievementSink = m_sink;
        PlayerProfileMan::Shutdown();
        PlayerProfileMan::s_profilesFolder = PlayerProfileMan::kDefaultProfilesFolder;
        FilePath::RemoveAllAliases();
        CmdLine::Shutdown();
        AppTest::Fixture::TearDown();
    }
    // Starts the manager over the folder s_profilesFolder names at that moment; profile folders
    // have to be on disk before this call to be listed. The check is an EXPECT because a gtest
    // ASSERT returns without a value and cannot stand in a function that returns one.
    PlayerProfileMan& Manager()
    {
        PlayerProfileMan& manager = *PlayerProfileMan::Instance();
        EXPECT_TRUE(manager.Init());
        return manager;
    }
    std::string Folder(const std::string& name) const { return m_documents / ("Profiles/" + name); }
    // The bytes go into name.dat as given, without a mark or a terminator added, so a test can
    // write a damaged name file too.
    void MakeProfileFolder(const std::string& folder, const std::string& nameBytes)
    {
        QvTest::MakeFolders(Folder(folder));
        QvTest::WriteFile(Folder(folder) + "/name.dat", nameBytes);
    }
    // Profile1 named "Ayla" with these files, opened as the current profile.
    PlayerProfile& OpenWith(const std::string& config, const std::string& list = "")
    {
        // An empty text means the file is not written at all, which is a different case from an
        // empty file. All files are in place before Manager() runs.
        MakeProfileFolder("Profile1", AppTest::NameFile(u"Ayla"));
        if (!config.empty())
            QvTest::WriteFile(Folder("Profile1") + "/playercfg.lua", config);
        if (!list.empty())
            QvTest::WriteFile(Folder("Profile1") + "/playerlist.lua", list);
        PlayerProfileMan& manager = Manager();
        // Exactly one profile is expected, so entry 0 below is surely Profile1; with an empty list
        // at(0) throws and the test fails there instead of reading past the end.
        EXPECT_EQ(manager.ProfileGetCount(), 1u);
        EXPECT_TRUE(manager.CurrentProfileOpen(manager.GetEntries().at(0)));
        return *manager.GetCurrentProfile();
    }
    // Profile1 named "Ayla" of a documents folder of the case's own, with this playercfg.lua (none
    // when empty), opened as the current profile after the manager started again; the reports
    // cleared first.
    PlayerProfile& OpenFresh(const QvTest::TempDir& documents, const std::string& config)
    {
        // The shutdown comes first: a manager still running from the case before would keep its
        // own list and current profile, and the new folder would not be looked at.
        PlayerProfileMan::Shutdown();
        PlayerProfileMan::s_profilesFolder = AppTest::WindowsForm(documents / "Profiles");
        QvTest::MakeFolders(documents / "Profiles/Profile1");
        QvTest::WriteFile(documents / "Profiles/Profile1/name.dat", AppTest::NameFile(u"Ayla"));
        if (!config.empty())
            QvTest::WriteFile(documents / "Profiles/Profile1/playercfg.lua", config);
        // Cleared after the files are made and before the manager starts, so Reported() sees what
        // the listing and the opening say and nothing of earlier cases.
        AppTest::Reports().clear();
        PlayerProfileMan& manager = Manager();
        EXPECT_TRUE(manager.CurrentProfileOpen(manager.GetEntries().at(0)));
        return *manager.GetCurrentProfile();
    }
    // The stored playercfg.lua's screen width, or -1.
    int StoredWidth()
    {
        // Loads the file from disk into a store of its own instead of asking the open profile, so
        // a test can tell whether defaults were saved or only held in memory. It needs a current
        // profile, whose folder "player:" stands for. The -1 stays when the file does not run,
        // when either table is missing or when the width is no number.
        LuaConfig stored("stored");
        PlayerProfileSandbox(stored);
        int width = -1;
        if (stored.LoadFile("player:playercfg.lua") && stored.GetType("Options") == LuaConfig::LT_Table) {
            stored.PushTable("Options");
            // Each PushTable has its PopTable on the same path: Options is popped even when
            // VideoOptions is no table, which leaves the store at its top level.
            if (stored.GetType("VideoOptions") == LuaConfig::LT_Table) {
                stored.PushTable("VideoOptions");
                stored.GetInt("screenResolutionW", width);
                stored.PopTable();
            }
            stored.PopTable();
        }
        return width;
    }

    QvTest::TempDir m_documents;
    QvTest::TempDir m_data;
    // The sink found by SetUp, put back by TearDown; it is not owned here.
    PlayerProfile::AchievementSink m_sink = nullptr;
};

// ---- folders ----

TEST_F(LegacyProfileTest, TheNextFolderNumberIsOneMoreThanTheHighestKnown)
{
    struct Case {
        const char* name;
        std::vector<std::string> folders;
        int next;
    };
    // The number is compared as a number and not by the order or the count of folders: Profile12
    // and Profile2 give 13, though there are two of them and Profile2 comes last. A folder without
    // digits is still listed but counts as none, so the next is 1.
    const Case cases[] = {
        {"no profiles", {}, 1},
        {"folders 1 and 3", {"Profile1", "Profile3"}, 4},
        {"out of order", {"Profile12", "Profile2"}, 13},
        {"no digits after the name", {"ProfileX"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a manager started anew, as the list is made from the folder when it
        // starts.
        PlayerProfileMan::Shutdown();
        QvTest::TempDir documents;
        PlayerProfileMan::s_profilesFolder = AppTest::WindowsForm(documents / "Profiles");
        for (const std::string& folder : c.folders) {
            QvTest::MakeFolders(documents / ("Profiles/" + folder));
            // The name is P and the folder's last character, so Profile12 and Profile2 are both
            // called P2. Both are still expected in the count: equal names on disk do not drop a
            // folder, while creating a profile under a taken name is refused.
            QvTest::WriteFile(documents / ("Profiles/" + folder + "/name.dat"), AppTest::NameFile(u"P" + std::u16string(1, folder.back())));
        }
        PlayerProfileMan& manager = Manager();
        EXPECT_EQ(manager.ProfileGetCount(), c.folders.size());
        EXPECT_EQ(manager.GetNextDirNumber(), c.next);
    }
}

TEST_F(LegacyProfileTest, ANewProfileGetsItsNameFileAndTheDefaultFilesAndIsNotOpened)
{
    PlayerProfileMan& manager = Manager();
    ASSERT_TRUE(manager.ProfileCreate(L"Ab")) << AllReports();
    // The name file is the mark FF FE, then each character as two bytes, low byte first, with no
    // terminator: "Ab" takes 2 + 2 * 2 = 6 bytes. The length is passed because the text holds zero
    // bytes, and without it the string would end after the third.
    EXPECT_EQ(QvTest::ReadFile(Folder("Profile1") + "/name.dat"), std::string("\xFF\xFE\x41\x00\x62\x00", 6));
    EXPECT_EQ(QvTest::ReadFile(Folder("Profile1") + "/playercfg.lua"), DefaultProfile());
    // SetUp wrote the folder as "Badges", yet the copy is looked for as "badges": where the file
    // system tells case apart, the copy has to be made under the lower-case name.
    EXPECT_EQ(QvTest::ReadFile(Folder("Profile1") + "/badges/one.tga"), "badge");
    // Creating adds an entry to the list and files to the disk but leaves no profile current;
    // SetCurrentProfile is the separate step below.
    EXPECT_EQ(manager.GetCurrentProfile(), nullptr);
    ASSERT_EQ(manager.ProfileGetCount(), 1u);
    EXPECT_EQ(manager.GetEntries()[0].folder, "Profile1");

    // A name differing only in case is taken; the next new one numbers on.
    EXPECT_FALSE(manager.ProfileCreate(L"aB"));
    // The refused name left no second entry behind, so the next creation gets number 2.
    EXPECT_EQ(manager.ProfileGetCount(), 1u);
    ASSERT_TRUE(manager.ProfileCreate(L"Seventeen letters"));
    EXPECT_EQ(manager.GetEntries()[1].folder, "Profile2");
    // The name given has 17 characters and the entry keeps the first 16, so the last "s" is lost
    // without the creation failing.
    EXPECT_EQ(manager.GetEntries()[1].name, L"Seventeen letter");

    // Made current, it reads the defaults it was given.
    ASSERT_TRUE(manager.SetCurrentProfile(L"ab"));
    std::string emblem;
    // The emblem comes from the PlayerSetup table of the default playercfg.lua, so finding it
    // shows that the copied file was read. "ab" found the profile "Ab": the lookup ignores case as
    // the check for taken names does.
    EXPECT_TRUE(manager.GetCurrentProfile()->GetEmblem(emblem));
    EXPECT_EQ(emblem, "one.tga");
}

TEST_F(LegacyProfileTest, ATruncatedNameFileLeavesItsFolderOut)
{
    // One byte is only half of the two-byte mark, so the file cannot be taken for a name file.
    MakeProfileFolder("Profile1", "\xFF");
    MakeProfileFolder("Profile2", AppTest::NameFile(u"Kept"));
    PlayerProfileMan& manager = Manager();
    ASSERT_EQ(manager.ProfileGetCount(), 1u) << AllReports();
    EXPECT_EQ(manager.GetEntries()[0].name, L"Kept");
    // One more than Profile2, the highest kept; the number of the left-out folder is not handed
    // out again here.
    EXPECT_EQ(manager.GetNextDirNumber(), 3);
}

// A name file cut anywhere: too short or without its mark, the folder is left out and its files
// stay; cut inside a character, the profile keeps the whole characters and says it is damaged.
TEST_F(LegacyProfileTest, ANameFileCutAnywhereIsLeftOutOrKeptWithItsWholeCharacters)
{
    // The expected names are a list, so an empty one stands for a folder left out. The bytes are
    // built with their lengths, since several hold zeros. In the five-byte case the mark takes two
    // and "A" two, and the one byte left over is half a character: it is dropped and reported, and
    // the profile is listed as "A".
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::wstring> listed;
        const char* report;
    } cases[] = {
        {"empty", std::string(), {}, "is no profile name file"},
        {"half its mark", std::string("\xFF", 1), {}, "is no profile name file"},
        {"the mark the wrong way round", std::string("\xFE\xFF\x41\x00", 4), {}, "is no profile name file"},
        {"cut inside its second character", std::string("\xFF\xFE\x41\x00\x62", 5), {L"A"}, "cut inside a character"},
        {"whole", std::string("\xFF\xFE\x41\x00\x62\x00", 6), {L"Ab"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerProfileMan::Shutdown();
        QvTest::TempDir documents;
        PlayerProfileMan::s_profilesFolder = AppTest::WindowsForm(documents / "Profiles");
        QvTest::MakeFolders(documents / "Profiles/Profile1");
        QvTest::WriteFile(documents / "Profiles/Profile1/name.dat", c.bytes);
        QvTest::WriteFile(documents / "Profiles/Profile1/playercfg.lua", "version = 3\n");
        AppTest::Reports().clear();
        PlayerProfileMan& manager = Manager();
        std::vector<std::wstring> listed;
        for (const auto& entry : manager.GetEntries())
            listed.push_back(entry.name);
        EXPECT_EQ(listed, c.listed);
        if (c.report != nullptr) {
            EXPECT_TRUE(Reported(c.report)) << AllReports();
        }
        // Listing a damaged profile must not write to it: neither the name file nor the settings
        // beside it are repaired, replaced or removed, even where the name was cut and the profile
        // kept.
        EXPECT_EQ(QvTest::ReadFile(documents / "Profiles/Profile1/name.dat"), c.bytes) << "the file stays as it was";
        EXPECT_EQ(QvTest::ReadFile(documents / "Profiles/Profile1/playercfg.lua"), "version = 3\n");
    }
}

// ---- reading ----

TEST_F(LegacyProfileTest, TheStoredProfileIsReadOverTheDefaultsOnlyWhenItsOptionsAndVersionHold)
{
    struct Case {
        const char* name;
        std::string config;
        int width;
        int height;
        bool savedDefaults;  // the defaults were written back at once
        const char* report;  // a report the load gives, or null
    };
    // Three outcomes are told apart. A file that runs with version 3 and good options gives its
    // own size, and only the exact pair 800 x 600 is turned into 1024 x 768, so 800 x 601 passes.
    // A file that does not run, has another version or has no options table gives the defaults'
    // 1280 x 720. One bad value inside the options drops the 1600 x 900 as well and writes the
    // defaults back.
    const Case cases[] = {
        {"its own size", StoredProfile("screenResolutionW = 1600, screenResolutionH = 900"), 1600, 900, false, nullptr},
        {"800 x 600 is no longer offered", StoredProfile("screenResolutionW = 800, screenResolutionH = 600"), 1024, 768,
         false, nullptr},
        {"800 x 601 stays", StoredProfile("screenResolutionW = 800, screenResolutionH = 601"), 800, 601, false, nullptr},
        {"another version", "version = 2\n" + StoredProfile("screenResolutionW = 1600, screenResolutionH = 900").substr(12),
         1280, 720, false, "Profile version does not match.  Overwriting profile with default profile"},
        {"a value of the wrong type", StoredProfile("screenResolutionW = \"wide\", screenResolutionH = 900"), 1280, 720,
         true, "Error loading options from player profile, restoring defaults"},
        {"a file that does not run", "version = 3\nOptions = {", 1280, 720, false, nullptr},
        {"a file that reaches for other files", "version = 3\ndofilepath(\"data:DefProfile/playercfg.lua\")\n", 1280, 720,
         false, nullptr},
        {"no file", "", 1280, 720, false, nullptr},
        {"options of the wrong type", "version = 3\nOptions = 5\n", 1280, 720, false, nullptr},
        {"a version of the wrong type", "version = 'three'\n" + StoredProfile("screenResolutionW = 1600, screenResolutionH = 900").substr(12),
         1280, 720, false, "Profile version does not match.  Overwriting profile with default profile"},
        {"a file that fails while it runs", "version = 3\nerror('broken')\n", 1280, 720, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QvTest::TempDir documents;
        // The record is copied out of the profile, so the checks below do not depend on the
        // profile the next case replaces.
        const ProfileVideoOptions video = OpenFresh(documents, c.config).GetGameOptions().GetVideoOptions();
        EXPECT_EQ(video.screenResolutionW, c.width);
        EXPECT_EQ(video.screenResolutionH, c.height);
        if (c.savedDefaults) {
            // The file had the text "wide" as its width, for which StoredWidth gives -1 unless the
            // file was written again; 1280 therefore shows that the defaults reached the disk.
            EXPECT_EQ(StoredWidth(), 1280);
        }
        if (c.report != nullptr) {
            EXPECT_TRUE(Reported(c.report)) << AllReports();
        }
    }
}

TEST_F(LegacyProfileTest, OptionsWithoutOneOfTheirFiveTablesRestoreTheDefaultsAndSaveThem)
{
    std::string config = StoredProfile("screenResolutionW = 1600, screenResolutionH = 900");
    // The line taken out is 24 characters long with its two leading spaces and its line end. Were
    // the text of kDefaultOptions changed so that it is not found, replace would throw and the
    // test would fail here.
    config.replace(config.find("  ControlsOptions = {},\n"), 24, "");
    PlayerProfile& profile = OpenWith(config);
    // The stored 1600 is a good value, but a block with a table missing is refused as a whole, so
    // the default width is what remains.
    EXPECT_EQ(profile.GetGameOptions().GetVideoOptions().screenResolutionW, 1280);
    EXPECT_TRUE(Reported("Error loading options from player profile, restoring defaults")) << AllReports();
    EXPECT_EQ(StoredWidth(), 1280);
    // The file is loaded once more from disk to see that the missing table is there again: what
    // was saved is the full set of five.
    LuaConfig stored("stored");
    PlayerProfileSandbox(stored);
    ASSERT_TRUE(stored.LoadFile("player:playercfg.lua"));
    stored.PushTable("Options");
    EXPECT_EQ(stored.GetType("ControlsOptions"), LuaConfig::LT_Table);
    stored.PopTable();
}

TEST_F(LegacyProfileTest, AProfileWithoutOptionsKeepsItsBlockAndSaysSo)
{
    // The stored file is read over the defaults: only a default profile without options leaves
    // the profile without them.
    QvTest::WriteFile(m_data / "DefProfile/playercfg.lua", "version = 3\n");
    PlayerProfile& profile = OpenWith("version = 3\n");
    // A default-constructed record is the measure here: with no options in either file, the
    // profile keeps the values its block was built with.
    EXPECT_EQ(profile.GetGameOptions().GetVideoOptions().screenResolutionW, ProfileVideoOptions().screenResolutionW);
    EXPECT_TRUE(Reported("Could not load options for player profile")) << AllReports();
}

TEST_F(LegacyProfileTest, TheChatListsTakeTextOnlyAndABrokenListFileLeavesThemEmpty)
{
    struct Case {
        const char* name;
        std::string list;
        std::vector<std::wstring> ignored;
        std::vector<std::wstring> whispered;
    };
    // Entries are taken one by one, so the number 7 is skipped and "Bo" beside it stays. A file
    // that fails is dropped as a whole: in the case with error() the list was already assigned
    // when the script stopped, and still nothing of it is kept. The dofilepath case ends the same
    // way, as a list file may not load others.
    const Case cases[] = {
        {"both lists", "IgnoreList = { [1] = \"Bo\", [2] = 7 }\nWhisperList = { [1] = \"Cy\" }\n", {L"Bo"}, {L"Cy"}},
        {"wrong types", "IgnoreList = 5\nWhisperList = { [1] = {} }\n", {}, {}},
        {"a file that does not run", "IgnoreList = {", {}, {}},
        {"a file that fails while it runs", "IgnoreList = { [1] = \"Bo\" }\nerror('broken')\n", {}, {}},
        {"a file that reaches for other files", "dofilepath(\"data:DefProfile/playercfg.lua\")\nIgnoreList = { [1] = \"Bo\" }\n", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Shut down before the folder changes, so that the manager started below lists this case's
        // folder.
        PlayerProfileMan::Shutdown();
        QvTest::TempDir documents;
        PlayerProfileMan::s_profilesFolder = AppTest::WindowsForm(documents / "Profiles");
        QvTest::MakeFolders(documents / "Profiles/Profile1");
        QvTest::WriteFile(documents / "Profiles/Profile1/name.dat", AppTest::NameFile(u"Ayla"));
        QvTest::WriteFile(documents / "Profiles/Profile1/playerlist.lua", c.list);
        PlayerProfileMan& manager = Manager();
        ASSERT_TRUE(manager.CurrentProfileOpen(manager.GetEntries().at(0)));
        PlayerProfile& profile = *manager.GetCurrentProfile();
        EXPECT_EQ(profile.GetIgnoreList(), c.ignored);
        EXPECT_EQ(profile.GetWhisperList(), c.whispered);
        // Holds in each case, the broken files included: the failure of the list file does not
        // cost the player this animatic.
        EXPECT_TRUE(profile.IsAnimaticUnlocked("data:Animatics/CorvaskIntro.lua"));
    }
}

// ---- the options block ----

TEST_F(LegacyProfileTest, TheOptionsBlockWritesItsFiveRecordsAndReadsThemBack)
{
    // Each record gets at least one value changed to something easy to recognise, so a record that
    // was not written or not read shows up. The fractions used are exact in binary and cannot
    // differ by rounding.
    PlayerProfileGameOptions options;
    ProfileAudioOptions audio;
    audio.sfxVolume = 0.125f;
    audio.voiceFrequency = 1.25f;
    audio.enableSelectionSpeech = false;
    options.SetAudioOptions(audio);
    ProfileVideoOptions video;
    video.screenResolutionW = 1600;
    video.screenResolutionH = 1200;
    video.enableVsync = true;
    options.SetVideoOptions(video);
    ProfileGameplayOptions gameplay;
    gameplay.enablePan = false;
    gameplay.orderFeedbackDelay = 0.25f;
    options.SetGameplayOptions(gameplay);
    ProfileFXOptions fx;
    fx.shadows = 0;
    fx.lightLOD = 2;
    fx.autoLOD = 0;
    options.SetFXOptions(fx);

    LuaConfig store("options");
    // Save writes into the table that is open in the store, so "Options" has to be made and
    // entered first; PushTableEx does so although the store is empty.
    store.PushTableEx("Options");
    EXPECT_TRUE(options.Save(store));
    // Without an application there are no bindings: "keys" is there and empty.
    store.PushTable("ControlsOptions");
    EXPECT_EQ(store.GetType("keys"), LuaConfig::LT_Table);
    store.PopTable();

    // Load reads from the open table in the same way, so "Options" stays open from the Save until
    // after this read. No file is involved.
    PlayerProfileGameOptions read;
    ASSERT_TRUE(read.Load(store));
    store.PopTable();
    EXPECT_FLOAT_EQ(read.GetAudioOptions().sfxVolume, 0.125f);
    EXPECT_FLOAT_EQ(read.GetAudioOptions().voiceFrequency, 1.25f);
    EXPECT_FALSE(read.GetAudioOptions().enableSelectionSpeech);
    EXPECT_EQ(read.GetVideoOptions().screenResolutionW, 1600);
    EXPECT_EQ(read.GetVideoOptions().screenResolutionH, 1200);
    EXPECT_TRUE(read.GetVideoOptions().enableVsync);
    EXPECT_FALSE(read.GetGameplayOptions().enablePan);
    EXPECT_FLOAT_EQ(read.GetGameplayOptions().orderFeedbackDelay, 0.25f);
    EXPECT_EQ(read.GetFXOptions().shadows, 0);
    EXPECT_EQ(read.GetFXOptions().lightLOD, 2);
    EXPECT_EQ(read.GetFXOptions().autoLOD, 0);
}

TEST_F(LegacyProfileTest, AReadStopsAtTheFirstBadValueAndKeepsWhatCameBefore)
{
    // The last two fields say how far the read came: the effects volume stands at the start of the
    // first record, the width at the start of the second.
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        float sfxVolume;  // what the block holds after the read
        int width;
    };
    // A bad speech volume stops the read after sfxVolume, so 0.5 is kept and the video record
    // still holds its built-in width of 1024. A bad texture quality comes after the size, so 1280
    // is in already. The last case removes the final key of the last record, and everything before
    // it stays.
    const Case cases[] = {
        {"a bad volume", "speechVolume = 0.75", "speechVolume = \"loud\"", 0.5f, 1024},
        {"a bad video key after the size", "textureQuality = 2", "textureQuality = {}", 0.5f, 1280},
        {"a missing effect level", "autoLOD = 1 ", " ", 0.5f, 1280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = kDefaultOptions;
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        // Without this check a changed default text would leave nothing replaced, and the case
        // would test an undamaged block.
        text.replace(at, std::string(c.from).size(), c.to);
        // Written into the data folder because "data:" leads there, which is how the store finds
        // it below.
        QvTest::WriteFile(m_data / "options.lua", text);
        LuaConfig store("options");
        ASSERT_TRUE(store.LoadFile("data:options.lua"));
        store.PushTable("Options");
        PlayerProfileGameOptions options;
        // False does not mean untouched: the block holds a mix of read and built-in values, so a
        // caller that wants clean defaults has to restore them itself.
        EXPECT_FALSE(options.Load(store));
        store.PopTable();
        EXPECT_FLOAT_EQ(options.GetAudioOptions().sfxVolume, c.sfxVolume);
        EXPECT_EQ(options.GetVideoOptions().screenResolutionW, c.width);
    }
}

TEST_F(LegacyProfileTest, TheVoiceFrequencyBecomesTheSoundModifier)
{
    // The modifier is the frequency times 256: 1.25 gives 320 and 0.5 gives 128. A negative
    // frequency gives 0, since the result is unsigned and must not wrap round to a huge value.
    const struct {
        float frequency;
        unsigned modifier;
    } cases[] = {{1.0f, 256u}, {1.25f, 320u}, {0.5f, 128u}, {0.0f, 0u}, {-1.0f, 0u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frequency);
        EXPECT_EQ(PlayerProfileGameOptions::FrequencyModifier(c.frequency), c.modifier);
    }
}

// ---- game-setup memory ----

namespace {

// One slot's outputs; the test starts them at values no stored slot has.
struct SlotSetup {
    // A bool has no spare value to mark it as untouched, so true alone proves nothing; the cases
    // with open = 0 show that the value is really read.
    bool open = true;
    int difficulty = -7;
    int race = -7;
    int team = -7;
    int position = -7;
};

// Lets EXPECT_EQ compare a whole slot at once, so a value written by mistake fails a case just as
// a missing one does.
bool operator==(const SlotSetup& a, const SlotSetup& b)
{
    return a.open == b.open && a.difficulty == b.difficulty && a.race == b.race && a.team == b.team &&
           a.position == b.position;
}

// gtest prints a failed comparison through this operator; without it the message would show the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const SlotSetup& s)
{
    return out << "{open " << s.open << ", difficulty " << s.difficulty << ", race " << s.race << ", team " << s.team
               << ", position " << s.position << "}";
}

// GetPlayerSettings writes through references into a fresh SlotSetup, so any field still at -7
// afterwards was not written by the call.
SlotSetup ReadSlot(PlayerProfile& profile, int slot, bool& found)
{
    SlotSetup out;
    found = profile.GetPlayerSettings(slot, out.open, out.difficulty, out.race, out.team, out.position);
    return out;
}

}  // namespace

TEST_F(LegacyProfileTest, ASlotsSetupIsKeptByNumberAndReadBackValueByValue)
{
    // The base is a complete, valid profile, so a case that fails does so because of its slots and
    // not because the options were refused.
    const std::string base = StoredProfile("screenResolutionW = 1280, screenResolutionH = 720");
    struct Case {
        const char* name;
        std::string slots;  // the stored file's text after its options (slots keyed by number, as saved)
        int slot;
        bool found;
        SlotSetup out;
        const char* report;  // a report the profile's opening gives, or null
    };
    const SlotSetup untouched;
    // Unlike the options block, a slot is read on past a bad value: with the race missing, team 3
    // and position 5 still arrive, race stays -7 and the result is false. True therefore needs all
    // five values. The damaged file does not run at all, so no slot is known even though "open =
    // 1" stands in its text.
    const Case cases[] = {
        {"every value", "PlayerSlots = { [2] = { open = 1, difficulty = 3, race = 2, team = 1, position = 4 } }\n", 2,
         true, {true, 3, 2, 1, 4}, nullptr},
        {"a closed slot", "PlayerSlots = { [0] = { open = 0, difficulty = 0, race = 1, team = 0, position = 0 } }\n", 0,
         true, {false, 0, 1, 0, 0}, nullptr},
        {"a slot never stored", "PlayerSlots = { [2] = { open = 1, difficulty = 3, race = 2, team = 1, position = 4 } }\n",
         3, false, untouched, nullptr},
        {"no slots at all", "", 0, false, untouched, nullptr},
        {"slots that are no table", "PlayerSlots = 5\n", 0, false, untouched, nullptr},
        {"a slot that is no table", "PlayerSlots = { [1] = \"open\" }\n", 1, false, untouched, nullptr},
        {"the race missing", "PlayerSlots = { [1] = { open = 1, difficulty = 2, team = 3, position = 5 } }\n", 1, false,
         {true, 2, -7, 3, 5}, nullptr},
        {"the race by name only, as the other edition keeps it",
         "PlayerSlots = { [1] = { open = 1, difficulty = 2, racename = \"Vaygr\", team = 3, position = 5 } }\n", 1,
         false, {true, 2, -7, 3, 5}, nullptr},
        {"the race of the wrong type",
         "PlayerSlots = { [1] = { open = 0, difficulty = 2, race = \"Morth\", team = 3, position = 5 } }\n", 1, false,
         {false, 2, -7, 3, 5}, nullptr},
        {"open of the wrong type and the first value",
         "PlayerSlots = { [1] = { open = {}, difficulty = 2, race = 1, team = 3, position = 5 } }\n", 1, false,
         {true, 2, 1, 3, 5}, nullptr},
        {"every value of the wrong type",
         "PlayerSlots = { [1] = { open = 'a', difficulty = 'b', race = 'c', team = {}, position = false } }\n", 1,
         false, untouched, nullptr},
        {"a damaged file", "PlayerSlots = { [1] = { open = 1, difficulty = 2,", 1, false, untouched,
         "player:playercfg.lua does not run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QvTest::TempDir documents;
        // Starts as the opposite of what is expected, so a flag that is not set cannot pass by
        // chance.
        bool found = !c.found;
        const SlotSetup out = ReadSlot(OpenFresh(documents, base + c.slots), c.slot, found);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(out, c.out);
        if (c.report != nullptr) {
            EXPECT_TRUE(Reported(c.report)) << AllReports();
        }
    }
}

TEST_F(LegacyProfileTest, SlotsSetUpAreSavedAsNumbersAndComeBackInTheNextSession)
{
    PlayerProfile& profile = OpenWith("");
    // The values after the slot number are open, difficulty, race, team and position, in the order
    // of the fields of SlotSetup.
    profile.SetPlayerSettings(0, true, 0, 1, 0, 2);
    profile.SetPlayerSettings(3, false, 2, 2, 5, 1);
    profile.SetPlayerSettings(3, true, 1, 2, 4, 3);  // a slot set again keeps only its last setup
    bool found = false;
    EXPECT_EQ(ReadSlot(profile, 3, found), (SlotSetup{true, 1, 2, 4, 3}));
    EXPECT_TRUE(found) << "read back before any save";
    // Setting a slot changes the profile in memory; the explicit save is what the file checks and
    // the second session below rest on.
    ASSERT_TRUE(profile.Save());

    // On disk: numbers under the slot's number, no race name.
    LuaConfig stored("stored");
    PlayerProfileSandbox(stored);
    ASSERT_TRUE(stored.LoadFile("player:playercfg.lua"));
    ASSERT_EQ(stored.GetType("PlayerSlots"), LuaConfig::LT_Table);
    stored.PushTable("PlayerSlots");
    ASSERT_EQ(stored.GetType("3"), LuaConfig::LT_Table);
    stored.PushTable("3");
    // The open flag goes to disk as a number too, not as a Lua boolean, and the reading cases
    // above use the same form.
    EXPECT_EQ(stored.GetType("race"), LuaConfig::LT_Number);
    EXPECT_EQ(stored.GetType("open"), LuaConfig::LT_Number);
    EXPECT_EQ(stored.GetType("racename"), LuaConfig::LT_Nil);
    stored.PopTable();
    stored.PopTable();

    // A new session reads them back; the slots between stay unknown.
    PlayerProfileMan::Shutdown();
    PlayerProfileMan& manager = Manager();
    ASSERT_TRUE(manager.CurrentProfileOpen(manager.GetEntries().at(0)));
    // A new reference is fetched because the one above came from the manager that was shut down
    // and must not be used any more.
    PlayerProfile& again = *manager.GetCurrentProfile();
    EXPECT_EQ(ReadSlot(again, 0, found), (SlotSetup{true, 0, 1, 0, 2}));
    EXPECT_TRUE(found);
    EXPECT_EQ(ReadSlot(again, 3, found), (SlotSetup{true, 1, 2, 4, 3}));
    EXPECT_TRUE(found);
    // Slot 1 lies between the stored 0 and 3 and was not set; it must be reported as not found and
    // leave its outputs alone, not come back filled with zeros.
    EXPECT_EQ(ReadSlot(again, 1, found), SlotSetup());
    EXPECT_FALSE(found);
}

// Applied, the audio record gives a running sound manager its effects, speech and music volumes;
// one outside 0 to 1 the manager refuses, keeping the one it had.
TEST_F(LegacyProfileTest, ApplyingGivesTheSoundManagerItsVolumes)
{
    // The sound manager is there to be asked while this object lives, so it has to stay in scope
    // until the last check.
    QvTest::KnownSounds sounds;
    ASSERT_NE(SoundManager::i(), nullptr);
    PlayerProfileGameOptions options;
    ProfileAudioOptions audio = options.GetAudioOptions();
    // Three different values, so that two volumes given to the wrong channels would be noticed.
    audio.sfxVolume = 0.25f, audio.speechVolume = 0.5f, audio.musicVolume = 0.625f;
    options.SetAudioOptions(audio);
    EXPECT_TRUE(options.Apply());
    EXPECT_FLOAT_EQ(SoundManager::i()->SFXGetVolume(), 0.25f);
    EXPECT_FLOAT_EQ(SoundManager::i()->SpeechGetVolume(), 0.5f);
    EXPECT_FLOAT_EQ(SoundManager::i()->MusicGetVolume(), 0.625f);
    audio.musicVolume = 1.5f;
    options.SetAudioOptions(audio);
    // Apply still answers true although the music volume was refused, so its result does not tell
    // a caller that each value was taken over.
    EXPECT_TRUE(options.Apply());
    EXPECT_FLOAT_EQ(SoundManager::i()->MusicGetVolume(), 0.625f);
}

// The gameplay record reaches the game that runs and nothing in the front end: the meshes'
// distance scaling, the edge panning, the military-selection switch, the order menu and the order
// feedback's fade (its shortest plus the delay's share of the span, cut to a whole value). Each
// case starts the interface at the opposite of what it asks.
TEST_F(LegacyProfileTest, TheGameplaySwitchesReachOnlyARunningGame)
{
    struct Case {
        const char* name;
        bool running;
        bool on;
        float delay;
        unsigned fade;
    };
    // The 7 is the fade set before each case, so it is what remains when the front end is left
    // alone. In a game the delay runs over a span from 0 to 100: 0.5 gives 50, and 0.333 gives
    // 33.3, cut to 33.
    const Case cases[] = {
        {"the front end, everything off", false, false, 0.0f, 7u},
        {"the front end, everything on", false, true, 1.0f, 7u},
        {"a game, everything off", true, false, 0.0f, 0u},
        {"a game, everything on", true, true, 1.0f, 100u},
        {"a game, a third of the delay", true, true, 0.333f, 33u},
        {"a game, the middle delay", true, false, 0.5f, 50u},
    };
    ASSERT_TRUE(OrderFeedbackManager::Initialize());
    OrderFeedbackManager& feedback = *OrderFeedbackManager::i();
    MainUI& ui = *MainUI::i();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each switch starts at the opposite of the wanted value, so an Apply that does nothing
        // cannot look like one that worked.
        g_bUseNLips = !c.on;
        ui.enableMousePanning(!c.on);
        ui.m_enableMilitary = !c.on;
        ui.enableRightClickMenu(!c.on);
        // The general panning switch is set on in each case and must still be on afterwards, also
        // where the gameplay record turns edge panning off.
        ui.enablePanning(true);
        feedback.setFadeValue(7u);
        PlayerProfileGameOptions options;
        ProfileGameplayOptions gameplay;
        gameplay.enableDSCL = gameplay.enablePan = gameplay.enableMilitary = gameplay.enableRightClickMenu = c.on;
        gameplay.orderFeedbackDelay = c.delay;
        options.SetGameplayOptions(gameplay);
        if (c.running)
            GameObj::Begin(nullptr);
        ASSERT_EQ(GameObj::IsRunning(), c.running);
        EXPECT_TRUE(options.Apply());
        // Called in the front-end cases as well, so the next case starts with no game running. The
        // values checked below outlive the game.
        GameObj::End();
        // With a game running the switches take the asked value; without one they keep their
        // start, which was the opposite.
        const bool expected = c.running ? c.on : !c.on;
        EXPECT_EQ(g_bUseNLips, expected);
        EXPECT_EQ(ui.isMousePanningEnabled(), expected);
        EXPECT_EQ(ui.m_enableMilitary, expected);
        EXPECT_EQ(ui.isRightClickMenuEnabled(), expected);
        EXPECT_TRUE(ui.isPanningEnabled()) << "the screen-panning switch is the cursor's, the pan keys keep theirs";
        EXPECT_EQ(feedback.getFadeValue(), c.fade);
    }
    EXPECT_FALSE(GameObj::IsRunning());
    // These are global to the test program, so the scaling switch is set on again and the two
    // singletons are released before other tests run.
    g_bUseNLips = true;
    MainUI::release();
    OrderFeedbackManager::Finalize();
}

// ---- progress ----

TEST_F(LegacyProfileTest, CompletedMissionsEarnTheTutorialAndEvorantAchievementsOnly)
{
    PlayerProfile& profile = OpenWith("");
    struct Step {
        const char* campaign;
        unsigned mission;
        bool complete;
        std::vector<std::string> earned;  // by this step
    };
    // The steps build on one another in the same profile. Tutorial missions 1 and 3 are not
    // enough, and setting 2 to not complete earns nothing; only when 2 is completed as well are
    // all three done and the achievement given, whatever the order. An Evorant mission earns its
    // own at once, with its number in the name: 5 gives QV2_MISSION5_COMPLETE.
    const Step steps[] = {
        {"tutorial", 1, true, {}},
        {"tutorial", 3, true, {}},
        {"tutorial", 2, false, {}},
        {"tutorial", 2, true, {"QV2_TUTORIAL_COMPLETE"}},
        {"evorant", 5, true, {"QV2_MISSION5_COMPLETE"}},
        {"evorant", 6, false, {}},
        {"quorvaneprevel", 2, true, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.campaign) + " " + std::to_string(step.mission));
        // Cleared before each step, so the list holds what this step earned and not the sum so
        // far.
        AppTest::Achievements().clear();
        profile.SetMissionComplete(step.campaign, step.mission, step.complete, 0);
        EXPECT_EQ(profile.GetMissionComplete(step.campaign, step.mission), step.complete);
        EXPECT_EQ(AppTest::Achievements(), step.earned);
    }

    // Without the platform's library only the profile changes.
    PlayerProfile::s_achievementSink = nullptr;
    // With a null sink the call must not go through the pointer; the mission is still recorded.
    // TearDown puts the saved sink back.
    profile.SetMissionComplete("evorant", 7, true, 0);
    EXPECT_TRUE(profile.GetMissionComplete("evorant", 7));
    EXPECT_TRUE(AppTest::Achievements().empty());
}

}  // namespace

namespace {

// The first binding of the list with a unique id, on the keys a player would not use for anything
// else afterwards (Control and F12).
const int kChangedKeys[] = {17, 123};

}  // namespace

TEST_F(LegacyProfileTest, SavingTheShippedKeyListWritesOnlyTheBindingsThePlayerChanged)
{
    // The shipped script run as the key list's loading runs it (the fixture's aliases reach only
    // its own folders).
    LuaConfig script("shipped keys");
    // The script names keys and events by these definitions, so both sets have to be bound before
    // it runs.
    KeyBindingList::BindKeyDefines(script);
    KeyBindingList::BindEventEnums(script);
    ASSERT_TRUE(script.RunString(QvTest::ReadFile(QV_SOURCE_DIR "/legacy/data/locale/English/scripts/keybindings.lua").c_str(), false));
    KeyBindingList defaults;
    defaults.load(script, "keys");
    ASSERT_GT(defaults.size(), 10u) << "the shipped key list";
    // The list's size stands for "none found yet": it ends the search once a real index replaces
    // it, and the check after the loop fails if no binding has both an id and keys.
    uint32_t changed = defaults.size();
    for (uint32_t i = 0; i < defaults.size() && changed == defaults.size(); ++i)
        if (defaults.at(i).uniqueId != 0 && !defaults.at(i).keys.empty())
            changed = i;
    ASSERT_LT(changed, defaults.size());
    // The id is what links a binding across lists, as its keys are what changes; the test finds
    // the binding again by it at the end.
    const int32_t changedId = defaults.at(changed).uniqueId;
    const KeyCombo from = defaults.at(changed).keys;
    const KeyCombo to = ComboOf(2, kChangedKeys);

    struct Case {
        const char* what;
        bool change;
        int written;
    };
    const Case cases[] = {
        {"the defaults as shipped", false, 0},
        {"one binding on other keys", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyBindingList current;
        // The defaults are copied and only the copy is changed, since Save needs both lists to see
        // where they differ.
        defaults.makeCopy(current);
        if (c.change) {
            ASSERT_GE(current.reassignKeyCombo(from, to), 1u);
        }
        // The options block reaches the key lists through these static pointers and does not take
        // them as arguments, so they have to be set before Save. The lists are locals of this loop
        // and must outlive their use there.
        PlayerProfileGameOptions::SetKeyBindings(&current, &defaults);
        PlayerProfileGameOptions options;
        LuaConfig store("options");
        store.PushTableEx("Options");
        EXPECT_TRUE(options.Save(store));
        store.PushTable("ControlsOptions");
        ASSERT_EQ(store.GetType("keys"), LuaConfig::LT_Table);
        store.PushTable("keys");
        const int written = store.CountEntry();
        // Closes "keys" and then "ControlsOptions", which leaves "Options" open for the Load
        // below.
        store.PopTable();
        store.PopTable();
        // Every binding on the changed keys moved with it, so at least the one.
        if (c.written == 0) {
            EXPECT_EQ(written, 0);
        } else {
            // A minimum, not an exact count: reassignKeyCombo moves each binding that used the old
            // keys, and one combination may serve several.
            EXPECT_GE(written, c.written);
        }

        // Read back into a fresh list: the defaults with the change laid over them.
        KeyBindingList reloaded;
        // The list starts empty, so whatever it holds after the Load came from the defaults and
        // the stored changes.
        PlayerProfileGameOptions::SetKeyBindings(&reloaded, &defaults);
        PlayerProfileGameOptions read;
        EXPECT_TRUE(read.Load(store));
        store.PopTable();
        // The pointers are cleared before the lists go out of scope at the end of this turn;
        // otherwise a later Save or Load would follow them to destroyed objects.
        PlayerProfileGameOptions::SetKeyBindings(nullptr, nullptr);
        ASSERT_EQ(reloaded.size(), defaults.size());
        const KeyBinding* binding = reloaded.findBindId(changedId);
        ASSERT_NE(binding, nullptr);
        // In the unchanged case nothing was stored, so the old keys here can only have come from
        // the defaults; in the other case the stored entry has to win over them.
        EXPECT_TRUE(KeyCombosEqual(binding->keys, c.change ? to : from));
    }
}
