// The save and load dialog over save files written byte by byte into a profile's folder: refused
// names, listing by footer title (damaged and footerless files left out), recordings by file name,
// the save's target by title or by file name with its question, loading over a running game, and
// the recording status messages. Also the emblem selection's image checks over Targa headers
// written byte by byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/Menus/EmblemSelect.h"
#include "Source/Engine/Menus/SaveLoadDialog.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/TextInput.h"
#include "tests/Source/Engine/FrontEnd/FrontEndKit.h"
#include "tests/Source/UserInterface/UIKit.h"
#include "tests/Support/TestSupport.h"

namespace {

// A save's bytes: a body, then the 532-byte footer ("SFNM", then the title in UTF-16 from byte 12).
std::string SaveBytes(const std::u16string& title, const char* tag = "SFNM")
{
    // The body comes first and the footer last. The body is 20 bytes, so with its 532-byte footer
    // a file made here is 552 bytes long.
    std::string bytes = "body of a saved game";
    // Filled with zeros, so bytes 4 to 11 and whatever follows the title stay zero, which also
    // ends the title. From byte 12 there is room for (532 - 12) / 2 = 260 UTF-16 units; a title
    // must stay within that, as the loop below does not check.
    std::string footer(kSaveFooterSize, '\0');
    // Copies exactly four characters and no terminator, so a tag passed in needs at least four.
    for (int i = 0; i < 4; ++i)
        footer[static_cast<size_t>(i)] = tag[i];
    for (size_t i = 0; i < title.size(); ++i) {
        // Low byte first: 'M' (0x004D) as the first unit puts 0x4D in byte 12 and 0 in byte 13.
        footer[12 + 2 * i] = static_cast<char>(title[i] & 0xFF);
        footer[13 + 2 * i] = static_cast<char>(title[i] >> 8);
    }
    return bytes + footer;
}

TEST(SaveNames, RefusedCharactersAndParentFolders)
{
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {nullptr, false}, {"", false},      {"a:b", false},       {"a/b", false},  {"a*", false},
        {"?", false},     {"\"q\"", false}, {"a\\b", false},      {"<a", false},   {"a>", false},
        {"a|b", false},   {"..\\x", false}, {"two..dots", true},  {"Game 1", true}, {"ünï", true},
    };
    // The failure message swaps null for "(null)", because streaming a null character pointer is
    // undefined.
    for (const auto& c : cases)
        EXPECT_EQ(UI::ValidateFilename(c.name), c.valid) << (c.name != nullptr ? c.name : "(null)");
}

TEST(SaveNames, FoldersExtensionsAndRecordingMessagesOfEachType)
{
    using D = UI::SaveLoadDialog;
    // The load type and the save type of a kind share folder and extension, so what one writes the
    // other lists. The campaign types put the campaign's name, here "Main", into the folder; the
    // other types ignore it.
    const struct {
        D::SaveLoadDialogType type;
        const char* folder;
        const char* extension;
    } types[] = {
        {D::Type_LoadSkirmish, "player:", "sav"},          {D::Type_LoadCampaign, "player:campaign/Main/", "sav"},
        {D::Type_LoadRecorded, "player:playback/", "rec"}, {D::Type_SaveSkirmish, "player:", "sav"},
        {D::Type_SaveCampaign, "player:campaign/Main/", "sav"}, {D::Type_SaveRecorded, "player:playback/", "rec"},
    };
    for (const auto& t : types) {
        EXPECT_EQ(D::FolderOf(t.type, "Main"), t.folder) << t.type;
        // ExtensionOf gives a C string, so the characters are compared and not the pointers.
        EXPECT_STREQ(D::ExtensionOf(t.type), t.extension) << t.type;
    }
    // Statuses -5 to -2 have a message of their own. The two outside that range, -1 and -8, must
    // give null and not a neighbour's message.
    const struct {
        int status;
        const char* message;
    } statuses[] = {{-5, "RecErrorSize"}, {-4, "RecErrorVersion"}, {-3, "RecErrorFilename"},
                    {-2, "RecErrorNoSize"}, {-1, nullptr},          {-8, nullptr}};
    for (const auto& s : statuses) {
        const char* message = D::RecordingMessage(s.status);
        // Null becomes "-" on both sides before the comparison, since a std::string cannot be
        // built from a null pointer.
        EXPECT_EQ(message == nullptr ? std::string("-") : std::string(message),
                  s.message == nullptr ? std::string("-") : std::string(s.message))
            << s.status;
    }
}

