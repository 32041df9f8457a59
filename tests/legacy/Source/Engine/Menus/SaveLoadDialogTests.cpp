// The legacy save and load dialog loaded from its shipped screen file by the menu factory into the
// real screen manager, over a universe of the simulation kit, the shipped string table and yes/no
// question, and a "player" folder of the test's own: the name rule for loading and saving, each
// type's folder, frame and button, the listing in the folder's order by file name, the questions
// before loading over a game and saving over a file, the answers, deleting, cancelling, the pause
// state a save carries, and the menus' and screens' roads that open it.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Campaign.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/GameMenus.h"
#include "Source/Engine/Menus/LuaMenuSupport.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/Menus/SaveLoadDialog.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/TextInput.h"
#include "Source/UserInterface/UIDialog.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/UserInterface/ScriptedManagerKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace SaveLoadDialogTests {

using UI::SaveLoadDialog;

// The list lives in a function-local static and is handed out by reference, so the plain function
// KeepSave and the test bodies share one object. It outlives a single test, which is why SetUp
// clears it, and tests clear it again between steps to look at one save alone.
std::vector<std::string>& Saved()
{
    static std::vector<std::string> paths;
    return paths;
}
// Works like Saved(), but for the paths that KeepLoad receives. An empty list after a click proves
// that the dialog refused the name or is still waiting for an answer.
std::vector<std::string>& Loads()
{
    static std::vector<std::string> paths;
    return paths;
}
// The pause state each save found.
std::vector<bool>& PausedAtSave()
{
    static std::vector<bool> states;
    return states;
}
// What KeepSave returns to the dialog. With 0 the save counts as done and the dialog closes; the
// test that sets 1 expects the "SaveErrorGeneral" message and a dialog that stays open.
int g_saveAnswer = 0;
// What Running() tells the dialog. While it is true, a load has to ask "LoadVerify" before it
// reaches KeepLoad.
bool g_running = false;

// Stands in for the real save through s_saveGame. It writes no file, so a name saved through it
// does not exist on disk afterwards; a test that needs an existing file makes it with Write(). The
// pause state is read here, during the call, because the dialog changes it just for the duration
// of the save. Without a universe, false is noted.
int KeepSave(const char* path)
{
    Saved().push_back(path);
    PausedAtSave().push_back(universe != nullptr && universe->isPaused());
    return g_saveAnswer;
}
// Stands in for the real load through s_requestLoad. It notes the path and loads nothing, so the
// universe and the open dialog stay as they were and the test can go on using them.
void KeepLoad(const std::string& path) { Loads().push_back(path); }
bool Running() { return g_running; }

// Runs the dialog against real files while its save, load and game-running hooks are swapped for
// the recorders above. SetUp builds base manager, world, file aliases, style sheet, strings and
// menu factory in that order, and TearDown takes them down again. The helpers drive the dialog the
// way a player would: show it, type, click, answer the question, then read what was recorded. Each
// helper that changes screens flushes the manager itself, while answers given directly to
// Question() need a Flush() in the test.
class LegacySaveLoadDialog : public ManagerKit::ManagerTest {
protected:
    void SetUp() override
    {
        ManagerKit::ManagerTest::SetUp();
        mWorld = std::make_unique<SimKit::World>(2);
        std::string data = LEGACY_DATA_FOLDER;
        std::string player = mPlayer.Path();
        // Both alias roots are handed over with backslashes, and a closing one is added below: a
        // folder /tmp/x becomes \tmp\x\.
        for (std::string* folder : {&data, &player})
            for (char& c : *folder)
                c = c == '/' ? '\\' : c;
        ASSERT_TRUE(FilePath::AddAlias("data", "dialog test data", 100, FilePathHD::Create((data + "\\").c_str(), SM_Read)));
        // The player alias has to be writable because the tests save, copy and delete through it,
        // while the shipped data is opened for reading alone.
        ASSERT_TRUE(FilePath::AddAlias("player", "dialog test player", 100,
                                       FilePathHD::Create((player + "\\").c_str(), SM_ReadWrite)));
        ASSERT_TRUE(UI::StyleSheet::i()->Load("data:UI\\NewUI\\StyleSheet.lua", "DefaultStyleSheet"));
        ASSERT_NE(UI::StringTable::i(), nullptr);
        UI::StringTable::i()->Load("data:UI\\NewUI\\UIStringTable.lua", "StringTable");
        // Read before Install() runs, so that TearDown puts back the factory that was there before
        // and not the menu factory.
        mFactory = UI::g_screenHooks.factory;
        UI::MenuFactory::Install();
        // The three hooks are static members of the dialog and outlast this fixture. They are kept
        // before being replaced, or later tests in the same program would go on calling these
        // recorders.
        mSaveGame = SaveLoadDialog::s_saveGame;
        mRequestLoad = SaveLoadDialog::s_requestLoad;
        mRunning = SaveLoadDialog::s_gameRunning;
        SaveLoadDialog::s_saveGame = &KeepSave;
        SaveLoadDialog::s_requestLoad = &KeepLoad;
        SaveLoadDialog::s_gameRunning = &Running;
        // The recorders and their answers are shared by the whole file, so whatever the previous
        // test left in them is dropped here.
        Saved().clear();
        Loads().clear();
        PausedAtSave().clear();
        g_saveAnswer = 0;
        g_running = false;
        ElementKit::Reports().clear();
    }
    void TearDown() override
    {
        SaveLoadDialog::s_saveGame = mSaveGame;
        SaveLoadDialog::s_requestLoad = mRequestLoad;
        SaveLoadDialog::s_gameRunning = mRunning;
        // The pause test writes this static directly, so it is put back for whichever test runs
        // next.
        UI::GameMenu::ms_isGamePaused = false;
        Campaign::Instance()->CloseCampaign();
        // The screens go first, while the world and the file aliases they were opened over still
        // exist.
        UI::NewUIScreenManager::Destroy();
        UI::g_screenHooks.factory = mFactory;
        mWorld.reset();
        FilePath::RemoveAlias("player", "dialog test player");
        FilePath::RemoveAlias("data", "dialog test data");
        // The sheet's pictures go while the renderer table they were made with is still in.
        UI::StyleSheet::Destroy();
        // The base class comes last, mirroring SetUp, where it was the first thing set up.
        ManagerKit::ManagerTest::TearDown();
    }

