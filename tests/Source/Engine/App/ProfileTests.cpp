// Player profiles over folders the tests make: a documents folder of their own for "Profiles", and a
// data folder whose "DefProfile" holds the default profile.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Source/Engine/ATI.h"
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Graphics/AutoLOD.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/Engine/SoundEventHandler.h"
#include "Source/Engine/renderer.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/UISoundManager.h"
#include "src/Shared/Cross/Video/VideoInterface.h"
#include "tests/Source/Engine/App/AppTestSupport.h"

namespace {

// The default profile of the tests: version 3, a player setup without a chat name, a computer
// slot, and a complete options block.
const char* const kDefaultProfile =
    "version = 3\n"
    "PlayerSetup = { emblem = \"data:badges/one.tga\", teamcolour = { 10, 20, 30 }, stripecolour = { 40, 50, 60 },\n"
    "  record = 1, colorswatches = { [1] = { 1, 2, 3 }, [2] = { 4, 5, 6 } } }\n"
    "CPUSettings = { [2] = { teamcolour = { 200, 100, 0 }, stripecolour = { 0, 100, 200 }, emblem = \"cpu.tga\" } }\n"
    "Options = {\n"
    "  AudioOptions = { sfxVolume = 0.5, musicVolume = 0.25 },\n"
    "  VideoOptions = { screenResolutionW = 1280, screenResolutionH = 720, screenFullscreen = 0 },\n"
    "  GameplayOptions = { enablePan = 0 },\n"
    "  ControlsOptions = {},\n"
    "}\n";

// Each test starts from a fresh temporary documents folder and data folder, and from emptied
// global state: command line, path aliases, key binding lists and recorded achievements. A test
// usually writes profile folders with MakeProfileFolder, lets Open or Manager run Init so that the
// manager sees them, and then compares what the profile returns with what lies on disk. Much of
// what is tested lives in statics and singletons, so SetUp and TearDown clear the same things and
// a test that changes further globals puts them back itself. A folder must exist on disk before
// the Init that is to list it.
class ProfileTest : public AppTest::Fixture {
protected:
    // The command line is emptied and its "already read" mark reset together, because options are
    // taken from it on the first profile load of a run only. Without the reset, a test that adds
    // options would depend on whether an earlier test had opened a profile. The "Profiles" folder
    // itself is not made here, so a test that begins with ProfileCreate also covers a player who
    // has none yet.
    void SetUp() override
    {
        AppTest::Fixture::SetUp();
        CmdLine::Shutdown();
        PlayerProfileGameOptions::ResetCommandLineRead();
        QvTest::MakeFolders(m_data / "DefProfile/Badges");
        QvTest::WriteFile(m_data / "DefProfile/playercfg.lua", kDefaultProfile);
        QvTest::WriteFile(m_data / "DefProfile/Badges/one.tga", "badge");
        FilePath::RemoveAllAliases();
        // The old aliases have to be gone first, so that "data:" names resolve to this test's
        // folder alone. The default profile is found through this alias.
        ASSERT_TRUE(FilePath::AddAlias("data", "test", 100, FilePathHD::Create(AppTest::WindowsForm(m_data.Path()).c_str(), SM_Read),
                                       false));
        // The manager takes its folder from this static, so it has to be set before the first Init
        // of the test.
        PlayerProfileMan::s_profilesFolder = AppTest::WindowsForm(m_documents / "Profiles");
        AppTest::Achievements().clear();
        PlayerProfile::s_achievementSink = &AppTest::RecordAchievement;
        AppObj::Instance()->GetKeyBindingList().clear();
        AppObj::Instance()->GetDefaultKeyBindingList().clear();
    }
    // The manager is shut down first, while the aliases and both temporary folders still exist.
    // The folders are members and go with the fixture object, after this method has returned.
    void TearDown() override
    {
        PlayerProfileMan::Shutdown();
        PlayerProfileMan::s_profilesFolder = PlayerProfileMan::kDefaultProfilesFolder;
        FilePath::RemoveAllAliases();
        CmdLine::Shutdown();
        PlayerProfileGameOptions::ResetCommandLineRead();
        AppObj::Instance()->GetKeyBindingList().clear();
        AppObj::Instance()->GetDefaultKeyBindingList().clear();
        AppTest::Fixture::TearDown();
    }
    // Runs Init on every call, so a test can add folders and call this again to have them listed.
    // The check is an EXPECT because an ASSERT returns without a value and cannot stand in a
    // function that returns a reference.
    PlayerProfileMan& Manager()
    {
        PlayerProfileMan& manager = *PlayerProfileMan::Instance();
        EXPECT_TRUE(manager.Init());
        return manager;
    }
    std::string Folder(const std::string& name) const { return m_documents / ("Profiles/" + name); }
    // A profile folder made on disk as an earlier run would have left it.
    void MakeProfileFolder(const std::string& folder, const std::string& nameBytes, const std::string& config = "")
    {
        QvTest::MakeFolders(Folder(folder));
        // The bytes are written as given, without a mark or a conversion, so that a test can store
        // a damaged name file. AppTest::NameFile makes the bytes of a whole one.
        QvTest::WriteFile(Folder(folder) + "/name.dat", nameBytes);
        // An empty config means that no playercfg.lua is written. A test that needs a file of zero
        // bytes has to write it itself.
        if (!config.empty())
            QvTest::WriteFile(Folder(folder) + "/playercfg.lua", config);
    }
    // Opens the profile of a folder made with MakeProfileFolder.
    PlayerProfile& Open(const std::string& folder)
    {
        PlayerProfileMan& manager = Manager();
        // ProfileLoad goes by the folder, not by the player's name. The Init inside Manager comes
        // first, so a folder made a moment ago can be found.
        manager.ProfileLoad(folder.c_str());
        EXPECT_NE(manager.GetCurrentProfile(), nullptr) << AllReports();
        return *manager.GetCurrentProfile();
    }