// Runs the real dialog over a profile folder on disk, but with the function that writes a save
// replaced by a recorder. A test can then check which path, title and mode the dialog chose
// without a game to save.
class Dialog : public FrontEndKit::Fixture {
protected:
    void SetUp() override
    {
        FrontEndKit::Fixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // asked for here before going on.
        if (HasFatalFailure())
            return;
        StartApplication();
        ASSERT_NO_FATAL_FAILURE(
            WriteDemoScreens({"SaveLoadDialog.lua", "YesNoDialog.lua", "ErrorMessage.lua", "UIStringTable.lua"}));
        ASSERT_NO_FATAL_FAILURE(StartProfiles());
        // The folder that "player:" paths lead to: a file written here as "savegame1.sav" is found
        // by the dialog as "player:savegame1.sav".
        m_player = m_documents / "Profiles/Profile1";
        StartScreens();
        m->LoadScreen("data:UI\\NewUI\\SaveLoadDialog.lua", "SaveLoadDialog", "SaveLoadDialog", true);
        // The message box is loaded up front because a refused name has to bring it up.
        m->LoadScreen("data:UI\\NewUI\\ErrorMessage.lua", "ErrorMessage", "ErrorMessage", true);
        m->Flush();
        // The record is static and outlives the fixture, so entries of an earlier test would still
        // be in it.
        s_saved.clear();
        // The hook is a plain function pointer, so the lambda can capture nothing and writes to
        // the static s_saved. An entry reads "path|title|unique" or "path|title|replace". The
        // title is narrowed unit by unit, which suits the ASCII titles used here.
        UI::SaveLoadDialog::s_saveFile = [](const char* path, const wchar_t* title, bool unique) {
            s_saved.push_back(std::string(path) + "|" + std::string(title, title + wcslen(title)) + "|" +
                              (unique ? "unique" : "replace"));
            // Reports success, which the dialog answers by closing itself.
            return true;
        };
    }
    void TearDown() override
    {
        // Both hooks are static members of the dialog's class. Left in place, they would reach
        // into the tests that follow.
        UI::SaveLoadDialog::s_saveFile = &UI::SaveLoadDialog::SaveFile;
        UI::SaveLoadDialog::s_gameRunning = s_realGameRunning;
        FrontEndKit::Fixture::TearDown();
    }
    void Save(const std::string& relative, const std::string& bytes) { QvTest::WriteFile(m_player + "/" + relative, bytes); }
    UI::SaveLoadDialog* Show(UI::SaveLoadDialog::SaveLoadDialogType type)
    {
        // The dialog is then read from its own static pointer, which the tests check for null
        // before use.
        UI::SaveLoadDialog::Show(type, UI::ST_Add, "");
        m->Flush();
        return UI::SaveLoadDialog::ms_saveLoadDialog;
    }
    // Reads the wide text kept with each list item: the footer's title for a save, the file name
    // without its extension for a recording.
    static std::vector<std::wstring> Titles(UI::SaveLoadDialog* dialog)
    {
        std::vector<std::wstring> titles;
        for (UI::ListBoxItem* item : dialog->List()->Items())
            titles.push_back(item->m_customDataWString);
        return titles;
    }
    bool Asking() { return m->IsActive("YesNoDialog"); }

    static inline std::vector<std::string> s_saved;
    // Copied during static initialisation, before a test body can replace the hook, so that
    // TearDown has the original to put back.
    static inline bool (*s_realGameRunning)() = UI::SaveLoadDialog::s_gameRunning;
    std::string m_player;
};

TEST_F(Dialog, SavesAreListedByTheirFooterTitlesAndOthersAreLeftOut)
{
    EXPECT_FALSE(UI::SaveLoadDialog::DoSavedSkirmishExist());
    Save("quick.sav", "a quick save without a footer");
    EXPECT_TRUE(UI::SaveLoadDialog::DoSavedSkirmishExist()) << "any file of the extension counts";
    Save("savegame1.sav", SaveBytes(u"Morning attack"));
    Save("savegame2.sav", SaveBytes(u"Last stand"));
    // Of full size, but with the wrong tag.
    Save("damaged.sav", SaveBytes(u"Broken", "XXXX"));
    // Four bytes long: the tag is right, but the file is too short to hold a footer.
    Save("short.sav", "SFNM");
    // The footer is in order here; the extension alone keeps the file out of the list.
    Save("notes.txt", SaveBytes(u"Not a save"));
    UI::SaveLoadDialog* dialog = Show(UI::SaveLoadDialog::Type_LoadSkirmish);
    ASSERT_NE(dialog, nullptr);
    std::vector<std::wstring> titles = Titles(dialog);
    // Sorted first, so the test does not depend on the order in which the folder search returns
    // the files.
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::wstring>{L"Last stand", L"Morning attack"}));
    EXPECT_FALSE(dialog->Input()->m_visible) << "no typing in a load type";
    // A click fills the input even so.
    UI::SaveLoadDialog::OnItemDoubleClicked(dialog->List()->Items()[0]);
    EXPECT_EQ(dialog->Input()->GetRealText(), dialog->List()->Items()[0]->m_customDataWString);
}