    // The dialog shown as `type`, its activation done.
    SaveLoadDialog* Shown(UI::SaveLoadDialogType type, const char* campaign = nullptr)
    {
        SaveLoadDialog::Show(type, UI::ST_Add, campaign);
        // Showing a screen takes effect when the manager is flushed, so the activity check below
        // would come too early without this.
        Manager().Flush();
        // A missing dialog is recorded as a failure but still returned as null, since a fatal
        // assertion cannot be used in a function that returns a value. Callers therefore check the
        // result before using it.
        SaveLoadDialog* dialog = SaveLoadDialog::ms_saveLoadDialog;
        EXPECT_NE(dialog, nullptr);
        if (dialog != nullptr) {
            EXPECT_TRUE(dialog->IsActive());
        }
        return dialog;
    }
    // The name is relative to the player folder and may hold subfolders, as in
    // "playback/duel.rec". The content is a filler: these files matter for their names and their
    // existence.
    void Write(const std::string& name) { QvTest::WriteFile(mPlayer / name, "saved"); }
    // Replaces the whole input text at once instead of sending keys. A failed assertion leaves
    // this helper alone, not the test that called it.
    static void Type(SaveLoadDialog& dialog, const wchar_t* text)
    {
        ASSERT_NE(dialog.Input(), nullptr);
        dialog.Input()->SetText(text, false);
    }
    // Runs the handlers of a named button directly, without a mouse position. A hidden button
    // would answer as well, so visibility has to be tested separately.
    static void Click(SaveLoadDialog& dialog, const char* name)
    {
        auto* button = dynamic_cast<UI::NewButton*>(dialog.FindNamedElement(name));
        ASSERT_NE(button, nullptr) << name;
        // A copy of the list, so the loop stays valid even if a handler changes the button's own
        // list, for example while closing the dialog.
        const auto callbacks = button->m_buttonClickedCallbacks;
        // Without this check a button with no handler would pass as a click that did nothing.
        ASSERT_FALSE(callbacks.empty()) << name;
        for (auto callback : callbacks)
            callback(button);
        Manager().Flush();
    }
    // The shipped yes/no question, when it is up.
    static UI::UIDialog* Question()
    {
        auto* dialog = dynamic_cast<UI::UIDialog*>(Manager().FindScreen("YesNoDialog", false));
        // The screen can still be found by name when it is not up, so being active is what counts
        // as a question being asked.
        return dialog != nullptr && dialog->IsActive() ? dialog : nullptr;
    }
    // With no question up, the placeholder is returned, so a comparison fails with a readable text
    // instead of reading through a null pointer.
    static std::wstring QuestionText()
    {
        UI::UIDialog* dialog = Question();
        auto* label = dialog != nullptr ? dynamic_cast<UI::NewTextLabel*>(dialog->FindNamedElement("m_lblMessage")) : nullptr;
        return label != nullptr ? label->Text().GetText() : L"<no question>";
    }
    // Expected messages are looked up by key in the loaded string table, so the tests follow the
    // shipped wording and do not repeat it.
    static std::wstring Text(const char* key)
    {
        std::wstring text;
        UI::StringTable::i()->GetString(key, text);
        return text;
    }
    // How many messages of a string-table key the shipped message box showed (each accepted in
    // turn); a message of another text stops the count.
    static int Told(const char* key)
    {
        int count = 0;
        // Brings up a message that was requested but not yet shown.
        Manager().Flush();
        for (UI::ErrorMessage* box = UI::ErrorMessage::GetScreen(); box != nullptr && box->IsActive();) {
            auto* label = dynamic_cast<UI::NewTextLabel*>(box->FindNamedElement("m_lblErrorMessage"));
            // A message with another text is left open and not accepted. Asking for several keys
            // in turn therefore works: a wrong key gives 0 and leaves the box for the key that
            // matches.
            if (label == nullptr || label->Text().GetText() != Text(key))
                break;
            ++count;
            // Accepting and flushing either closes the box or brings its next message, and this is
            // what moves the loop on and ends it.
            box->Accept();
            Manager().Flush();
        }
        return count;
    }
    // Keeps the list box's own order, so the result can be compared with the order of the folder.
    // Items that are not text items are skipped.
    static std::vector<std::wstring> Listed(const SaveLoadDialog& dialog)
    {
        std::vector<std::wstring> names;
        for (UI::ListBoxItem* item : dialog.List()->Items())
            if (auto* text = dynamic_cast<UI::TextListBoxItem*>(item))
                names.push_back(text->Text().GetText());
        return names;
    }