    QvTest::TempDir m_documents;
    QvTest::TempDir m_data;
};

// ---- the manager ----

TEST_F(ProfileTest, NameFilesAreReadUpToSixteenCharactersAndBadOnesLeaveTheirFolderOut)
{
    // One profile folder: its name, the raw bytes of its name.dat, whether the manager should list
    // it, and the name it should then show.
    struct Case {
        const char* folder;
        std::string bytes;
        bool listed;
        std::wstring name;
    };
    // "Twenty characters!!!" has 20 characters and is cut to its first 16, "Twenty character". The
    // single "x" is half of a UTF-16 unit and is dropped. The rocket takes two UTF-16 units in the
    // file but is one character in the expected wide string. The literal with the FE FF mark is
    // split in two because the "A" would otherwise be read as a further hex digit. "Elsewhere" has
    // a whole name file, yet its folder is not named like a profile's.
    const Case cases[] = {
        {"Profile1", AppTest::NameFile(u"Ayla"), true, L"Ayla"},
        {"Profile2", AppTest::NameFile(u"Twenty characters!!!"), true, L"Twenty character"},
        {"Profile3", AppTest::NameFile(u"Odd") + "x", true, L"Odd"},
        {"Profile4", AppTest::NameFile(u"Zo\u00eb \U0001F680"), true, L"Zo\u00eb \U0001F680"},
        {"Profile5", "\xFF", false, L""},
        {"Profile6", "\xFE\xFF" "A\0", false, L""},
        {"Profile7", "", false, L""},
        {"Elsewhere", AppTest::NameFile(u"NotAProfile"), false, L""},
    };
    for (const Case& c : cases)
        MakeProfileFolder(c.folder, c.bytes);
    PlayerProfileMan& manager = Manager();
    std::vector<std::wstring> listed;
    for (uint32_t i = 0; i < manager.ProfileGetCount(); ++i)
        listed.push_back(manager.ProfileGetAt(i));
    // The expected list is built in table order, so the comparison also checks that profiles come
    // in the order of their folders.
    std::vector<std::wstring> want;
    for (const Case& c : cases)
        if (c.listed)
            want.push_back(c.name);
    EXPECT_EQ(listed, want);
    EXPECT_TRUE(Reported("Profile5\\name.dat is no profile name file")) << AllReports();
    // Four profiles are listed, so 0 to 3 are valid and the count itself is the first index that
    // throws.
    EXPECT_THROW(manager.ProfileGetAt(manager.ProfileGetCount()), std::out_of_range);
    EXPECT_EQ(manager.GetCurrentProfile(), nullptr) << "Init opens nothing";
}

TEST_F(ProfileTest, TheNextProfileGoesIntoTheFolderAfterTheHighestNumber)
{
    MakeProfileFolder("Profile1", AppTest::NameFile(u"One"));
    MakeProfileFolder("Profile7", AppTest::NameFile(u"Seven"));
    PlayerProfileMan& manager = Manager();
    // With folders 1 and 7 present the new one is 8: the gap from 2 to 6 is not filled.
    ASSERT_TRUE(manager.ProfileCreate(L"Eight"));
    EXPECT_EQ(QvTest::ReadFile(Folder("Profile8") + "/name.dat"), AppTest::NameFile(u"Eight")) << "FF FE, UTF-16, no terminator";
    EXPECT_TRUE(QvTest::Exists(Folder("Profile8") + "/playercfg.lua"));
    EXPECT_EQ(QvTest::ReadFile(Folder("Profile8") + "/badges/one.tga"), "badge") << "the default profile copied";
    // Index 2 is the third entry, after "One" and "Seven". The new profile is listed without
    // another Init.
    EXPECT_EQ(manager.ProfileGetAt(2), L"Eight");
    EXPECT_FALSE(manager.ProfileCreate(L"eIGHT")) << "an existing name, in other letter case";
}

// A folder left out for its damaged name file still holds a player's options and saves: a new
// profile goes into a folder of its own and leaves every file there as it was. A name file read
// with damage after its name is taken and said so.
TEST_F(ProfileTest, ADamagedNameFileNeverLetsANewProfileTakeItsFolder)
{
    // The Lua comment at the end makes this file differ from the default profile while it still
    // runs. If the default were copied over it, the byte comparison below would notice.
    const std::string config = std::string(kDefaultProfile) + "-- the player's own\n";
    // NameFile starts with the mark FF FE. substr(2) takes it off, and a mark with one bit changed
    // goes in front instead: FF becomes FE in the first row, FE becomes FF in the second. The name
    // after it is whole, so the mark alone decides that the file is refused.
    const struct {
        const char* what;
        std::string bytes;
    } damaged[] = {
        {"the mark's first bit flipped", "\xFE\xFE" + AppTest::NameFile(u"Cmd").substr(2)},
        {"the mark's last bit flipped", "\xFF\xFF" + AppTest::NameFile(u"Cmd").substr(2)},
        {"cut to one byte", "\xFF"},
        {"empty", ""},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.what);
        // Each case has a documents folder of its own, so the damaged folder is Profile1 every
        // time and the new one is expected to be Profile2.
        QvTest::TempDir documents;
        // The manager is closed before its folder is switched, so nothing from the former folder
        // is carried into this case.
        PlayerProfileMan::Shutdown();
        PlayerProfileMan::s_profilesFolder = AppTest::WindowsForm(documents / "Profiles");
        QvTest::MakeFolders(documents / "Profiles/Profile1");
        QvTest::WriteFile(documents / "Profiles/Profile1/name.dat", c.bytes);
        QvTest::WriteFile(documents / "Profiles/Profile1/playercfg.lua", config);
        QvTest::WriteFile(documents / "Profiles/Profile1/quick.sav", "saved");
        PlayerProfileMan& manager = Manager();
        // The damaged folder is not listed, yet its number still counts: the next profile goes to
        // Profile2, although the list is empty.
        EXPECT_EQ(manager.ProfileGetCount(), 0u);
        // Three of the four damaged files no longer give the name "Cmd", or any name, and the
        // first two come from exactly that name. Creating it must succeed all the same, since an
        // unlisted folder does not occupy a name.
        ASSERT_TRUE(manager.ProfileCreate(L"Cmd"));
        EXPECT_EQ(manager.GetEntries().back().folder, "Profile2");
        EXPECT_EQ(QvTest::ReadFile(documents / "Profiles/Profile2/name.dat"), AppTest::NameFile(u"Cmd"));
        EXPECT_EQ(QvTest::ReadFile(documents / "Profiles/Profile1/name.dat"), c.bytes);
        EXPECT_EQ(QvTest::ReadFile(documents / "Profiles/Profile1/playercfg.lua"), config);
        EXPECT_EQ(QvTest::ReadFile(documents / "Profiles/Profile1/quick.sav"), "saved");
        // Lets go of the folder before the temporary directory of this case is removed at the end
        // of the loop body.
        PlayerProfileMan::Shutdown();
    }
    PlayerProfileMan::s_profilesFolder = AppTest::WindowsForm(m_documents / "Profiles");

    // Damage behind a readable name costs the player nothing but a message. The lone "x" leaves
    // half a unit at the end. In the other row two zero bytes end the name and "junk" follows; the
    // length 2 is given because a plain C string would end at the first zero.
    const struct {
        const char* folder;
        std::string bytes;
        const char* said;
    } taken[] = {
        {"Profile1", AppTest::NameFile(u"Cmd") + "x", "Profile1\\name.dat is damaged (cut inside a character)"},
        {"Profile2", AppTest::NameFile(u"Ann") + std::string("\0\0", 2) + "junk", "Profile2\\name.dat is damaged (more after its name)"},
    };
    // The cases above may have left messages of their own, so the list is emptied before messages
    // are looked for.
    AppTest::Reports().clear();
    for (const auto& c : taken)
        MakeProfileFolder(c.folder, c.bytes);
    PlayerProfileMan& manager = Manager();
    EXPECT_EQ(manager.ProfileGetCount(), 2u);
    for (const auto& c : taken)
        EXPECT_TRUE(Reported(c.said)) << AllReports();
    // The counterpart: a whole name file gives no such message. Init reads the two damaged files
    // again as well, so the check names Profile3 and does not ask for an empty list.
    MakeProfileFolder("Profile3", AppTest::NameFile(u"Whole"));
    AppTest::Reports().clear();
    Manager();
    EXPECT_FALSE(Reported("Profile3\\name.dat is damaged")) << AllReports();
}

TEST_F(ProfileTest, NamesAreFoundWithoutRegardToCaseAndBlankNamesAreNotValid)
{
    MakeProfileFolder("Profile1", AppTest::NameFile(u"Ayla"));
    PlayerProfileMan& manager = Manager();
    EXPECT_TRUE(manager.ProfileExists(L"AYLA"));
    EXPECT_TRUE(manager.ProfileExists(L"ayla"));
    // The whole name is compared, so the beginning of one is no match.
    EXPECT_FALSE(manager.ProfileExists(L"Ayl"));
    // A name needs at least one character that is not blank. Spaces around it do no harm, so " a "
    // is valid, while spaces, tabs and line ends alone are not.
    const struct {
        std::wstring name;
        bool valid;
    } names[] = {{L"", false}, {L"   ", false}, {L"\t \n", false}, {L" a ", true}, {L"Ayla", true}};
    for (const auto& n : names)
        EXPECT_EQ(PlayerProfileMan::ProfileNameValid(n.name), n.valid) << "'" << std::string(n.name.begin(), n.name.end()) << "'";
}