TEST_F(Dialog, RecordingsAreListedAndLoadedByFileName)
{
    EXPECT_FALSE(UI::SaveLoadDialog::DoSavedRecordedExist());
    Save("playback/Duel at dawn.rec", "recorded orders without a footer");
    // A complete footer under the wrong extension. Recordings are picked by extension, and the one
    // above needs no footer to be listed.
    Save("playback/other.sav", SaveBytes(u"Not a recording"));
    EXPECT_TRUE(UI::SaveLoadDialog::DoSavedRecordedExist());
    UI::SaveLoadDialog* dialog = Show(UI::SaveLoadDialog::Type_LoadRecorded);
    ASSERT_NE(dialog, nullptr);
    // The name as the folder search gives it (the file layer's names are upper case), which opens
    // the file whatever the case on disk.
    EXPECT_EQ(Titles(dialog), (std::vector<std::wstring>{L"DUEL AT DAWN"}));
    // The item keeps the full path beside the shown name, with the extension in upper case as
    // well.
    EXPECT_EQ(dialog->List()->Items()[0]->m_customDataString, "player:playback/DUEL AT DAWN.REC");
}

TEST_F(Dialog, SavingFindsItsTargetByTitleThenByFileName)
{
    Save("savegame1.sav", SaveBytes(u"Morning attack"));
    // The file name and the footer's title differ on purpose, so typing "Evening" can match
    // through the file name but not through a title.
    Save("Evening.sav", SaveBytes(u"Something else"));
    // The same dialog object serves the whole test. The later calls of Show bring it up again, and
    // this pointer goes on being read.
    UI::SaveLoadDialog* dialog = Show(UI::SaveLoadDialog::Type_SaveSkirmish);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->Input()->m_visible);

    struct Case {
        const wchar_t* typed;
        bool asks;
        const char* target;
        const char* saved;
    };
    // A match by title gives the path as the folder search spells it, in upper case; otherwise the
    // path is the typed name with ".sav". When neither matches, the typed path is still handed
    // over, but with the unique flag set, which leaves the choice of a free name to the save
    // function.
    const Case cases[] = {
        // A title another file carries: that file, after a question.
        {L"Morning attack", true, "player:SAVEGAME1.SAV", "player:SAVEGAME1.SAV|Morning attack|replace"},
        // A file named like the typed name with another title: asked, then replaced.
        {L"Evening", true, "player:Evening.sav", "player:Evening.sav|Evening|replace"},
        // Neither: saved at once under the next numbered name, the typed name its title.
        {L"Fresh start", false, "player:Fresh start.sav", "player:Fresh start.sav|Fresh start|unique"},
    };
    for (const Case& c : cases) {
        s_saved.clear();
        Show(UI::SaveLoadDialog::Type_SaveSkirmish);
        UI::SaveLoadDialog::SaveGame(c.typed);
        m->Flush();
        EXPECT_EQ(dialog->TargetPath(), c.target);
        EXPECT_EQ(Asking(), c.asks);
        if (c.asks) {
            EXPECT_TRUE(s_saved.empty()) << "nothing before the answer";
            // While the question is open, the dialog remembers that the pending save would replace
            // a file.
            EXPECT_TRUE(dialog->Overwrite());
            // Calls the handler of the "yes" answer directly. No button was pressed, so the
            // question's screen is closed by hand on the next line.
            UI::SaveLoadDialog::OverwriteGameAccept(nullptr);
            m->DeactivateScreen("YesNoDialog");
            m->Flush();
        }
        // Compares the whole record: exactly one save, with the expected path, title and mode.
        EXPECT_EQ(s_saved, (std::vector<std::string>{c.saved}));
        EXPECT_FALSE(m->IsActive("SaveLoadDialog")) << "a save that worked closes the dialog";
    }

    // Refused names save nothing and say why.
    for (const wchar_t* typed : {L"a/b", L"c:", L"", L"..\\up"}) {
        s_saved.clear();
        Show(UI::SaveLoadDialog::Type_SaveSkirmish);
        UI::SaveLoadDialog::SaveGame(typed);
        m->Flush();
        EXPECT_TRUE(s_saved.empty());
        EXPECT_FALSE(Asking());
        // The refusal shows in the message box, not in the overwrite question. The box is closed
        // below so that the next name has to open it again.
        EXPECT_TRUE(m->IsActive("ErrorMessage"));
        m->DeactivateScreen("ErrorMessage");
        m->Flush();
    }
}