    // A fresh folder for each test, as gtest builds a new fixture every time. It is destroyed
    // after TearDown, so the "player" alias is gone before the folder object is.
    QvTest::TempDir mPlayer;
    // Held by pointer so that it can be created after the base SetUp and released before the base
    // TearDown.
    std::unique_ptr<SimKit::World> mWorld;
    // This field and the three function pointers below hold the values found in SetUp, which
    // TearDown writes back.
    UI::ScreenFactoryFn mFactory = nullptr;
    int (*mSaveGame)(const char*) = nullptr;
    void (*mRequestLoad)(const std::string&) = nullptr;
    bool (*mRunning)() = nullptr;
};

// Runs every name through ValidateFilename, LoadGame and SaveGame, which have to agree. LoadGame
// is called on a dialog of a save type, which works here because both skirmish types use the same
// folder and extension.
TEST_F(LegacySaveLoadDialog, RefusedNamesAreNeitherLoadedNorSaved)
{
    struct Case {
        const wchar_t* name;
        bool valid;
    };
    const Case cases[] = {
        {L"..\\up", false}, {L"a:b", false}, {L"a/b", false}, {L"a*", false},  {L"a?", false},
        {L"a\"b", false},   {L"a<b", false}, {L"a>b", false}, {L"a|b", false}, {L"\\lead", false},
        {L"", false},       {L"a\\b", false}, {L"..x", true}, {L"Before the fight", true}, {L"v1.2", true},
    };
    EXPECT_FALSE(UI::ValidateFilename(nullptr));
    SaveLoadDialog* dialog = Shown(UI::SLD_SaveSkirmish);
    ASSERT_NE(dialog, nullptr);
    for (const Case& c : cases) {
        const std::wstring wide = c.name;
        // Narrowing character by character is enough because all the names in the table are plain
        // ASCII.
        const std::string narrow(wide.begin(), wide.end());
        SCOPED_TRACE(narrow);
        EXPECT_EQ(UI::ValidateFilename(narrow.c_str()), c.valid);
        // A name that passes is written as the file "<name>.sav"; one refused names no file.
        Write(narrow.empty() || !c.valid ? "x.sav" : narrow + ".sav");
        ElementKit::Reports().clear();
        Loads().clear();
        dialog->LoadGame(c.name);
        EXPECT_EQ(Told("LoadErrorFilename"), c.valid ? 0 : 1);
        // No game is running in this test, so an accepted name reaches KeepLoad at once without a
        // question.
        EXPECT_EQ(Loads().size(), c.valid ? 1u : 0u);
        ElementKit::Reports().clear();
        Saved().clear();
        dialog->SaveGame(c.name);
        EXPECT_EQ(Told("SaveErrorFilename"), c.valid ? 0 : 1);
        // A valid name's file exists: saving over it asks first and saves nothing yet.
        EXPECT_TRUE(Saved().empty());
        EXPECT_EQ(Question() != nullptr, c.valid);
        if (Question() != nullptr) {
            // The question is answered with no before the next name. Left open, it would make
            // Question() non-null for a refused name as well.
            Question()->Cancel();
            Manager().Flush();
        }
    }
}