TEST_F(ProfileTest, TheFirstProfileStaysCurrentAndASecondTakesItsDisplaySettings)
{
    PlayerProfileMan& manager = Manager();
    // Keeps the window globals and puts them back in its destructor, so they are restored even
    // when an ASSERT leaves the test early. It has to be declared before the globals are changed,
    // because it copies them at that point.
    struct WindowKept {
        uint32_t width = g_windowWidth, height = g_windowHeight;
        bool fullscreen = g_fullscreen;
        ~WindowKept()
        {
            g_windowWidth = width;
            g_windowHeight = height;
            g_fullscreen = fullscreen;
        }
    } kept;
    // 1600 by 900 differs from the 1280 by 720 of the default profile, so the values read below
    // show that the first profile takes the window's size and not the default's.
    g_windowWidth = 1600;
    g_windowHeight = 900;
    g_fullscreen = false;
    ASSERT_TRUE(manager.ProfileCreate(L"First"));
    ASSERT_NE(manager.GetCurrentProfile(), nullptr);
    PlayerProfile& first = *manager.GetCurrentProfile();
    EXPECT_EQ(first.GetName(), L"First");
    // This is a copy. Changing it does nothing to the profile until SetVideoOptions hands it back.
    ProfileVideoOptions video = first.GetGameOptions().GetVideoOptions();
    EXPECT_EQ(video.screenResolutionW, 1600) << "the window's size";
    EXPECT_EQ(video.screenResolutionH, 900);
    EXPECT_FALSE(video.screenFullscreen);
    EXPECT_FLOAT_EQ(first.GetGameOptions().GetAudioOptions().sfxVolume, 0.5f) << "the default profile's options";
    EXPECT_FALSE(first.GetGameOptions().GetGameplayOptions().enablePan);

    // A third size, unlike both the window's and the default profile's. When the second profile
    // shows 2560 by 1440 later, it can only have come from the first.
    video.screenResolutionW = 2560;
    video.screenResolutionH = 1440;
    first.GetGameOptions().SetVideoOptions(video);
    ProfileAudioOptions audio = first.GetGameOptions().GetAudioOptions();
    audio.sfxVolume = 0.75f;
    first.GetGameOptions().SetAudioOptions(audio);

    // The test has not saved the changed volume. That 0.75 is still there after the second profile
    // was made shows that the manager wrote the first one before it let go of it.
    ASSERT_TRUE(manager.ProfileCreate(L"Second"));
    ASSERT_NE(manager.GetCurrentProfile(), nullptr);
    EXPECT_EQ(manager.GetCurrentProfile()->GetName(), L"First") << "the first stays current";
    EXPECT_FLOAT_EQ(manager.GetCurrentProfile()->GetGameOptions().GetAudioOptions().sfxVolume, 0.75f)
        << "saved before it was closed";

    // Found although the letter case differs. The second profile mixes two sources: display
    // settings from the profile that was current when it was made, and everything else, such as
    // the volume 0.5, from the default profile.
    ASSERT_TRUE(manager.SetCurrentProfile(std::wstring(L"second")));
    const ProfileVideoOptions taken = manager.GetCurrentProfile()->GetGameOptions().GetVideoOptions();
    EXPECT_EQ(taken.screenResolutionW, 2560) << "the display settings of the profile in use";
    EXPECT_EQ(taken.screenResolutionH, 1440);
    EXPECT_FLOAT_EQ(manager.GetCurrentProfile()->GetGameOptions().GetAudioOptions().sfxVolume, 0.5f)
        << "but not its sound";
}

TEST_F(ProfileTest, TheApplicationReopensTheProfileThatLocalIniNames)
{
    MakeProfileFolder("Profile1", AppTest::NameFile(u"One"));
    MakeProfileFolder("Profile2", AppTest::NameFile(u"Two"));
    PlayerProfileMan& manager = Manager();
    // The folder is matched without regard to letter case, but ProfileSave below returns it in the
    // spelling it has on disk.
    manager.ProfileLoad("PROFILE2");
    ASSERT_NE(manager.GetCurrentProfile(), nullptr);
    EXPECT_EQ(manager.GetCurrentProfile()->GetName(), L"Two");
    const char* folder = manager.ProfileSave();
    ASSERT_NE(folder, nullptr);
    EXPECT_STREQ(folder, "Profile2");
    EXPECT_TRUE(QvTest::Exists(Folder("Profile2") + "/playercfg.lua"));
    // Loading a folder that does not exist still closes the current profile. Other tests rely on
    // this: they load "Profile0" to close a profile, so that the next Open reads it from disk.
    manager.ProfileLoad("Profile9");
    EXPECT_EQ(manager.GetCurrentProfile(), nullptr) << "an unknown folder opens nothing";
    // Without a current profile there is no folder to name, so the result is null.
    EXPECT_EQ(manager.ProfileSave(), nullptr);
}

TEST_F(ProfileTest, DeletingRemovesOnlyWhatLiesInsideTheFolder)
{
    MakeProfileFolder("Profile1", AppTest::NameFile(u"Keep"));
    MakeProfileFolder("Profile2", AppTest::NameFile(u"Gone"));
    QvTest::TempDir outside;
    QvTest::WriteFile(outside / "precious.txt", "mine");
    QvTest::MakeFolders(Folder("Profile2") + "/sub");
    // One link leads to a directory from inside a subfolder, the other to a file at the top level.
    // A recursive delete that went through the first would empty the outside folder and remove
    // precious.txt.
    ASSERT_EQ(symlink(outside.Path().c_str(), (Folder("Profile2") + "/sub/link").c_str()), 0);
    ASSERT_EQ(symlink((outside / "precious.txt").c_str(), (Folder("Profile2") + "/file-link").c_str()), 0);

    PlayerProfileMan& manager = Manager();
    // Opened so that the profile about to be deleted is the current one, which the manager then
    // has to drop.
    Open("Profile2");
    EXPECT_FALSE(manager.ProfileDelete(L"Nobody"));
    ASSERT_TRUE(manager.ProfileDelete(L"Gone"));
    EXPECT_EQ(manager.GetCurrentProfile(), nullptr) << "the current profile was the deleted one";
    EXPECT_FALSE(QvTest::Exists(Folder("Profile2")));
    EXPECT_EQ(QvTest::ReadFile(outside / "precious.txt"), "mine") << "links are never followed";
    EXPECT_TRUE(QvTest::Exists(Folder("Profile1") + "/name.dat"));
    ASSERT_EQ(manager.ProfileGetCount(), 1u);
    EXPECT_EQ(manager.ProfileGetAt(0), L"Keep");

    // A profile folder that is itself a link: the link goes, not what it points at.
    QvTest::TempDir target;
    // The name file lies in the folder the link points at, so the profile is listed as "Linked"
    // only when the link is followed for reading. Deleting must not follow it.
    QvTest::WriteFile(target / "name.dat", AppTest::NameFile(u"Linked"));
    ASSERT_EQ(symlink(target.Path().c_str(), Folder("Profile3").c_str()), 0);
    // Manager runs Init again, which is what brings the link made just above into the list.
    ASSERT_TRUE(Manager().ProfileDelete(L"Linked"));
    EXPECT_TRUE(QvTest::Exists(target / "name.dat"));
}

TEST_F(ProfileTest, AProfileNameNeverReachesAPath)
{
    PlayerProfileMan& manager = Manager();
    // These names hold separators, steps upwards and a drive letter. The folders come from the
    // running number instead, Profile1 and Profile2. From inside a profile folder two steps up
    // lead to the documents folder, which is where the check for "escape" looks. The name itself
    // is kept unchanged.
    ASSERT_TRUE(manager.ProfileCreate(L"..\\..\\escape"));
    ASSERT_TRUE(manager.ProfileCreate(L"../x:/y"));
    EXPECT_TRUE(QvTest::Exists(Folder("Profile1") + "/name.dat"));
    EXPECT_TRUE(QvTest::Exists(Folder("Profile2") + "/name.dat"));
    EXPECT_FALSE(QvTest::Exists(m_documents / "escape"));
    EXPECT_EQ(manager.ProfileGetAt(1), L"../x:/y");
}

// ---- the profile ----