TEST_F(Dialog, LoadingOverARunningGameAsksFirst)
{
    Save("savegame1.sav", SaveBytes(u"Morning attack"));
    // Without a running game the load is requested at once. With one, nothing is requested until
    // the question is answered. A missing file brings neither question nor request, even with no
    // game running.
    const struct {
        bool running;
        const char* path;
        bool asks;
        AppObj::RequestType request;
    } cases[] = {
        {false, "player:savegame1.sav", false, AppObj::Request_LoadGame},
        {true, "player:savegame1.sav", true, AppObj::Request_None},
        {false, "player:missing.sav", false, AppObj::Request_None},
    };
    for (const auto& c : cases) {
        // Clears the pending request, or the load requested by one row would still be there for
        // the next to find.
        AppObj::Instance()->Request(AppObj::Request_None);
        // Two lambdas have two different types, which the conditional operator cannot join. The
        // plus turns both into plain function pointers of one type.
        UI::SaveLoadDialog::s_gameRunning = c.running ? +[] { return true; } : +[] { return false; };
        Show(UI::SaveLoadDialog::Type_LoadSkirmish);
        UI::SaveLoadDialog::LoadGame(c.path);
        m->Flush();
        EXPECT_EQ(Asking(), c.asks) << c.path;
        EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), c.request) << c.path;
        if (c.asks) {
            UI::SaveLoadDialog::VerifyLoadAccept(nullptr);
            EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), AppObj::Request_LoadGame) << "after the answer";
            m->DeactivateScreen("YesNoDialog");
            m->Flush();
        }
    }
}

}  // namespace

namespace {

// ---- emblem images ----

// An uncompressed true-colour Targa: the 18-byte header written byte by byte, then the pixels.
std::string Targa(int width, int height, int bits)
{
    // Zeros everywhere, so the header fields not set below, such as the identification length and
    // the colour map, read as absent.
    std::string bytes(18, '\0');
    bytes[2] = 2;
    // Sizes are stored low byte first: a width of 512 (0x200) gives 0 and 2, a width of 128 gives
    // 0x80 and 0.
    bytes[12] = static_cast<char>(width & 0xFF);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 0xFF);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = static_cast<char>(bits);
    // Three bytes a pixel at 24 bits, so 128 x 64 makes 24576 bytes. The cast comes first so that
    // the product is worked out in size_t.
    bytes += std::string(static_cast<size_t>(width) * height * (bits / 8), '\x40');
    return bytes;
}

class Emblems : public UIKit::Fixture {};

TEST_F(Emblems, SizesFromSixtyFourToTwoHundredFiftySixInPowersOfTwo)
{
    // The sides are judged one by one and need not be equal: 128 x 64 passes. 96 and 100 are no
    // powers of two, 32 is too small and 512 too large; one bad side is enough, as 64 x 100 shows.
    const struct {
        int width, height;
        bool legal;
    } sizes[] = {{64, 64, true},   {128, 64, true},  {256, 256, true}, {96, 96, false},
                 {512, 512, false}, {32, 64, false}, {64, 100, false}, {0, 0, false}};
    for (const auto& s : sizes)
        EXPECT_EQ(UI::HELP_IsLegalSize(s.width, s.height), s.legal) << s.width << " x " << s.height;
}

TEST_F(Emblems, ImagesAreCheckedByTheirHeadersAndTextureFilesAreNeverListed)
{
    // The refused rows differ in their reason: 96 is no power of two, 512 is too large, and "not a
    // targa" has 11 bytes where the header alone takes 18. The last two hold a legal 64 x 64
    // image, so what refuses them is the name: a wrong extension, or too many characters.
    const struct {
        const char* file;
        std::string bytes;
        bool usable;
    } images[] = {
        {"wide.tga", Targa(128, 64, 24), true},
        {"square.tga", Targa(96, 96, 24), false},
        {"huge.tga", Targa(512, 512, 24), false},
        {"broken.tga", std::string("not a targa"), false},
        {"picture.png", Targa(64, 64, 24), false},
        {"a_name_longer_than_thirty_two_chars.tga", Targa(64, 64, 24), false},
    };
    for (const auto& image : images) {
        Write(std::string("badges/") + image.file, image.bytes);
        EXPECT_EQ(UI::EmblemSelect::Usable(std::string("data:badges/") + image.file, image.file), image.usable)
            << image.file;
    }
    // The ending is matched whatever its case.
    for (const char* name : {"ship.texture", "SHIP.TEXTURE", "a.TeXtUrE"})
        EXPECT_FALSE(UI::EmblemSelect::Listed(name)) << name;
    // A name that is nothing but ".texture" has no name before the ending and is listed, and
    // "texture" elsewhere in a name does not count.
    for (const char* name : {"badge.tga", ".texture", "texture.tga"})
        EXPECT_TRUE(UI::EmblemSelect::Listed(name)) << name;
}

}  // namespace