TEST_F(LegacySaveLoadDialog, EachTypeListsItsFolderAndShowsItsFrameAndButtonAlone)
{
    // The position in both arrays is the numeric value of the dialog type, which the comparison
    // with c.type below relies on. For SLD_SaveSkirmish, value 3, "m_frmSaveSkirmish" and
    // "m_btnSaveSkirmish" must be the visible pair and the other five must be hidden.
    const char* const frames[6] = {"m_frmLoadSkirmish", "m_frmLoadCampaign", "m_frmLoadRecorded",
                                   "m_frmSaveSkirmish", "m_frmSaveCampaign", "m_frmSaveRecorded"};
    const char* const buttons[6] = {"m_btnLoadSkirmish", "m_btnLoadCampaign", "m_btnLoadRecorded",
                                    "m_btnSaveSkirmish", "m_btnSaveCampaign", "m_btnSaveRecorded"};
    struct Case {
        UI::SaveLoadDialogType type;
        const char* folder;
        std::vector<std::wstring> listed;
    };
    QvTest::MakeFolders(mPlayer / "campaign/demo");
    QvTest::MakeFolders(mPlayer / "playback");
    // Some of these files must not be listed: "notes.txt" and "playback/stray.sav" have the wrong
    // extension for their folder, and "mission2.sav" lies in a subfolder that the skirmish list
    // must not enter.
    Write("skirmish.sav");
    Write("notes.txt");
    Write("campaign/demo/mission2.sav");
    Write("playback/duel.rec");
    Write("playback/stray.sav");
    const Case cases[] = {
        {UI::SLD_LoadSkirmish, "player:", {L"skirmish"}},
        {UI::SLD_LoadCampaign, "player:campaign/demo/", {L"mission2"}},
        {UI::SLD_LoadRecorded, "player:playback/", {L"duel"}},
        {UI::SLD_SaveSkirmish, "player:", {L"skirmish"}},
        {UI::SLD_SaveCampaign, "player:campaign/demo/", {L"mission2"}},
        {UI::SLD_SaveRecorded, "player:playback/", {L"duel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The campaign name is passed for every type and kept by the dialog, but it shows in the
        // folder of the two campaign types alone.
        SaveLoadDialog* dialog = Shown(c.type, "demo");
        ASSERT_NE(dialog, nullptr);
        // Text is left behind and the dialog is closed and shown again, so that the empty input
        // checked below comes from the new activation.
        dialog->Input()->SetText(L"left over", false);
        Manager().DeactivateScreen(dialog);
        Manager().Flush();
        dialog = Shown(c.type, "demo");
        EXPECT_EQ(dialog->Type(), c.type);
        EXPECT_EQ(dialog->CampaignName(), "demo");
        EXPECT_EQ(dialog->Folder(), c.folder);
        EXPECT_EQ(Listed(*dialog), c.listed);
        EXPECT_TRUE(dialog->Input()->GetRealText().empty()) << "emptied on each activation";
        EXPECT_EQ(UI::NewUIScreenManager::ms_focusedElement, dialog->Input());
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(dialog->FindNamedElement(frames[i])->GetVisible(), i == c.type) << frames[i];
            EXPECT_EQ(dialog->FindNamedElement(buttons[i])->GetVisible(), i == c.type) << buttons[i];
        }
        EXPECT_TRUE(dialog->GetNextScreen().empty());
        EXPECT_TRUE(dialog->GetPreviousScreen().empty());
        Manager().DeactivateScreen(dialog);
        Manager().Flush();
    }
}

// The dialog a load over a running game left open is shown again by the statistics of the game
// that load started: it shows the type asked now, its frame, button and folder.
TEST_F(LegacySaveLoadDialog, ShownWhileStillOpenItShowsTheTypeAskedNow)
{
    QvTest::MakeFolders(mPlayer / "playback");
    Write("skirmish.sav");
    Write("playback/duel.rec");
    SaveLoadDialog* dialog = Shown(UI::SLD_LoadSkirmish);
    ASSERT_NE(dialog, nullptr);
    // Shown again without closing it first, which is the point of this test: the type, folder and
    // list must all change on a dialog that is already active.
    dialog = Shown(UI::SLD_SaveRecorded);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Type(), UI::SLD_SaveRecorded);
    EXPECT_EQ(dialog->Folder(), "player:playback/");
    EXPECT_EQ(Listed(*dialog), std::vector<std::wstring>{L"duel"});
    for (const char* name : {"m_frmSaveRecorded", "m_btnSaveRecorded"})
        EXPECT_TRUE(dialog->FindNamedElement(name)->GetVisible()) << name;
    for (const char* name : {"m_frmLoadSkirmish", "m_btnLoadSkirmish"})
        EXPECT_FALSE(dialog->FindNamedElement(name)->GetVisible()) << name;
    Manager().DeactivateScreen(dialog);
    Manager().Flush();
}