TEST_F(ProfileTest, TheStoredProfileCountsOnlyOverTheDefaultsAndOnlyWithTheSameVersion)
{
    // A file not taken is kept beside itself as "playercfg.lua.bad" before any save can write the
    // defaults over it, and the message names it.
    struct Case {
        const char* what;
        bool present;
        std::string config;
        float sfxVolume;
        float musicVolume;  // 1.0 when the stored options leave it out: their own default
        bool versionWarning;
        bool runTrace;
        bool kept;
    };
    // In "same version" the stored options replace those of the default profile as a whole:
    // musicVolume is 1.0 and not the default profile's 0.25. In the cases that are refused both
    // volumes come from the default profile, 0.5 and 0.25. An empty file does run but sets no
    // version, so it gets the version message, while a file with a syntax error gets the other
    // one.
    const Case cases[] = {
        {"missing", false, "", 0.5f, 0.25f, false, false, false},
        {"same version", true, "version = 3\nOptions = { AudioOptions = { sfxVolume = 0.125 }, VideoOptions = {},"
                               " GameplayOptions = {}, ControlsOptions = {} }\n", 0.125f, 1.0f, false, false, false},
        {"other version", true, "version = 2\nOptions = { AudioOptions = { sfxVolume = 0.125 }, VideoOptions = {},"
                                " GameplayOptions = {}, ControlsOptions = {} }\n", 0.5f, 0.25f, true, false, true},
        {"no version", true, "Options = { AudioOptions = { sfxVolume = 0.125 } }\n", 0.5f, 0.25f, true, false, true},
        {"does not run", true, "version = 3\nOptions = { AudioOptions = {\n", 0.5f, 0.25f, false, true, true},
        {"empty", true, "", 0.5f, 0.25f, true, false, true},
        {"one byte flipped", true, "version = 3\nOptions = { AudioOptions = { sfxVolume = 0.125 } }\x01\n", 0.5f, 0.25f,
         false, true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that a message from the case before cannot satisfy or spoil
        // the checks.
        AppTest::Reports().clear();
        const std::string folder = "Profile" + std::to_string(++n);
        MakeProfileFolder(folder, AppTest::NameFile(u"P" + std::u16string(1, static_cast<char16_t>(u'0' + n))));
        // Written here and not through MakeProfileFolder, which takes an empty config to mean no
        // file at all. The "empty" case needs the file to exist.
        if (c.present)
            QvTest::WriteFile(Folder(folder) + "/playercfg.lua", c.config);
        PlayerProfile& profile = Open(folder);
        EXPECT_FLOAT_EQ(profile.GetGameOptions().GetAudioOptions().sfxVolume, c.sfxVolume);
        EXPECT_FLOAT_EQ(profile.GetGameOptions().GetAudioOptions().musicVolume, c.musicVolume);
        EXPECT_EQ(Reported("Profile version does not match"), c.versionWarning) << AllReports();
        EXPECT_EQ(Reported("player:playercfg.lua does not run"), c.runTrace) << AllReports();
        if (c.versionWarning) {
            EXPECT_TRUE(Reported("(player:playercfg.lua; the old file is kept as playercfg.lua.bad)")) << AllReports();
        }
        // Looked at before Save is called, because the copy must already have been made by the
        // load.
        EXPECT_EQ(QvTest::Exists(Folder(folder) + "/playercfg.lua.bad"), c.kept);
        if (c.kept) {
            EXPECT_EQ(QvTest::ReadFile(Folder(folder) + "/playercfg.lua.bad"), c.config) << "every byte kept";
        }
        std::wstring chat;
        ASSERT_TRUE(profile.GetChatName(chat));
        EXPECT_EQ(chat, profile.GetName()) << "no chat name stored: the profile's name";
        // The next save writes the defaults with the changes over whatever was there.
        profile.SetEmblem("mine.tga");
        ASSERT_TRUE(profile.Save());
        // Closes the profile, so that Open really reads the saved file. The emblem is then read
        // through the newly returned reference.
        PlayerProfileMan::Instance()->ProfileLoad("Profile0");
        PlayerProfile& again = Open(folder);
        std::string emblem;
        ASSERT_TRUE(again.GetEmblem(emblem));
        EXPECT_EQ(emblem, "mine.tga");
    }
}

TEST_F(ProfileTest, ProfileFilesCannotLoadOtherFiles)
{
    // The file exists and the "data" alias leads to it, so `leaked` cannot be absent merely
    // because of a wrong path.
    QvTest::WriteFile(m_data / "secret.lua", "version = 3\nleaked = 1\n");
    MakeProfileFolder("Profile1", AppTest::NameFile(u"P"), "version = 3\ndofilepath(\"data:secret.lua\")\nmine = 1\n");
    PlayerProfile& profile = Open("Profile1");
    int value = 0;
    EXPECT_FALSE(profile.GetFields().GetInt("leaked", value));
    EXPECT_FALSE(profile.GetFields().GetInt("mine", value)) << "the file stopped at the call: it did not run";
}

TEST_F(ProfileTest, ChatListsKeepTheirOrderSkipOtherValuesAndAreWrittenAfterTheProfile)
{
    MakeProfileFolder("Profile1", AppTest::NameFile(u"P"));
    // Entries 2 and 3 of the ignore list are a number and a table. They are passed over and the
    // two texts close up in their order, giving "Bad", "Worse".
    QvTest::WriteFile(Folder("Profile1") + "/playerlist.lua",
                      "IgnoreList = { [1] = \"Bad\", [2] = 42, [3] = { 1 }, [4] = \"Worse\" }\n"
                      "WhisperList = { [1] = \"Friend\" }\n");
    PlayerProfile& profile = Open("Profile1");
    EXPECT_EQ(profile.GetIgnoreList(), (std::vector<std::wstring>{L"Bad", L"Worse"}));
    EXPECT_EQ(profile.GetWhisperList(), (std::vector<std::wstring>{L"Friend"}));
    // GetWhisperList returns the profile's own list, so a name added here is written by the next
    // Save without a setter.
    profile.GetWhisperList().push_back(L"Other");
    ASSERT_TRUE(profile.Save());
    const std::string lists = QvTest::ReadFile(Folder("Profile1") + "/playerlist.lua");
    EXPECT_NE(lists.find("\"Other\""), std::string::npos) << lists;

    // A profile file that cannot be written: the lists are not written either.
    QvTest::WriteFile(Folder("Profile1") + "/playerlist.lua", "untouched");
    // A directory now stands where the profile file belongs, so it cannot be opened for writing.
    // The file has to be unlinked first, as a directory cannot be made under a name in use.
    // "untouched" is no list at all, so writing the lists would be sure to change it.
    ASSERT_EQ(unlink((Folder("Profile1") + "/playercfg.lua").c_str()), 0);
    QvTest::MakeFolders(Folder("Profile1") + "/playercfg.lua");
    EXPECT_FALSE(profile.Save());
    EXPECT_TRUE(Reported("Failed to save player profile P")) << AllReports();
    EXPECT_EQ(QvTest::ReadFile(Folder("Profile1") + "/playerlist.lua"), "untouched");
}

TEST_F(ProfileTest, TextArraysIgnoreCase)
{
    MakeProfileFolder("Profile1", AppTest::NameFile(u"P"));
    PlayerProfile& profile = Open("Profile1");
    EXPECT_TRUE(profile.IsAnimaticUnlocked("DATA:ANIMATICS/corvaskintro.lua")) << "unlocked at every load";
    profile.UnlockAnimatic("data:Animatics/M01.lua");
    profile.UnlockAnimatic("DATA:animatics/m01.LUA");
    std::vector<std::string> unlocked;
    // Reads inside a nested table go through PushTable, and each push needs its PopTable, or later
    // reads on the same profile would look in the wrong table.
    profile.GetFields().PushTable("animatics");
    profile.GetFields().GetStringArray("unlocked", unlocked);
    profile.GetFields().PopTable();
    // Two entries: the intro unlocked by the load and M01, which was given twice in different
    // letter case.
    EXPECT_EQ(unlocked.size(), 2u) << "a name in other letter case is not added again";

    EXPECT_TRUE(profile.ShouldShowErrorMessageAgain("ModNotFound"));
    profile.DontShowErrorMessageAgain("ModNotFound");
    EXPECT_FALSE(profile.ShouldShowErrorMessageAgain("modnotfound"));
    EXPECT_TRUE(profile.ShouldShowErrorMessageAgain("Other"));
}

TEST_F(ProfileTest, CompletedMissionsUnlockTheirAchievements)
{
    MakeProfileFolder("Profile1", AppTest::NameFile(u"P"));
    PlayerProfile& profile = Open("Profile1");
    // One call of SetMissionComplete and the achievements it should unlock. The steps run in order
    // on a single profile, so later ones build on what earlier ones stored.
    struct Step {
        const char* campaign;
        unsigned mission;
        bool complete;
        std::vector<std::string> unlocked;
    };
    // In the tutorial missions 1 and 2 unlock nothing, and mission 3 does so once it is complete.
    // "evorant" gets the prefix QV2 and "quorvaneprevel" QV1; other campaigns use their own name
    // in capitals. The last row shows the limit: the name ends after 31 characters, 21 for the
    // campaign and 10 for "_MISSION10", so "_COMPLETE" is cut off.
    const Step steps[] = {
        {"tutorial", 1, true, {}},
        {"tutorial", 3, false, {}},
        {"tutorial", 2, true, {}},
        {"tutorial", 3, true, {"QV2_TUTORIAL_COMPLETE"}},
        {"evorant", 4, true, {"QV2_MISSION4_COMPLETE"}},
        {"evorant", 5, false, {}},
        {"quorvaneprevel", 12, true, {"QV1_MISSION12_COMPLETE"}},
        {"mymod", 2, true, {"MYMOD_MISSION2_COMPLETE"}},
        {"averyveryverylongname", 10, true, {"AVERYVERYVERYLONGNAME_MISSION10"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.campaign) + " " + std::to_string(step.mission));
        // Without this, the achievements of earlier steps would still be in the list that is
        // compared with this step's alone.
        AppTest::Achievements().clear();
        profile.SetMissionComplete(step.campaign, step.mission, step.complete, 2);
        EXPECT_EQ(AppTest::Achievements(), step.unlocked);
        EXPECT_EQ(profile.GetMissionComplete(step.campaign, step.mission), step.complete);
    }
    // Starts at -1, so a failed read cannot pass for the expected 0. The steps stored difficulty 2
    // for each mission, but the tutorial keeps 0. Missions lie in tables named "M" and the number,
    // within the campaign's table.
    int difficulty = -1;
    profile.GetFields().PushTable("tutorial");
    profile.GetFields().PushTable("M1");
    profile.GetFields().GetInt("difficulty", difficulty);
    profile.GetFields().PopTable();
    profile.GetFields().PopTable();
    EXPECT_EQ(difficulty, 0) << "the tutorial has no difficulty";
    EXPECT_FALSE(profile.GetMissionComplete("never", 1));

    // A campaign without stored progress offers mission 1.
    EXPECT_EQ(profile.GetMaxMission("never"), 1u);
    profile.SetMaxMission("evorant", 6);
    EXPECT_EQ(profile.GetMaxMission("evorant"), 6u);
    // Completed missions and a stored highest mission do not mark the campaign as started; that is
    // a flag of its own.
    EXPECT_FALSE(profile.CampaignStarted("evorant"));
    profile.SetCampaignStarted("evorant", true);
    EXPECT_TRUE(profile.CampaignStarted("evorant"));
}

TEST_F(ProfileTest, DigestsNeedExactlySixteenBytes)
{
    MakeProfileFolder("Profile1", AppTest::NameFile(u"P"));
    PlayerProfile& profile = Open("Profile1");
    // 17 bytes, so that the lengths 15, 16 and 17 can all be taken from the same array.
    unsigned char bytes[17] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    using Getter = bool (PlayerProfile::*)(MD5Hash&);
    const struct {
        const char* key;
        Getter get;
    } digests[] = {{"lastsplevel", &PlayerProfile::GetLastSPLevel},
                   {"lastmplevel", &PlayerProfile::GetLastMPLevel},
                   {"lastmpgamerules", &PlayerProfile::GetLastMPGameRules}};
    for (const auto& digest : digests) {
        SCOPED_TRACE(digest.key);
        MD5Hash out;
        EXPECT_FALSE((profile.*digest.get)(out)) << "none stored";
        for (uint32_t length : {15u, 17u}) {
            // Written straight into the fields, past the profile's setters, because a setter takes
            // an MD5Hash and could not store a wrong length. One byte too many is refused just
            // like one too few, and not cut down to 16.
            profile.GetFields().SetByteArray(digest.key, bytes, length);
            EXPECT_FALSE((profile.*digest.get)(out)) << length << " bytes";
        }
        profile.GetFields().SetByteArray(digest.key, bytes, 16);
        ASSERT_TRUE((profile.*digest.get)(out));
        unsigned char read[16];
        out.GetValue(read);
        EXPECT_EQ(std::vector<unsigned char>(read, read + 16), std::vector<unsigned char>(bytes, bytes + 16));
    }
    // The first byte is 9 and the rest are zero. It differs from the 1 stored before, so reading 9
    // back shows that the setter replaced the old digest.
    const unsigned char other[16] = {9};
    profile.SetLastSPLevel(MD5Hash(other));
    MD5Hash out;
    ASSERT_TRUE(profile.GetLastSPLevel(out));
    unsigned char read[16];
    out.GetValue(read);
    EXPECT_EQ(read[0], 9);
}

TEST_F(ProfileTest, PlayerSetupSlotsAndSettingsReadBackWhatWasStored)
{
    MakeProfileFolder("Profile1", AppTest::NameFile(u"P"));
    PlayerProfile& profile = Open("Profile1");
    Color_4b team, stripe;
    ASSERT_TRUE(profile.GetTeamColours(team, stripe));
    // The default profile stores three components per colour. The missing alpha reads as 255.
    EXPECT_EQ(team, (Color_4b{10, 20, 30, 255}));
    EXPECT_EQ(stripe, (Color_4b{40, 50, 60, 255}));
    Color_4b swatch;
    // Swatches are counted from 0 here and from 1 in the file: index 1 gives the entry [2], which
    // is { 4, 5, 6 }. Computer slots are not shifted that way, and slot 2 below is the entry [2].
    ASSERT_TRUE(profile.GetSwatchColour(1, swatch));
    EXPECT_EQ(swatch, (Color_4b{4, 5, 6, 255}));
    EXPECT_FALSE(profile.GetSwatchColour(5, swatch));

    profile.SetCPUColours(2, Color_4b{1, 1, 1, 255}, Color_4b{2, 2, 2, 255});
    profile.SetCPUEmblem(2, "changed.tga");
    ASSERT_TRUE(profile.GetCPUColours(2, team, stripe, false));
    EXPECT_EQ(team, (Color_4b{1, 1, 1, 255}));
    // Brings the slot back to the colours and the emblem of the default profile, over the changes
    // just made. Slot 3 does not exist there, so restoring it fails.
    ASSERT_TRUE(profile.RestoreCPUPlayer(2));
    ASSERT_TRUE(profile.GetCPUColours(2, team, stripe, false));
    EXPECT_EQ(team, (Color_4b{200, 100, 0, 255}));
    std::string emblem;
    ASSERT_TRUE(profile.GetCPUEmblem(2, emblem, false));
    EXPECT_EQ(emblem, "cpu.tga");
    EXPECT_FALSE(profile.RestoreCPUPlayer(3));

    profile.SetPlayerSettings(1, true, 2, "Vaygr", 1, 3);
    bool open = false;
    int difficulty = 0, teamNumber = 0, position = 0;
    std::string race;
    ASSERT_TRUE(profile.GetPlayerSettings(1, open, difficulty, race, teamNumber, position));
    EXPECT_TRUE(open);
    EXPECT_EQ(race, "Vaygr");
    EXPECT_EQ(position, 3);
    // Takes one value out of the stored slot. GetPlayerSettings needs them all and fails as a
    // whole, even though the others are still there.
    profile.GetFields().PushTable("PlayerSlots");
    profile.GetFields().PushTable("1");
    profile.GetFields().ClearVariable("position");
    profile.GetFields().PopTable();
    profile.GetFields().PopTable();
    EXPECT_FALSE(profile.GetPlayerSettings(1, open, difficulty, race, teamNumber, position)) << "without position";

    profile.SetGameSetting("skirmish", "map", "Crossing");
    // The caller supplies the buffer and its size. A setting that was not stored returns false, as
    // "rules" does below.
    char value[32] = "";
    ASSERT_TRUE(profile.GetGameSetting("skirmish", "map", value, sizeof(value)));
    EXPECT_STREQ(value, "Crossing");
    EXPECT_FALSE(profile.GetGameSetting("skirmish", "rules", value, sizeof(value)));
}

TEST_F(ProfileTest, AChatNameOfAnyCharactersReadsBackAsGivenAndAfterASave)
{
    // Names of other characters than plain ones are stored as tables of character codes.
    const std::wstring accented = NetworkFuncs::StringSteamToQV2("Zo\xC3\xAB");
    ASSERT_EQ(accented, std::wstring(L"Zo\u00EB")) << "the player's UTF-8 text as wide characters";
    // Exactly 127 characters: 126 plain ones and the accented one last. One character less of room
    // would lose the accented letter and show at once.
    const std::wstring longest = std::wstring(126, L'a') + L"\u00EB";
    struct Case {
        const char* what;
        std::wstring given;
        std::wstring read;
    };
    // The last row is 130 characters long and is cut to the first 127, which is the string of the
    // row above it. The Chinese characters have codes above 255, so a name stored as one byte per
    // character would not come back.
    const Case cases[] = {
        {"plain", L"Ada Prime", L"Ada Prime"},
        {"accented letter", accented, accented},
        {"punctuation", L"a.b", L"a.b"},
        {"outside Latin-1", L"\u4E2D\u6587", L"\u4E2D\u6587"},
        {"127 characters, one accented", longest, longest},
        {"longer than 127", longest + L"bcd", longest},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = "Profile" + std::to_string(++n);
        MakeProfileFolder(folder, AppTest::NameFile(u"P" + std::u16string(1, static_cast<char16_t>(u'0' + n))));
        PlayerProfile& profile = Open(folder);
        profile.SetChatName(c.given.c_str());
        std::wstring chat;
        ASSERT_TRUE(profile.GetChatName(chat));
        EXPECT_EQ(chat, c.read);
        ASSERT_TRUE(profile.Save());
        // The first check read the name from memory. Closing the profile here makes the second one
        // read what Save wrote.
        PlayerProfileMan::Instance()->ProfileLoad("Profile0");
        PlayerProfile& again = Open(folder);
        ASSERT_TRUE(again.GetChatName(chat));
        EXPECT_EQ(chat, c.read) << "after the save and a new load";
    }
}

TEST_F(ProfileTest, AStoredChatNameStandsAndOnlyAMissingOneBecomesTheProfileName)
{
    struct Case {
        const char* what;
        const char* playerSetup;
        std::wstring read;
    };
    // The codes 90, 111 and 235 are Z, o and ë, and the 0 ends the name. The last row expects
    // "Pilot3" because profiles are named by a running number, so it has to stay third in the
    // table.
    const Case cases[] = {
        {"text", "chatname = \"Ann\"", L"Ann"},
        {"character codes", "chatname = { 90, 111, 235, 0 }", L"Zo\u00EB"},
        {"missing: the profile's name", "emblem = \"x.tga\"", L"Pilot3"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = "Profile" + std::to_string(++n);
        MakeProfileFolder(folder, AppTest::NameFile(u"Pilot" + std::u16string(1, static_cast<char16_t>(u'0' + n))),
                          std::string("version = 3\nPlayerSetup = { ") + c.playerSetup + " }\n");
        PlayerProfile& profile = Open(folder);
        std::wstring chat;
        ASSERT_TRUE(profile.GetChatName(chat));
        EXPECT_EQ(chat, c.read);
    }
}

TEST_F(ProfileTest, AMissingDefaultProfileIsTracedAndTheProfileStillOpens)
{
    ASSERT_EQ(unlink((m_data / "DefProfile/playercfg.lua").c_str()), 0);
    MakeProfileFolder("Profile1", AppTest::NameFile(u"P"), "version = 3\n");
    PlayerProfile& profile = Open("Profile1");
    EXPECT_TRUE(Reported("Failed to load default player profile")) << AllReports();
    // Has to come before RestorePlayerSetup. Opening a profile without the default one leaves just
    // a trace, but restoring from it has nothing to fall back on and reports a fatal error.
    ExpectFatal();
    profile.RestorePlayerSetup();
    EXPECT_TRUE(Reported("GAME -- Error loading data:DefProfile/playercfg.lua")) << AllReports();
    Color_4b team, stripe;
    EXPECT_FALSE(profile.GetCPUColours(2, team, stripe, true));
}

// ---- the options ----

TEST_F(ProfileTest, VideoOptionsLoadWithTheirCorrections)
{
    // `video` is the text inside the VideoOptions table, `w` the width on the command line or null
    // for none, and the rest is what the options should read as after the load.
    struct Case {
        const char* video;
        const char* w;
        bool forceResolution;
        int width, height;
        bool fullscreen;
    };
    // The stored size 800 by 600 becomes 1024 by 768, yet 800 by 601 is left alone. Values that
    // are absent or of the wrong type read as 1920, 1080 and fullscreen. A stored fullscreen value
    // of 2 reads as off. A width of 800 from the command line replaces the stored 1280 but is
    // raised to 1024, unless forceResolution is given as well.
    const Case cases[] = {
        {"screenResolutionW = 1280, screenResolutionH = 720, screenFullscreen = 2", nullptr, false, 1280, 720, false},
        {"screenResolutionW = 1280, screenResolutionH = 720, screenFullscreen = 1", nullptr, false, 1280, 720, true},
        {"screenResolutionW = 800, screenResolutionH = 600", nullptr, false, 1024, 768, true},
        {"screenResolutionW = 800, screenResolutionH = 601", nullptr, false, 800, 601, true},
        {"", nullptr, false, 1920, 1080, true},
        {"screenResolutionW = 1280", "800", false, 1024, 1080, true},
        {"screenResolutionW = 1280", "800", true, 800, 1080, true},
        {"screenResolutionW = \"wide\", screenFullscreen = {}", nullptr, false, 1920, 1080, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.video);
        // Drops the options of the case before. The order matters: clear, add, then reset the
        // mark, all before Open, since the load is what reads the command line.
        CmdLine::Shutdown();
        if (c.w != nullptr)
            CmdLine::Add("w", c.w);
        if (c.forceResolution)
            CmdLine::Add("forceResolution", "");
        PlayerProfileGameOptions::ResetCommandLineRead();
        const std::string folder = "Profile" + std::to_string(++n);
        MakeProfileFolder(folder, AppTest::NameFile(u"P" + std::u16string(1, static_cast<char16_t>(u'0' + n))),
                          std::string("version = 3\nOptions = { AudioOptions = {}, GameplayOptions = {}, ControlsOptions = {},"
                                      " VideoOptions = { ") + c.video + " } }\n");
        const ProfileVideoOptions video = Open(folder).GetGameOptions().GetVideoOptions();
        EXPECT_EQ(video.screenResolutionW, c.width);
        EXPECT_EQ(video.screenResolutionH, c.height);
        EXPECT_EQ(video.screenFullscreen, c.fullscreen);
    }
}

TEST_F(ProfileTest, TheCommandLineIsReadOnTheFirstLoadOnlyAndForcedDefaultsSaveOnce)
{
    // Both options are given on purpose. The forced defaults win: the width is 1920, neither the
    // 800 given here nor the stored 1280.
    CmdLine::Add("w", "800");
    CmdLine::Add("forceVideoDefaults", "");
    MakeProfileFolder("Profile1", AppTest::NameFile(u"P"),
                      "version = 3\nOptions = { AudioOptions = {}, GameplayOptions = {}, ControlsOptions = {},"
                      " VideoOptions = { screenResolutionW = 1280, screenResolutionH = 720, screenFullscreen = 1 } }\n");
    PlayerProfile& profile = Open("Profile1");
    ProfileVideoOptions video = profile.GetGameOptions().GetVideoOptions();
    EXPECT_EQ(video.screenResolutionW, 1920);
    EXPECT_EQ(video.screenResolutionH, 1080);
    EXPECT_FALSE(video.screenFullscreen) << "forced to the defaults, windowed";
    // Save is not called in this test, so the new width in the file was written by the load
    // itself.
    const std::string saved = QvTest::ReadFile(Folder("Profile1") + "/playercfg.lua");
    EXPECT_NE(saved.find("screenResolutionW = 1920"), std::string::npos) << "saved at once:\n" << saved;

    // The next load in the same run no longer reads the command line.
    PlayerProfileMan::Instance()->ProfileLoad("Profile0");
    MakeProfileFolder("Profile2", AppTest::NameFile(u"Q"),
                      "version = 3\nOptions = { AudioOptions = {}, GameplayOptions = {}, ControlsOptions = {},"
                      " VideoOptions = { screenResolutionW = 1280, screenResolutionH = 720 } }\n");
    PlayerProfileMan::Instance()->Init();
    video = Open("Profile2").GetGameOptions().GetVideoOptions();
    // Both options are still on the command line. The stored 1280 stands because they are not read
    // a second time.
    EXPECT_EQ(video.screenResolutionW, 1280);
}

TEST_F(ProfileTest, AnOptionsBlockWithoutItsGroupsIsReplacedByTheDefaults)
{
    // The version is right and the file runs, but the video, gameplay and controls groups are
    // absent. Then the whole block is dropped, including the volume 0.1 it does hold. Empty groups
    // would have been enough to keep it, as other tests here show.
    MakeProfileFolder("Profile1", AppTest::NameFile(u"P"), "version = 3\nOptions = { AudioOptions = { sfxVolume = 0.1 } }\n");
    PlayerProfile& profile = Open("Profile1");
    EXPECT_TRUE(Reported("Error loading options from player profile, restoring defaults")) << AllReports();
    EXPECT_FLOAT_EQ(profile.GetGameOptions().GetAudioOptions().sfxVolume, 0.5f);
    EXPECT_EQ(profile.GetGameOptions().GetVideoOptions().screenResolutionW, 1280) << "the default profile's video";
    const std::string saved = QvTest::ReadFile(Folder("Profile1") + "/playercfg.lua");
    EXPECT_NE(saved.find("GameplayOptions"), std::string::npos) << "saved at once";
}

TEST_F(ProfileTest, OnlyKeyBindingsThatDifferFromTheDefaultsAreWritten)
{
    KeyBindingList& defaults = AppObj::Instance()->GetDefaultKeyBindingList();
    const int keyA[] = {'A'};
    const int keyB[] = {'B'};
    const int keyC[] = {'C'};
    // Two default bindings on the keys A and B. C stays free, so that a binding can be moved to it
    // later.
    defaults.bind(1, KeyDown, 0, L"one", 1, keyA, 101);
    defaults.bind(2, KeyDown, 0, L"two", 1, keyB, 102);
    MakeProfileFolder("Profile1", AppTest::NameFile(u"P"));
    PlayerProfile& profile = Open("Profile1");
    KeyBindingList& current = AppObj::Instance()->GetKeyBindingList();
    // Makes the bindings in use equal to the defaults after the profile has been opened, so the
    // first Save has no difference to write.
    defaults.makeCopy(current);

    // Counts the bindings stored in the profile's fields. The type is asked first because "keys"
    // may not be a table at all, which counts as 0. Every push is undone before the return, so the
    // fields can be used as before.
    auto keysWritten = [&]() {
        profile.GetFields().PushTable("Options");
        profile.GetFields().PushTable("ControlsOptions");
        int count = 0;
        if (profile.GetFields().GetType("keys") == LuaConfig::LT_Table) {
            profile.GetFields().PushTable("keys");
            count = profile.GetFields().CountEntry();
            profile.GetFields().PopTable();
        }
        profile.GetFields().PopTable();
        profile.GetFields().PopTable();
        return count;
    };
    ASSERT_TRUE(profile.Save());
    EXPECT_EQ(keysWritten(), 0) << "all equal to the defaults";
    const KeyCombo b = ComboOf(1, keyB);
    const KeyCombo c = ComboOf(1, keyC);
    // Moves the binding "two" from B to C. The result is the number of bindings changed, so
    // exactly one now differs from the defaults.
    ASSERT_EQ(current.reassignKeyCombo(b, c), 1u);
    ASSERT_TRUE(profile.Save());
    EXPECT_EQ(keysWritten(), 1) << "the changed one";

    // The next load binds it over the defaults.
    PlayerProfileMan::Instance()->ProfileLoad("Profile0");
    // Emptied before the load, so that a binding found on C can only have come from the profile
    // file.
    current.clear();
    Open("Profile1");
    EXPECT_NE(current.findBind(KeyDown, 1, keyC), nullptr) << "the changed binding is back";
    PlayerProfile& again = *PlayerProfileMan::Instance()->GetCurrentProfile();
    // Moved back to B, the binding equals its default again. The entry written by the earlier save
    // must then be removed, not just left as it was.
    ASSERT_EQ(current.reassignKeyCombo(c, b), 1u);
    ASSERT_TRUE(again.Save());
    again.GetFields().PushTable("Options");
    again.GetFields().PushTable("ControlsOptions");
    again.GetFields().PushTable("keys");
    EXPECT_EQ(again.GetFields().CountEntry(), 0) << "changed back: it disappears";
    again.GetFields().PopTable();
    again.GetFields().PopTable();
    again.GetFields().PopTable();
}

TEST_F(ProfileTest, EffectEntriesNeverChosenAreNotWritten)
{
    MakeProfileFolder("Profile1", AppTest::NameFile(u"P"));
    PlayerProfile& profile = Open("Profile1");
    ProfileFXOptions fx;
    envEntry chosen;
    chosen.name = "shadows";
    chosen.identifier = 7;
    chosen.chosen = 2;
    // Its `chosen` is left at the initial value, which is what marks an effect the player has not
    // set. The other entry has it set to 2.
    envEntry unchosen;
    unchosen.name = "bloom";
    unchosen.identifier = 9;
    fx.entries[7] = chosen;
    fx.entries[9] = unchosen;
    profile.GetGameOptions().SetFXOptions(fx);
    ASSERT_TRUE(profile.Save());
    const std::string saved = QvTest::ReadFile(Folder("Profile1") + "/playercfg.lua");
    EXPECT_NE(saved.find("\"shadows\""), std::string::npos) << saved;
    EXPECT_EQ(saved.find("\"bloom\""), std::string::npos) << saved;
}

TEST_F(ProfileTest, ApplyPushesTheOptionsIntoWhatTheyDrive)
{
    MakeProfileFolder("Profile1", AppTest::NameFile(u"P"));
    PlayerProfile& profile = Open("Profile1");
    // Apply writes into the sound handler, so that is started first and shut down again at the
    // end.
    ASSERT_TRUE(SoundEventHandler::initialise());
    struct Case {
        float voiceFrequency;
        unsigned modifier;
    };
    // The modifier is the frequency times 256 with the fraction cut off. 1.999 gives 511.7 and is
    // stored as 511; rounding would give 512.
    for (const Case& c : {Case{1.0f, 256u}, Case{0.5f, 128u}, Case{1.999f, 511u}}) {
        ProfileAudioOptions audio = profile.GetGameOptions().GetAudioOptions();
        audio.voiceFrequency = c.voiceFrequency;
        profile.GetGameOptions().SetAudioOptions(audio);
        ASSERT_TRUE(profile.GetGameOptions().Apply());
        EXPECT_EQ(SoundEventHandler::m_chtGlobalFrequencyModifier, c.modifier) << c.voiceFrequency;
    }
    SoundEventHandler::shutDown();
}

// A movie player that keeps the master volume it is given.
class VolumeProbe : public VideoInterface {
public:
    Video* CreateVideo(const char*, void*, int, float) override { return nullptr; }
    Video* CreateVideo(LuaConfig&, void*, int) override { return nullptr; }
    void SetMovieVolume(float volume) override { movieVolume = volume; }
    bool Initialize() override { return true; }
    bool DeInitialize() override { return true; }
    // Starts at a volume that no case uses, so a call that did not arrive can be told from one
    // that did.
    float movieVolume = -1.0f;
};

// What Apply reaches outside a running game: the movies at the music's volume, the interface's
// sounds, the substitution setting new game slots take, the chat screen's notifications and the
// tactical overlay's skin (found by its symbolic name; an unknown name falls back to the first).
TEST_F(ProfileTest, ApplyReachesMoviesInterfaceSoundsSubstitutionsChatAndOverlaySkin)
{
    QvTest::MakeFolders(m_data / "UI/ATI/Skins");
    QvTest::WriteFile(m_data / "UI/ATI/Skins/red.lua",
                      "ATI_Info = { ATIPath = \"data:ui/ati/red/\", DisplayName = \"Red\", SymbolicName = \"Red\" }\n");
    // Cleared first, so that skins gathered earlier do not shift the indices. Two are then
    // expected: "Default" at index 0 and the red one just written at index 1.
    ATISkins::clear();
    ATISkins::gatherSkins();
    ASSERT_EQ(ATISkins::getSkinCount(), 2);
    VolumeProbe movies;
    // The probe lives in this function, so the former player has to be put back before the test
    // returns, or the pointer would outlive its object.
    VideoInterface* const formerMovies = VideoInterface::ms_instance;
    VideoInterface::ms_instance = &movies;
    const uint32_t formerSubstitutions = Player::s_defaultEntSubstitutions;

    MakeProfileFolder("Profile1", AppTest::NameFile(u"P"));
    PlayerProfile& profile = Open("Profile1");
    struct Case {
        float music, ui;
        int32_t substitutions;
        bool notifications;
        const char* skin;
        int activeSkin;
    };
    // Every column changes from one row to the next, so a setting that Apply left out would still
    // show the row before. "NoSuchSkin" follows "Red" for the same reason: index 0 shows that an
    // unknown name falls back and does not keep the active skin.
    const Case cases[] = {
        {0.25f, 0.75f, 5, false, "Red", 1},
        {0.5f, 0.125f, 0, true, "NoSuchSkin", 0},
        {1.0f, 0.5f, 1, false, "Red", 1},
        {0.75f, 1.0f, 0, true, "Default", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        ProfileAudioOptions audio = profile.GetGameOptions().GetAudioOptions();
        audio.musicVolume = c.music;
        audio.uiVolume = c.ui;
        profile.GetGameOptions().SetAudioOptions(audio);
        ProfileGameplayOptions gameplay = profile.GetGameOptions().GetGameplayOptions();
        gameplay.entSubstitutions = c.substitutions;
        profile.GetGameOptions().SetGameplayOptions(gameplay);
        ProfileUIOptions ui;
        // The options are read first and two fields changed, so the rest go back as they were.
        profile.GetGameOptions().GetUIOptions(ui);
        ui.notifications = c.notifications;
        ui.atiSkin = c.skin;
        profile.GetGameOptions().SetUIOptions(ui);
        ASSERT_TRUE(profile.GetGameOptions().Apply());
        EXPECT_FLOAT_EQ(movies.movieVolume, c.music);
        EXPECT_FLOAT_EQ(UI::UISoundManager::Instance()->GetVolume(), c.ui);
        EXPECT_EQ(Player::s_defaultEntSubstitutions, static_cast<uint32_t>(c.substitutions));
        EXPECT_EQ(UI::FEChatScreen::GetNotifications(), c.notifications);
        EXPECT_EQ(ATISkins::getSkinActive(), c.activeSkin);
    }

    VideoInterface::ms_instance = formerMovies;
    Player::s_defaultEntSubstitutions = formerSubstitutions;
    // These settings belong to no profile and would stay for later tests, so they are set to plain
    // values here.
    UI::FEChatScreen::SetNotifications(true);
    UI::UISoundManager::Instance()->SetVolume(1.0f);
    ATISkins::clear();
}

TEST_F(ProfileTest, AStoredAnchorKeepsWhatItDoesNotStoreAndApplyLaysItOver)
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    // The first two values are the position and the fifth is the scale, 1 for now. The profile
    // stores a scale of 2 and no position, so the two sources can be told apart after Apply.
    const float placed[7] = {0.25f, 0.75f, 0.5f, 0.125f, 1.0f, 1.0f, 1.0f};
    screens->Anchor_SetElements("probeAnchor", UI::ANCHOR_All, placed, false);
    // With no flags set beforehand, the scale flag found below must come from Apply.
    screens->Anchor_SetOptionFlags("probeAnchor", 0);
    MakeProfileFolder("Profile1", AppTest::NameFile(u"P"),
                      "version = 3\nOptions = { AudioOptions = {}, VideoOptions = {}, GameplayOptions = { enableSubtitles = 0 },"
                      " ControlsOptions = {}, UIOptions = { { anchor = \"probeAnchor\", scale = 2 } } }\n");
    PlayerProfile& profile = Open("Profile1");
    ProfileUIOptions ui;
    profile.GetGameOptions().GetUIOptions(ui);
    const AnchorEntry* entry = nullptr;
    // The anchors are keyed by an id the test does not know, so the entry is looked up by its
    // name.
    for (const auto& [id, anchor] : ui.anchors)
        if (anchor.name == "probeAnchor")
            entry = &anchor;
    ASSERT_NE(entry, nullptr);
    // The flags say which of the seven values come from the profile. The others must not be laid
    // over the screen's own.
    EXPECT_EQ(entry->flags, static_cast<uint32_t>(UI::ANCHOR_Scale)) << "only the scale is stored";
    EXPECT_FLOAT_EQ(entry->values[4], 2.0f);

    // Switched on so that Apply has something to change; it is expected to be off afterwards.
    AutoLODOption::SetScalingEnable(true);
    // Keeps the flag itself and not the pointer, so the former state can be put back after the
    // check.
    const bool subtitles = *MainUI::s_subtitlesVisible;
    ASSERT_TRUE(profile.GetGameOptions().Apply());
    float values[7] = {};
    ASSERT_TRUE(screens->Anchor_GetElements("probeAnchor", values));
    EXPECT_FLOAT_EQ(values[4], 2.0f) << "the stored scale laid over";
    EXPECT_FLOAT_EQ(values[0], 0.25f) << "the position as the screens had it";
    EXPECT_EQ(screens->Anchor_GetOptionFlags("probeAnchor") & UI::ANCHOR_Scale, static_cast<unsigned>(UI::ANCHOR_Scale));
    EXPECT_FALSE(*MainUI::s_subtitlesVisible) << "subtitles follow the profile";
    EXPECT_FALSE(AutoLODOption::GetScalingEnable()) << "the fixed render settings";
    EXPECT_TRUE(AutoLODOption::GetGreebleEnable());
    *MainUI::s_subtitlesVisible = subtitles;

    // Saved back with the scale alone.
    ASSERT_TRUE(profile.Save());
    const std::string saved = QvTest::ReadFile(Folder("Profile1") + "/playercfg.lua");
    const size_t at = saved.find("anchor = \"probeAnchor\"");
    ASSERT_NE(at, std::string::npos) << saved;
    // The text from the anchor's name to the next closing brace is this one entry, so a scale or
    // position of some other anchor cannot affect the checks. Had the position been written too, a
    // later load would lay it over the screen's own.
    const std::string block = saved.substr(at, saved.find('}', at) - at);
    EXPECT_NE(block.find("scale = 2"), std::string::npos) << block;
    EXPECT_EQ(block.find("posX"), std::string::npos) << block;
}

}  // namespace