TEST_F(LegacySaveLoadDialog, FilesAreListedInTheFoldersOrderByNameWithTheirRealPathAsHelp)
{
    // Neither sorted nor reverse sorted, and one name holds a space, so a dialog that sorted the
    // list itself could be told from one that keeps the folder's order.
    const std::vector<std::string> files = {"zeta.sav", "alpha.sav", "mid game.sav", "b.sav"};
    for (const std::string& file : files)
        Write(file);
    // The order the folder gives them in, whatever it is.
    std::vector<std::wstring> order;
    char found[kStreamNameMax + 1] = {};
    FilePath::FindState state;
    for (bool more = FilePath::FindFirst("player:*.sav", found, &state); more; more = FilePath::FindNext(found, &state)) {
        std::string name = found;
        // Cuts the name after the last slash, backslash or colon, and the next line drops the four
        // characters of the extension: "player:mid game.sav" becomes "mid game". Without any
        // separator, npos + 1 wraps to 0 and the whole name is kept.
        name = name.substr(name.find_last_of("/\\:") + 1);
        order.emplace_back(name.begin(), name.end() - 4);
    }
    // Makes sure the search found all four files; two empty lists would otherwise compare as
    // equal.
    ASSERT_EQ(order.size(), files.size());
    SaveLoadDialog* dialog = Shown(UI::SLD_LoadSkirmish);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Listed(*dialog), order);
    for (UI::ListBoxItem* item : dialog->List()->Items()) {
        const std::string path = dialog->PathOf(item);
        const std::wstring name = dynamic_cast<UI::TextListBoxItem*>(item)->Text().GetText();
        EXPECT_EQ(path, "player:" + std::string(name.begin(), name.end()) + ".sav");
        // The help tip is expected to be the disk path in upper case. Its backslashes are turned
        // into slashes below, so the comparison does not depend on which separator it was written
        // with.
        std::string real = mPlayer / (std::string(name.begin(), name.end()) + ".sav");
        for (char& c : real)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::string tip(item->m_helpTip.begin(), item->m_helpTip.end());
        std::string tipSlashes = tip;
        for (char& c : tipSlashes)
            c = c == '\\' ? '/' : c;
        EXPECT_EQ(tipSlashes, real);
        // A load type answers double clicks; a click puts the name into the input.
        EXPECT_TRUE(item->m_allowDoubleClicks);
        for (auto callback : item->m_buttonClickedCallbacks)
            callback(item);
        EXPECT_EQ(dialog->Input()->GetRealText(), name);
    }
    // A save type lists the same names without the double click's load.
    Manager().DeactivateScreen(dialog);
    Manager().Flush();
    dialog = Shown(UI::SLD_SaveSkirmish);
    EXPECT_EQ(Listed(*dialog), order);
    for (UI::ListBoxItem* item : dialog->List()->Items())
        EXPECT_TRUE(item->m_mouseDoubleClickedCallbacks.empty());
}

TEST_F(LegacySaveLoadDialog, LoadingStartsAtOnceWithoutAGameAndAsksFirstInOne)
{
    Write("first.sav");
    SaveLoadDialog* dialog = Shown(UI::SLD_LoadSkirmish);
    ASSERT_NE(dialog, nullptr);
    // A name with no file.
    Type(*dialog, L"none");
    Click(*dialog, "m_btnLoadSkirmish");
    EXPECT_EQ(Told("LoadErrorFilename"), 1);
    EXPECT_TRUE(Loads().empty());
    // No game: at once.
    Type(*dialog, L"first");
    Click(*dialog, "m_btnLoadSkirmish");
    // The path is built from the type's folder, the typed name and the extension: "player:" +
    // "first" + ".sav".
    EXPECT_EQ(Loads(), std::vector<std::string>{"player:first.sav"});
    EXPECT_EQ(Question(), nullptr);
    // In a game: asked; no leaves the game, yes loads the file asked about.
    g_running = true;
    Loads().clear();
    // The name typed before is still in the input, because the dialog was not closed in between.
    Click(*dialog, "m_btnLoadSkirmish");
    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(QuestionText(), Text("LoadVerify"));
    // The dialog keeps the path while the question is up, so a yes loads the file that was asked
    // about.
    EXPECT_EQ(dialog->PendingPath(), "player:first.sav");
    Question()->Cancel();
    Manager().Flush();
    EXPECT_TRUE(Loads().empty());
    // A double click on the listed file loads it too.
    UI::ListBoxItem* item = dialog->List()->GetListBoxItem(0);
    ASSERT_NE(item, nullptr);
    // A click comes before the double click, as with a real mouse. It selects the name, and the
    // double click then asks the same question as the button, since a game is still running.
    for (auto callback : item->m_buttonClickedCallbacks)
        callback(item);
    for (auto callback : item->m_mouseDoubleClickedCallbacks)
        callback(item, 0, 0, 1);
    Manager().Flush();
    ASSERT_NE(Question(), nullptr);
    Question()->Accept();
    Manager().Flush();
    // The list was empty after the no above, so exactly one entry shows that the yes loaded the
    // file once.
    EXPECT_EQ(Loads(), std::vector<std::string>{"player:first.sav"});
}

TEST_F(LegacySaveLoadDialog, SavingANewNameSavesAtOnceAndOverAFileAsksFirst)
{
    Write("old.sav");
    SaveLoadDialog* dialog = Shown(UI::SLD_SaveSkirmish);
    ASSERT_NE(dialog, nullptr);
    Type(*dialog, L"fresh");
    Click(*dialog, "m_btnSaveSkirmish");
    EXPECT_EQ(Saved(), std::vector<std::string>{"player:fresh.sav"});
    EXPECT_FALSE(dialog->IsActive()) << "a save closes the dialog";
    // Over a file: asked; no saves nothing, yes saves and closes.
    dialog = Shown(UI::SLD_SaveSkirmish);
    Saved().clear();
    Type(*dialog, L"old");
    Click(*dialog, "m_btnSaveSkirmish");
    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(QuestionText(), Text("SaveVerify"));
    Question()->Cancel();
    Manager().Flush();
    EXPECT_TRUE(Saved().empty());
    EXPECT_TRUE(dialog->IsActive());
    // The no left the dialog open with "old" still typed, so the same button asks again.
    Click(*dialog, "m_btnSaveSkirmish");
    ASSERT_NE(Question(), nullptr);
    Question()->Accept();
    Manager().Flush();
    EXPECT_EQ(Saved(), std::vector<std::string>{"player:old.sav"});
    EXPECT_FALSE(dialog->IsActive());
    // A save that fails is told and leaves the dialog open.
    dialog = Shown(UI::SLD_SaveCampaign, "demo");
    Saved().clear();
    g_saveAnswer = 1;
    Type(*dialog, L"m1");
    Click(*dialog, "m_btnSaveCampaign");
    EXPECT_EQ(Saved(), std::vector<std::string>{"player:campaign/demo/m1.sav"});
    // KeepSave creates nothing, so the folder can only come from the dialog, which made it before
    // calling the save hook.
    EXPECT_TRUE(QvTest::IsFolder(mPlayer / "campaign/demo")) << "the campaign's folder made for its first save";
    EXPECT_EQ(Told("SaveErrorGeneral"), 1);
    EXPECT_TRUE(dialog->IsActive());
    // A recording is kept under ".rec"; with no recording on disk to copy, that fails as a save does.
    Manager().DeactivateScreen(dialog);
    Manager().Flush();
    dialog = Shown(UI::SLD_SaveRecorded);
    ElementKit::Reports().clear();
    Saved().clear();
    Type(*dialog, L"duel");
    Click(*dialog, "m_btnSaveRecorded");
    EXPECT_EQ(dialog->PendingPath(), "player:playback/duel.rec");
    // g_saveAnswer is still 1 here, but the empty list shows that the save hook was not called.
    // The failure told below comes from the copy, as this test wrote no recording to the temporary
    // folder.
    EXPECT_TRUE(Saved().empty()) << "a recording is not a saved game";
    EXPECT_EQ(Told("SaveErrorGeneral"), 1);
}

// A recorded game: the file's words little-endian, the settings image of the settings running.
std::string RecordedGameBytes(uint32_t magic, uint32_t length, const std::string& records)
{
    std::string bytes;
    // Writes the five header words with the lowest byte first, whatever the machine's own order:
    // 0x0201F809 becomes the bytes 09 F8 01 02. The second word is the length of the records that
    // follow the header and the image.
    for (uint32_t word : {magic, length, 0u, 0u, 0u})
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>(word >> (8 * i));
    // The image has a fixed size and stays all zero when no settings have been started, so the
    // records begin at the same offset in either case.
    std::string image(GameSettings::kImageSize, '\0');
    if (GameSettings::Started())
        GameSettings::Instance()->writeImage(reinterpret_cast<uint8_t*>(image.data()));
    return bytes + image + records;
}

// The recorded-game branch: keeping the recording copies the temporary file whatever the game's
// state, and loading one plays it or tells why not.
TEST_F(LegacySaveLoadDialog, ARecordedGameIsKeptAsACopyOfTheRecordingAndLoadedForPlayback)
{
    // Remembered so that the settings are shut down at the end only if they were not running
    // before this test.
    const bool hadSettings = GameSettings::Started();
    // A length of 0 with no records after it agrees with the file's real size, so the kept copy
    // can be played further down.
    const std::string recording = RecordedGameBytes(0x0201F809, 0, "");
    QvTest::WriteFile(mPlayer / "playback/temp/recGame-temp.rec", recording);
    SaveLoadDialog* dialog = Shown(UI::SLD_SaveRecorded);
    ElementKit::Reports().clear();
    Type(*dialog, L"kept");
    Click(*dialog, "m_btnSaveRecorded");
    Manager().Flush();
    EXPECT_EQ(QvTest::ReadFile(mPlayer / "playback/kept.rec"), recording);
    EXPECT_EQ(Told("SaveErrorGeneral"), 0);
    EXPECT_FALSE(dialog->IsActive()) << "a kept recording closes the dialog";

    // Three files that each differ in one header word: a first word one lower than the accepted
    // one, a length of 9 with no records behind it, and a length of 0xFFFFFFFF, which marks a
    // recording that was never closed.
    QvTest::WriteFile(mPlayer / "playback/old.rec", RecordedGameBytes(0x0201F808, 0, ""));
    QvTest::WriteFile(mPlayer / "playback/short.rec", RecordedGameBytes(0x0201F809, 9, ""));
    QvTest::WriteFile(mPlayer / "playback/open.rec", RecordedGameBytes(0x0201F809, 0xFFFFFFFFu, ""));
    const struct {
        const wchar_t* name;
        const char* told;  // null: it plays
        bool plays;
    } cases[] = {
        {L"kept", nullptr, true},
        {L"old", "RecErrorVersion", false},
        {L"short", "RecErrorSize", false},
        {L"gone", "RecErrorFilename", false},
        // Never closed: told, and it plays all the same.
        {L"open", "RecErrorNoSize", true},
    };
    for (const auto& c : cases) {
        // Starts each case with a fresh recorder. Otherwise the playback started by "kept" would
        // still be the mode read for "old", which must not play.
        Recorder::release();
        dialog = Shown(UI::SLD_LoadRecorded);
        ElementKit::Reports().clear();
        Type(*dialog, c.name);
        Click(*dialog, "m_btnLoadRecorded");
        EXPECT_EQ(Recorder::i()->getMode() == Recorder::Mode_Playback, c.plays);
        // All four keys are asked, so a wrong message is caught as well as a missing one. Told()
        // leaves a message it does not match open for the later keys.
        for (const char* key : {"RecErrorVersion", "RecErrorSize", "RecErrorFilename", "RecErrorNoSize"})
            EXPECT_EQ(Told(key), c.told != nullptr && std::string(key) == c.told ? 1 : 0) << key;
        Manager().DeactivateScreen(dialog);
        Manager().Flush();
    }
    // The recorder is let go before the settings are shut down.
    Recorder::release();
    if (!hadSettings)
        GameSettings::Shutdown();
}

TEST_F(LegacySaveLoadDialog, ASaveCarriesThePauseTheGameMenuFoundAndPutsTheMenusPauseBack)
{
    struct Case {
        bool menuFound;
        bool now;
    };
    // In the first case the game was running when the menu opened and is paused now: the save must
    // find false, and the universe must be paused again afterwards. The second game was already
    // paused before the menu, so the save finds true. In the third nothing is paused at any time.
    for (const Case c : {Case{false, true}, Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(std::to_string(c.menuFound) + " " + std::to_string(c.now));
        UI::GameMenu::ms_isGamePaused = c.menuFound;
        universe->pauseUniverse(c.now);
        PausedAtSave().clear();
        SaveLoadDialog* dialog = Shown(UI::SLD_SaveSkirmish);
        ASSERT_NE(dialog, nullptr);
        // Calls SaveFile directly, past the name check and the overwrite question, so that nothing
        // but the pause handling around the save hook is tested.
        EXPECT_TRUE(dialog->SaveFile("player:p.sav"));
        EXPECT_EQ(PausedAtSave(), std::vector<bool>{c.menuFound});
        EXPECT_EQ(universe->isPaused(), c.now);
    }
}

TEST_F(LegacySaveLoadDialog, DeletingAsksFirstAndNothingSelectedDoesNothing)
{
    Write("keep.sav");
    Write("gone.sav");
    SaveLoadDialog* dialog = Shown(UI::SLD_LoadSkirmish);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->List()->GetItemCount(), 2);
    Click(*dialog, "m_btnDelete");
    EXPECT_EQ(Question(), nullptr) << "nothing selected";
    EXPECT_EQ(dialog->List()->GetItemCount(), 2);
    // The folder's order is not fixed, so the row of "gone.sav" is looked up by its path. It stays
    // -1 if the file is not listed, and the assertion below then stops the test before the
    // selection is made.
    int gone = -1;
    for (int i = 0; i < 2; ++i)
        if (dialog->PathOf(dialog->List()->GetListBoxItem(i)) == "player:gone.sav")
            gone = i;
    ASSERT_GE(gone, 0);
    dialog->List()->SelectItem(gone);
    Click(*dialog, "m_btnDelete");
    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(QuestionText(), Text("DeleteVerify"));
    Question()->Cancel();
    Manager().Flush();
    EXPECT_TRUE(QvTest::Exists(mPlayer / "gone.sav"));
    // The row is still selected after the no, so the button asks about the same file again.
    Click(*dialog, "m_btnDelete");
    ASSERT_NE(Question(), nullptr);
    Question()->Accept();
    Manager().Flush();
    EXPECT_FALSE(QvTest::Exists(mPlayer / "gone.sav"));
    EXPECT_TRUE(QvTest::Exists(mPlayer / "keep.sav"));
    // The list must be filled again after the deletion, not just the file removed from disk.
    EXPECT_EQ(Listed(*dialog), std::vector<std::wstring>{L"keep"});
    EXPECT_EQ(Told("DeleteErrorGeneral"), 0);
}

TEST_F(LegacySaveLoadDialog, CancelClosesAndGoesBackToThePreviousScreenWhenOneIsSet)
{
    // Loaded but not shown, so it is inactive until something goes back to it. The manager is
    // given the pointer, and the test does not delete it.
    auto* before = new UI::NewUIScreen("Before");
    Manager().LoadScreen(before);
    Manager().Flush();
    SaveLoadDialog* dialog = Shown(UI::SLD_LoadSkirmish);
    ASSERT_NE(dialog, nullptr);
    Click(*dialog, "m_btnCancel");
    EXPECT_FALSE(dialog->IsActive());
    // With no previous screen set, cancelling just closes the dialog and brings up nothing in its
    // place.
    EXPECT_FALSE(before->IsActive());
    dialog = Shown(UI::SLD_LoadSkirmish);
    // Set after the dialog is up, since a dialog that has just been shown is expected to have no
    // previous screen.
    dialog->SetPreviousScreen("Before");
    Click(*dialog, "m_btnCancel");
    EXPECT_FALSE(dialog->IsActive());
    EXPECT_TRUE(before->IsActive());
}

// The menus' functions and the screens' buttons open it as their rows say; a campaign's types only
// while a campaign is open, for its name.
TEST_F(LegacySaveLoadDialog, TheMenusAndScreensOpenItInTheirTypes)
{
    struct Case {
        const char* call;
        bool opens;
        UI::SaveLoadDialogType type;
    };
    // The last two rows run with no campaign open, so they must open nothing; their type column is
    // then not compared.
    const Case cases[] = {
        {"FE_SaveGameScreen()", true, UI::SLD_SaveSkirmish},
        {"FE_LoadGameScreen()", true, UI::SLD_LoadSkirmish},
        {"FE_LoadGameScreen_RecordedGame()", true, UI::SLD_LoadRecorded},
        {"FE_SaveGameScreen_Campaign()", false, UI::SLD_SaveCampaign},
        {"FE_LoadGameScreen_Campaign()", false, UI::SLD_LoadCampaign},
    };
    LuaConfig state("dialog test menus");
    // Makes the FE_ functions known to this Lua state, so that the calls in the table can be run
    // as script text.
    ASSERT_TRUE(UI::LuaMenuSupportLib::instance().Register(state));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        ASSERT_TRUE(state.RunString(c.call, false));
        Manager().Flush();
        SaveLoadDialog* dialog = SaveLoadDialog::ms_saveLoadDialog;
        // The static pointer may still refer to the dialog of an earlier row, so a non-null
        // pointer alone does not mean that this call opened it.
        EXPECT_EQ(dialog != nullptr && dialog->IsActive(), c.opens);
        if (dialog != nullptr && c.opens) {
            EXPECT_EQ(dialog->Type(), c.type);
        }
        // Closed after each row. A dialog left active would make the campaign rows look as if they
        // had opened it.
        if (dialog != nullptr) {
            Manager().DeactivateScreen(dialog);
            Manager().Flush();
        }
    }
    // With a campaign open its types open for its name.
    Campaign::Instance()->m_campaignName = "demo";
    for (const char* call : {"FE_SaveGameScreen_Campaign()", "FE_LoadGameScreen_Campaign()"}) {
        ASSERT_TRUE(state.RunString(call, false)) << call;
        Manager().Flush();
        SaveLoadDialog* dialog = SaveLoadDialog::ms_saveLoadDialog;
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->IsActive()) << call;
        EXPECT_EQ(dialog->CampaignName(), "demo");
        EXPECT_EQ(dialog->Folder(), "player:campaign/demo/");
        Manager().DeactivateScreen(dialog);
        Manager().Flush();
    }
    // Emptied again because the campaign is a single shared object that outlives this test.
    Campaign::Instance()->m_campaignName.clear();
    // The functions are taken out while the Lua state, a local of this test, still exists.
    UI::LuaMenuSupportLib::instance().DeRegister(state);
}

}  // namespace SaveLoadDialogTests
