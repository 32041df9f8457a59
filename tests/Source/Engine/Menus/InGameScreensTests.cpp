// The small in-game screens over the demo data's screen files: the subtitle surface (regions
// counted once, colours, the scroll of a text taller than its label), the speech recall, the events
// screen (names through EventText, new objectives, clearing, clicks on a row's icon), the
// objectives list (rows by state and kind, which row a rebuild selects, the details), the playback
// menu and the developer and modder screens with the factory's options.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/mainScreen.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Menus/Developer/DeveloperScreens.h"
#include "Source/Engine/Menus/EventsScreen.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/Menus/Modder/InGameModScreen.h"
#include "Source/Engine/Menus/ObjectivesList.h"
#include "Source/Engine/Menus/PlaybackMenu.h"
#include "Source/Engine/Menus/SubtitleScreen.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/Objectives.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/region.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/IEEditor.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/ProgressBar.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "tests/Source/UserInterface/UIKit.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/ScopedOption.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestSupport.h"

namespace {

// Reads a file of the repository's data folder as bytes; binary mode keeps line ends and encoding,
// so the copy a test writes equals the source. A file that can't be opened gives an empty string
// and no failure here, so a wrong path shows up later, when a load or an assertion fails.
std::string ScreensRepositoryData(const std::string& relative)
{
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/data/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives the text of a label or of a text button, whichever the element turns out to be. A null
// element fails both casts and so also gives "(none)", which lets a test look up a row's label by
// name and see a mismatch instead of a crash.
std::wstring ScreensLabelText(UI::InterfaceElement* element)
{
    if (auto* label = dynamic_cast<UI::NewTextLabel*>(element))
        return label->Text().GetText();
    if (auto* button = dynamic_cast<UI::TextButton*>(element))
        return button->Text().GetText();
    return L"(none)";
}

// A kit world with the game events and the objectives running, the menu factory installed, the
// demo data's style sheets and events texts, and the screens a test loads from the demo data.
class InGameScreens : public UIKit::Fixture {
protected:
    // The world is made in the constructor, so it already stands when SetUp names players 0 and 1
    // through universe.
    InGameScreens() : m_world(std::make_unique<SimKit::World>(2)) {}
    void SetUp() override
    {
        UIKit::Fixture::SetUp();
        ASSERT_TRUE(regStartup());
        // Drops the options left on the command line, because the factory decides by them whether
        // some screens exist. TearDown does the same for the next test.
        CmdLine::Shutdown();
        // Initialize runs only when no instance exists yet, and the flag is true only if that call
        // succeeded. TearDown therefore shuts down the game events only if this fixture started
        // them, and leaves an instance that was there before.
        m_ownsEvents = GameEventSys::Instance() == nullptr && GameEventSys::Initialize();
        ASSERT_TRUE(ObjectiveList::Startup());
        UI::MenuFactory::Install();
        UI::NewUIScreenManager::Create();
        m = UI::NewUIScreenManager::i();
        // The folder handed to FilePathHD gets backslashes in place of the forward slashes. The
        // order of the steps below matters: TxtLoad reads through the LOCALE alias, so the file,
        // the alias and the localizer must all be in place before it.
        std::string folder = Path("locale");
        for (char& ch : folder)
            ch = ch == '/' ? '\\' : ch;
        Write("locale/events.dat", ScreensRepositoryData("Locale/English/events.dat"));
        FilePath::AddAlias("locale", "hd locale", 100, FilePathHD::Create(folder.c_str(), SM_ReadWrite), false);
        Localizer::Initialize();
        ASSERT_TRUE(Localizer::TxtLoad("LOCALE:events.dat"));
        // Written before a test loads the events screen, which takes its event names and texts
        // from this file. The test of a screen without texts removes it again.
        Write("SoundScripts/SpeechLogic/EventText.lua", ScreensRepositoryData("soundscripts/speechlogic/EventText.lua"));
        universe->getPlayer(0)->m_name = L"Ada";
        universe->getPlayer(1)->m_name = L"Bo";
    }
    void TearDown() override
    {
        // The screens go first, while the objectives, the game events and the localizer they work
        // with still stand. The hooks are global, so they are set back to empty ones here, or the
        // next test would start with those the factory installed.
        UI::NewUIScreenManager::Destroy();
        UI::g_screenHooks = UI::ScreenHooks{};
        ObjectiveList::Shutdown();
        if (m_ownsEvents)
            GameEventSys::Shutdown();
        Localizer::Shutdown();
        FilePath::RemoveAlias("locale", "hd locale");
        CmdLine::Shutdown();
        regShutdown();
        m_world.reset();
        UIKit::Fixture::TearDown();
    }
    // The repository's screen file written into the data folder and its section loaded as the class.
    UI::NewUIScreen* Load(const char* file, const char* name, const char* type)
    {
        // The style sheet is made once per test, at the first load, and before the screen that
        // uses it. Both Lua files are written beforehand although Create is given just
        // UISettings.lua.
        if (UI::StyleSheet::Existing() == nullptr) {
            for (const char* sheet : {"UISettings.lua", "DemoStyles.lua"})
                Write(std::string("UI/NewUI/") + sheet, ScreensRepositoryData(std::string("ui/newui/") + sheet));
            UI::StyleSheet::Create("data:ui\\newui\\UISettings.lua");
        }
        // The file is written with forward slashes below the data folder and loaded back through
        // the data: alias with backslashes. The name picks the section in the file and the type is
        // what the factory makes the class from. Callers cast the result, and since a dynamic_cast
        // of null is null, their ASSERT_NE catches a failed load and a wrong class alike.
        Write(std::string("UI/NewUI/") + file, ScreensRepositoryData(std::string("ui/newui/") + file));
        UI::NewUIScreen* screen = m->LoadScreen((std::string("data:UI\\NewUI\\") + file).c_str(), name, type, true);
        m->Flush();
        return screen;
    }
    UI::NewTaskbar* LoadTaskbar()
    {
        return dynamic_cast<UI::NewTaskbar*>(Load("NewTaskbar.lua", "NewTaskbar", "NewTaskbar"));
    }
    // Works through the static taskbar pointer, so LoadTaskbar has to come first in a test;
    // without a taskbar the result is null. Tests fetch buttons through it rather than from the
    // screens under test, which shows that those screens reach the taskbar by themselves.
    UI::NewButton* TaskbarButton(UI::NewTaskbar::TaskbarButton which)
    {
        return UI::NewTaskbar::ms_taskbar != nullptr ? UI::NewTaskbar::ms_taskbar->menuButton(which) : nullptr;
    }
    void Show(UI::NewUIScreen* screen)
    {
        // Flush carries out the requested activation, so callers can check IsActive and the
        // button's state right after this returns.
        m->ActivateScreen(screen, UI::ST_Add);
        m->Flush();
    }
    void Hide(UI::NewUIScreen* screen)
    {
        m->DeactivateScreen(screen);
        m->Flush();
    }
    // The texts of a list's rows, in order, by the row's label of that name.
    static std::vector<std::wstring> Rows(UI::NewListBox* list, const char* label)
    {
        std::vector<std::wstring> rows;
        // A null list gives no rows, and a row without the named label gives "(none)", so either
        // case fails the caller's comparison instead of crashing.
        if (list != nullptr)
            for (UI::ListBoxItem* row : list->Items())
                rows.push_back(ScreensLabelText(row->FindNamedElement(label)));
        return rows;
    }
    // The objectives' game event of a change other than an addition.
    static void PublishObjectivesChange()
    {
        const NDGameEvent_Objectives event(nullptr, 1, nullptr);
        GameEventSys::Instance()->PublishEvent(event);
    }

    // Held by pointer so that TearDown can end the world at a chosen point: after the screens and
    // systems that use it, and before the base fixture's own TearDown.
    std::unique_ptr<SimKit::World> m_world;
    UI::NewUIScreenManager* m = nullptr;
    bool m_ownsEvents = false;
};

// ---- the subtitle screen ----

TEST_F(InGameScreens, SubtitleRegionsCountOnceAndTheScreenIsEmptyOnlyWhenAllAreHidden)
{
    auto* screen = dynamic_cast<UI::SubtitleScreen*>(Load("SubtitleScreen.lua", "SubtitleScreen", "SubtitleScreen"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(UI::SubtitleScreen::NAME, "SubtitleScreen");
    // The factory's Install in SetUp fills this hook, by which the interface library learns the
    // screen's name without knowing its class.
    ASSERT_NE(UI::g_screenHooks.subtitleScreenName, nullptr);
    EXPECT_STREQ(UI::g_screenHooks.subtitleScreenName(), "SubtitleScreen");
    const vector4 white(1.0f, 1.0f, 1.0f, 1.0f);
    enum Action { ShowText, HideText, ShowIcon, HideIcon };
    // The steps build on each other, and count is the number of visible regions after each one.
    // Showing DialogueText twice stays at 1, the icon makes 2 and MovieText 3; hiding DialogueText
    // twice takes away just one, to 2. Unknown regions change nothing, whether shown or hidden. A
    // step added in the middle shifts the counts after it.
    const struct {
        Action action;
        const char* region;
        int32_t count;
    } steps[] = {
        {ShowText, "DialogueText", 1},   {ShowText, "DialogueText", 1}, {ShowIcon, "DialogueIcon", 2},
        {ShowText, "MovieText", 3},      {HideText, "DialogueText", 2}, {HideText, "DialogueText", 2},
        {HideText, "MovieText", 1},      {HideIcon, "DialogueIcon", 0}, {HideIcon, "DialogueIcon", 0},
        {ShowText, "NoSuchRegion", 0},   {ShowIcon, "NoSuchRegion", 0}, {HideText, "NoSuchRegion", 0},
    };
    EXPECT_TRUE(screen->IsEmpty());
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        switch (steps[i].action) {
        case ShowText: screen->SetText(steps[i].region, L"Hold the line", white, 0.0f); break;
        case HideText: screen->HideText(steps[i].region); break;
        case ShowIcon: screen->SetIcon(steps[i].region, nullptr); break;
        case HideIcon: screen->HideIcon(steps[i].region); break;
        }
        EXPECT_EQ(screen->VisibleCount(), steps[i].count);
        EXPECT_EQ(screen->IsEmpty(), steps[i].count == 0);
    }
    EXPECT_FALSE(screen->IsTextVisible("DialogueText"));
    EXPECT_FALSE(screen->IsIconVisible("NoSuchRegion"));
}

TEST_F(InGameScreens, SubtitleColoursArePackedRedLowestAndHeldToTheirRange)
{
    auto* screen = dynamic_cast<UI::SubtitleScreen*>(Load("SubtitleScreen.lua", "SubtitleScreen", "SubtitleScreen"));
    ASSERT_NE(screen, nullptr);
    auto* label = dynamic_cast<UI::NewTextLabel*>(screen->FindNamedElement("DialogueText"));
    ASSERT_NE(label, nullptr);
    // Each channel is held to 0..1, multiplied by 255 and cut to a whole number, with red in the
    // lowest byte and alpha in the highest. In the first case 0.5 gives 127.5, so 0x7F, and 0.25
    // gives 63.75, so 0x3F: together 0x3F007FFF. In the third, 1.5 and 2.0 become 0xFF, -1.0
    // becomes 0 and 0.2 gives 51, which is 0x33.
    const struct {
        vector4 colour;
        uint32_t packed;
    } cases[] = {
        {vector4(1.0f, 0.5f, 0.0f, 0.25f), 0x3F007FFFu},
        {vector4(0.0f, 0.0f, 1.0f, 1.0f), 0xFFFF0000u},
        {vector4(1.5f, -1.0f, 0.2f, 2.0f), 0xFF3300FFu},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UI::SubtitleScreen::PackColour(c.colour), c.packed);
        screen->SetText("DialogueText", L"Colour", c.colour, 0.0f);
        // The label keeps the colour as four separate bytes. Putting them together again in the
        // same order checks that SetText hands over the packed value with no channel swapped.
        const Color_4b shown = label->Text().color;
        EXPECT_EQ(uint32_t(shown.r) | uint32_t(shown.g) << 8 | uint32_t(shown.b) << 16 | uint32_t(shown.a) << 24, c.packed);
    }
}

TEST_F(InGameScreens, ATallTextScrollsOnlyThroughTheMiddleOfItsProgress)
{
    auto* screen = dynamic_cast<UI::SubtitleScreen*>(Load("SubtitleScreen.lua", "SubtitleScreen", "SubtitleScreen"));
    ASSERT_NE(screen, nullptr);
    auto* label = dynamic_cast<UI::NewTextLabel*>(screen->FindNamedElement("DialogueText"));
    ASSERT_NE(label, nullptr);
    // The line breaks are the two characters backslash and n, as a script's text would carry them,
    // not real newlines; the text turns them into lines itself.
    const wchar_t* tall = L"one\\ntwo\\nthree\\nfour";
    const vector4 white(1.0f, 1.0f, 1.0f, 1.0f);
    // Set once without progress just to measure it, because the label's height is derived from the
    // text's. The height must divide by 4, or the -H / 4 and -H / 2 expected below would be
    // rounded and could miss the screen's own result by a pixel.
    screen->SetText("DialogueText", tall, white, 0.0f);
    long width = 0, textHeight = 0;
    label->Text().GetSize(width, textHeight);
    ASSERT_GT(textHeight, 0);
    ASSERT_EQ(textHeight % 4, 0) << "four lines of one height";
    // The label half the text's height.
    label->SetSizePixels(Vector_2i{label->CalcSizePixels().x, static_cast<int>(textHeight / 2)});
    ASSERT_TRUE(screen->TextNeedsScroll("DialogueText"));
    const int32_t H = static_cast<int32_t>(textHeight);
    // The label shows half the text, so H / 2 stays hidden, and that is the whole way of the
    // scroll. It rests until 0.25, runs evenly to 0.75 and then rests at the end. With H = 64,
    // progress 0.5 is halfway, giving -16, and 0.75 gives -32. Progress outside 0..1 is held to
    // the nearer end: 3.0 still gives -32 and -1.0 gives 0.
    const struct {
        float fraction;
        int32_t offset;
    } cases[] = {{0.0f, 0}, {0.25f, 0}, {0.5f, -H / 4}, {0.75f, -H / 2}, {1.0f, -H / 2}, {3.0f, -H / 2}, {-1.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        screen->SetText("DialogueText", tall, white, c.fraction);
        EXPECT_EQ(label->Text().offset[1], c.offset);
        EXPECT_EQ(label->Text().offset[0], 0);
    }
    // The same progress, 0.75, had the tall text scrolled to its end, so an offset of 0 here comes
    // from the text fitting and not from the progress.
    screen->SetText("DialogueText", L"short", white, 0.75f);
    EXPECT_FALSE(screen->TextNeedsScroll("DialogueText"));
    EXPECT_EQ(label->Text().offset[1], 0) << "a text that fits loses the earlier scroll";
    EXPECT_TRUE(screen->IsTextVisible("DialogueText"));
    // All the SetText calls of this test went to one region, which still counts once.
    EXPECT_EQ(screen->VisibleCount(), 1);
}

TEST_F(InGameScreens, TheSubtitleScreenEnablesItsRootAndTellsTheSubtitlesWhenItGoes)
{
    auto* screen = dynamic_cast<UI::SubtitleScreen*>(Load("SubtitleScreen.lua", "SubtitleScreen", "SubtitleScreen"));
    ASSERT_NE(screen, nullptr);
    // The callback holds a reference to this local, so the screen has to be unloaded and flushed
    // inside the test. Left to TearDown, the callback would run after the variable is gone.
    int told = 0;
    screen->SetShutdownCallback([&told] { ++told; });
    // Activated as a restored screen state activates it, with its root switched off meanwhile.
    screen->Root()->SetEnabled(false);
    screen->SetActive(true);
    EXPECT_TRUE(screen->Root()->GetEnabled());
    screen->SetActive(false);
    m->UnloadScreen(screen);
    m->Flush();
    EXPECT_EQ(told, 1);
}

// ---- the speech recall ----

TEST_F(InGameScreens, TheSpeechRecallKeepsEveryLineAndClosesTheObjectives)
{
    // The result isn't needed here, but the taskbar must be loaded: TaskbarButton finds its
    // buttons through it, and without it the check of the recall's button would stop at null.
    LoadTaskbar();
    auto* objectives = dynamic_cast<UI::ObjectivesList*>(Load("ObjectivesList.lua", "ObjectivesList", "ObjectivesList"));
    auto* recall = dynamic_cast<UI::SpeechRecall*>(Load("SpeechRecall.lua", "SpeechRecall", "SpeechRecall"));
    ASSERT_NE(objectives, nullptr);
    ASSERT_NE(recall, nullptr);
    ASSERT_NE(recall->List(), nullptr);
    recall->AddString(L"Hold the line", nullptr);
    // The subtitle system's lines reach it through the hook the factory installs.
    ASSERT_NE(Subtitle::s_speechRecall, nullptr);
    // The hook takes the line and no screen, so the second row shows that the hook finds the
    // loaded recall by itself. The rows are expected in the order the lines were spoken.
    Subtitle::s_speechRecall(L"Reinforcements inbound", nullptr);
    EXPECT_EQ(Rows(recall->List(), "text"), (std::vector<std::wstring>{L"Hold the line", L"Reinforcements inbound"}));
    for (UI::ListBoxItem* row : recall->List()->Items())
        EXPECT_TRUE(row->GetVisible());
    UI::NewButton* button = TaskbarButton(UI::NewTaskbar::TB_Recall);
    ASSERT_NE(button, nullptr);
    // The objectives are opened first, so that they are there to be closed when the recall opens.
    // The test of the objectives list goes the other way round.
    Show(objectives);
    Show(recall);
    EXPECT_FALSE(objectives->IsActive()) << "opening the recall closes the objectives";
    EXPECT_TRUE(button->IsPressed());
    Hide(recall);
    EXPECT_FALSE(button->IsPressed());
}

// ---- the events screen ----

TEST_F(InGameScreens, EventsShowOnlyTheNamesEventTextKnowsAndFlashTheButton)
{
    LoadTaskbar();
    auto* events = dynamic_cast<UI::EventsScreen*>(Load("EventsScreen.lua", "EventsScreen", "EventsScreen"));
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(UI::EventsScreen::ms_screen, events);
    EXPECT_TRUE(events->HasEventText());
    EXPECT_EQ(events->BottomYPos(), 440);
    UI::NewButton* button = TaskbarButton(UI::NewTaskbar::TB_Events);
    ASSERT_NE(button, nullptr);
    // The names are written in mixed, lower and, through the hook below, upper case, and all of
    // them find their text, so the case of a name doesn't matter. An unknown name and an empty one
    // must leave the list, the entries and the button as they were.
    const struct {
        const char* name;
        const wchar_t* shown;  // null: nothing added
    } cases[] = {
        {"UnderAttack", L"Our ships are under attack"},
        {"shiplost", L"A ship was lost"},
        {"NoSuchEvent", nullptr},
        {"", nullptr},
    };
    size_t rows = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the flash count back to 0, so each case is judged by itself; without this the 1
        // left by a known name would fail the "no flash" check of the unknown one after it.
        button->StopFlash();
        events->ShowEvent(c.name);
        if (c.shown == nullptr) {
            EXPECT_EQ(events->List()->GetItemCount(), static_cast<int>(rows));
            EXPECT_EQ(button->m_flashCount, 0) << "no flash";
            continue;
        }
        ++rows;
        ASSERT_EQ(events->List()->GetItemCount(), static_cast<int>(rows));
        // The list and the entries run in opposite directions: a new row goes to the end of the
        // list, while a new entry goes to the front. An entry that belongs to no objective has the
        // key -1.
        EXPECT_EQ(Rows(events->List(), "text").back(), c.shown);
        EXPECT_EQ(button->m_flashCount, 1);
        EXPECT_EQ(events->Entries().front().text, c.shown) << "newest first";
        EXPECT_EQ(events->Entries().front().key, -1);
    }
    // Through the interface library's hook as well.
    ASSERT_NE(UI::g_screenHooks.showEvent, nullptr);
    // The hook is given the screen as its first argument, unlike the speech recall's, and has to
    // lead to the same ShowEvent.
    UI::g_screenHooks.showEvent(events, "REINFORCEMENTS");
    EXPECT_EQ(Rows(events->List(), "text").back(), L"Reinforcements have arrived");
    Show(events);
    EXPECT_TRUE(TaskbarButton(UI::NewTaskbar::TB_Events)->IsPressed());
    Hide(events);
    EXPECT_FALSE(TaskbarButton(UI::NewTaskbar::TB_Events)->IsPressed());
}

TEST_F(InGameScreens, WithoutItsTextsFileTheEventsScreenShowsNoEvent)
{
    // Checking for the file first proves that SetUp's copy was there, so the missing texts below
    // come from its removal. The removal comes before the load, and the event asked for is one the
    // file does have a text for.
    ASSERT_TRUE(FilePath::FileExists("data:SoundScripts/SpeechLogic/EventText.lua"));
    std::remove(Path("SoundScripts/SpeechLogic/EventText.lua").c_str());
    auto* events = dynamic_cast<UI::EventsScreen*>(Load("EventsScreen.lua", "EventsScreen", "EventsScreen"));
    ASSERT_NE(events, nullptr);
    EXPECT_FALSE(events->HasEventText());
    events->ShowEvent("UNDERATTACK");
    EXPECT_EQ(events->List()->GetItemCount(), 0);
    EXPECT_TRUE(events->Entries().empty());
}

TEST_F(InGameScreens, NewObjectivesBecomeRowsAndACompleteOneOnlyAnEntry)
{
    LoadTaskbar();
    auto* events = dynamic_cast<UI::EventsScreen*>(Load("EventsScreen.lua", "EventsScreen", "EventsScreen"));
    auto* objectives = dynamic_cast<UI::ObjectivesList*>(Load("ObjectivesList.lua", "ObjectivesList", "ObjectivesList"));
    ASSERT_NE(events, nullptr);
    ASSERT_NE(objectives, nullptr);
    UI::NewButton* flag = TaskbarButton(UI::NewTaskbar::TB_Objectives);
    ASSERT_NE(flag, nullptr);
    // Builds the list once and so clears its dirty mark; otherwise the IsDirty check after the
    // addition would pass on the mark a new screen starts with.
    objectives->Update(0);
    ASSERT_FALSE(objectives->IsDirty());
    // No call goes to either screen here. Adding the objective publishes a game event, and from it
    // the events screen gets its row, the objectives list its dirty mark and the button its
    // flashes.
    Objective* first = ObjectiveList::i()->AddObjective(L"Hold the gate", Objective::OT_Primary);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Rows(events->List(), "text"), (std::vector<std::wstring>{L"Hold the gate"}));
    EXPECT_EQ(events->Entries().front().key, static_cast<int32_t>(first->id));
    EXPECT_TRUE(events->Entries().front().isObjective);
    EXPECT_TRUE(objectives->IsDirty());
    EXPECT_EQ(flag->m_flashCount, 4) << "a new objective flashes the button four times";
    // Another change only marks the list.
    flag->StopFlash();
    objectives->Update(0);
    // The mark and the flashes were both cleared just before, so this shows that a change of state
    // sets the mark alone: no flash, and no second row among the events.
    first->SetState(Objective::OS_Failed);
    EXPECT_TRUE(objectives->IsDirty());
    EXPECT_EQ(flag->m_flashCount, 0);
    EXPECT_EQ(events->List()->GetItemCount(), 1);
    // A complete objective gets no row, but its entry.
    Objective* done = ObjectiveList::i()->AddObjective(L"Scout", Objective::OT_Secondary);
    // Scout was still open when it was added, so it already has its row and the count is 2. Once
    // it is complete, showing it again puts an entry at the front but no third row.
    done->SetState(Objective::OS_Complete);
    events->ShowObjective(L"Scout", static_cast<int>(done->id));
    EXPECT_EQ(events->List()->GetItemCount(), 2) << "the row of its addition only";
    EXPECT_EQ(events->Entries().front().text, L"Scout");
    events->ShowObjective(L"Unknown", 77);
    EXPECT_EQ(events->List()->GetItemCount(), 2) << "an id the objectives lack gets no row";
}

TEST_F(InGameScreens, ClearingKeepsTheObjectivesEntriesWhichStillOpenTheirObjective)
{
    LoadTaskbar();
    auto* events = dynamic_cast<UI::EventsScreen*>(Load("EventsScreen.lua", "EventsScreen", "EventsScreen"));
    auto* objectives = dynamic_cast<UI::ObjectivesList*>(Load("ObjectivesList.lua", "ObjectivesList", "ObjectivesList"));
    ASSERT_NE(events, nullptr);
    ASSERT_NE(objectives, nullptr);
    ObjectiveList::i()->AddObjective(L"Hold the gate", Objective::OT_Primary);
    Objective* second = ObjectiveList::i()->AddObjective(L"Escort", Objective::OT_Secondary);
    // The rows now are 0 and 1 for the objectives and 2 for the event, an order the lookups by
    // index below depend on.
    events->ShowEventPos("UNDERATTACK", true, vector3(1.0f, 2.0f, 3.0f));
    ASSERT_EQ(events->List()->GetItemCount(), 3);
    // A click on the second objective's icon opens the objectives with it selected.
    UI::ListBoxItem* row = events->List()->GetListBoxItem(1);
    ASSERT_NE(row, nullptr);
    UI::InterfaceElement* icon = row->FindNamedElement("icon");
    ASSERT_NE(icon, nullptr);
    // The click handler is static and gets nothing but the clicked element, so the icon itself has
    // to carry the objective's id.
    EXPECT_EQ(icon->m_customData, second->id);
    UI::EventsScreen::OnItemClicked(icon);
    m->Flush();
    EXPECT_TRUE(objectives->IsActive());
    EXPECT_EQ(objectives->SelectedObjective(), static_cast<int32_t>(second->id));
    // The pending scroll names the list to bring the selection into view in: 1 for the primary, 2
    // for the secondary, 0 for none. The second objective is a secondary one, hence 2.
    EXPECT_EQ(objectives->PendingScroll(), 2);
    // The event's row carries -1.
    EXPECT_EQ(events->List()->GetListBoxItem(2)->FindNamedElement("icon")->m_customData, ~uint64_t{0});
    UI::ScreenHooks hooks = UI::g_screenHooks;
    ASSERT_NE(hooks.clearEvents, nullptr);
    // Of the three entries, the event's goes and the two of the objectives remain, while the
    // visible list loses all its rows.
    hooks.clearEvents(events);
    EXPECT_EQ(events->List()->GetItemCount(), 0);
    ASSERT_EQ(events->Entries().size(), 2u) << "the objectives' entries stay";
    for (const UI::EventsScreenEntry& entry : events->Entries())
        EXPECT_TRUE(entry.isObjective);
    Hide(objectives);
    // Closing the list and selecting another objective undoes what the first click did, so the two
    // last checks can pass only if the second click opens the screen and selects again.
    objectives->SelectObjective(1);
    UI::EventsScreen::OnItemClicked(icon);
    m->Flush();
    EXPECT_TRUE(objectives->IsActive()) << "the entry still answers";
    EXPECT_EQ(objectives->SelectedObjective(), static_cast<int32_t>(second->id));
}

// ---- the objectives list ----

TEST_F(InGameScreens, ARebuildSelectsTheFirstOpenObjectiveAfterACompleteSelection)
{
    auto* objectives = dynamic_cast<UI::ObjectivesList*>(Load("ObjectivesList.lua", "ObjectivesList", "ObjectivesList"));
    ASSERT_NE(objectives, nullptr);
    ObjectiveList* list = ObjectiveList::i();
    Objective* a = list->AddObjective(L"A", Objective::OT_Primary);
    Objective* b = list->AddObjective(L"B", Objective::OT_Primary);
    Objective* c = list->AddObjective(L"C", Objective::OT_Primary);
    a->SetState(Objective::OS_Complete);
    // A is complete, B and C are open. A rebuild keeps a selected objective that is still open (B
    // stays B) and moves on from a complete one to the first that is open (A becomes B). On a
    // fresh screen, with nothing selected, it ends on the last open one, C.
    const struct {
        const char* what;
        Objective* selected;  // null: nothing selected
        Objective* expected;
    } cases[] = {{"nothing selected", nullptr, c}, {"B selected", b, b}, {"A selected", a, b}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Rows must exist before one can be selected, since SelectObjective ignores an id that is
        // in neither list.
        objectives->Update(0);
        if (k.selected != nullptr) {
            objectives->SelectObjective(k.selected->id);
            ASSERT_EQ(objectives->SelectedObjective(), static_cast<int32_t>(k.selected->id));
        }
        PublishObjectivesChange();
        ASSERT_TRUE(objectives->IsDirty());
        if (k.selected == nullptr) {
            // A fresh screen: nothing selected yet.
            m->UnloadScreen(objectives);
            m->Flush();
            // The old pointer is of no use after the unload, so the variable takes the new screen,
            // and the later cases go on with that one. A fresh screen is built by its first
            // Update, so the event published above isn't needed for this case.
            objectives = dynamic_cast<UI::ObjectivesList*>(Load("ObjectivesList.lua", "ObjectivesList", "ObjectivesList"));
            ASSERT_NE(objectives, nullptr);
            ASSERT_EQ(objectives->SelectedObjective(), -1);
        }
        objectives->Update(0);
        EXPECT_FALSE(objectives->IsDirty());
        EXPECT_EQ(objectives->SelectedObjective(), static_cast<int32_t>(k.expected->id));
        UI::NewListBox* primary = objectives->PrimaryList();
        ASSERT_NE(primary, nullptr);
        ASSERT_EQ(primary->GetItemCount(), 3);
        // All three are primary objectives added in order with the ids 1 to 3, so the row's index
        // is the id less one: C with id 3 is row 2.
        EXPECT_EQ(primary->GetSelectedIndex(), static_cast<int>(k.expected->id) - 1);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(primary->IsSelected(i), i == primary->GetSelectedIndex()) << i;
    }
}

TEST_F(InGameScreens, ObjectivesAreListedByKindAndStateWithTheSelectedOnesDetails)
{
    LoadTaskbar();
    auto* objectives = dynamic_cast<UI::ObjectivesList*>(Load("ObjectivesList.lua", "ObjectivesList", "ObjectivesList"));
    ASSERT_NE(objectives, nullptr);
    EXPECT_EQ(UI::ObjectivesList::ms_screen, objectives);
    ObjectiveList* list = ObjectiveList::i();
    // These five cover what decides about a row. Kind 5 is neither primary nor secondary and gets
    // none, and the one switched off gets none either, which leaves one primary row and two
    // secondary rows.
    Objective* open = list->AddObjective(L"Hold", Objective::OT_Primary);
    Objective* lost = list->AddObjective(L"Save the convoy", Objective::OT_Secondary);
    Objective* won = list->AddObjective(L"Scout", Objective::OT_Secondary);
    Objective* hidden = list->AddObjective(L"Later", Objective::OT_Primary);
    Objective* other = list->AddObjective(L"Odd kind", 5);
    open->AddDescription(L"Keep the gate");
    open->AddDescription(L"Ten minutes");
    lost->AddDescription(L"The convoy");
    won->AddDescription(L"Look around");
    lost->SetState(Objective::OS_Failed);
    won->SetState(Objective::OS_Complete);
    // Written straight into the field, before the Update below builds the lists for the first
    // time.
    hidden->state = Objective::OS_Off;
    ASSERT_NE(other, nullptr);
    objectives->Update(0);
    // Each row shows its title in the label of its state, and that state's frame.
    ASSERT_EQ(objectives->PrimaryList()->GetItemCount(), 1);
    ASSERT_EQ(objectives->SecondaryList()->GetItemCount(), 2);
    const struct {
        UI::ListBoxItem* row;
        const char* label;
        const char* frame;
        const wchar_t* title;
        uint64_t id;
    } rows[] = {
        {objectives->PrimaryList()->GetListBoxItem(0), "textincomplete", "iconincomplete", L"Hold", open->id},
        {objectives->SecondaryList()->GetListBoxItem(0), "textfailed", "iconfailed", L"Save the convoy", lost->id},
        {objectives->SecondaryList()->GetListBoxItem(1), "textcomplete", "iconcomplete", L"Scout", won->id},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        ASSERT_NE(r.row, nullptr);
        EXPECT_EQ(r.row->m_customData, r.id);
        for (const char* name : {"textincomplete", "textcomplete", "textfailed", "iconincomplete", "iconcomplete", "iconfailed"}) {
            UI::InterfaceElement* element = r.row->FindNamedElement(name);
            ASSERT_NE(element, nullptr) << name;
            // Each row holds the labels and frames of all three states. Exactly the one label and
            // the one frame of its own state may show, and the other four must be hidden.
            const bool own = std::string(name) == r.label || std::string(name) == r.frame;
            EXPECT_EQ(element->GetVisible(), own) << name;
        }
        EXPECT_EQ(ScreensLabelText(r.row->FindNamedElement(r.label)), r.title);
    }
    // Selecting shows the details in the label of the state; the other list loses its selection.
    const struct {
        Objective* objective;
        const char* label;
        std::vector<std::wstring> lines;
        int32_t scroll;
    } selections[] = {
        {open, "text", {L"Keep the gate", L"Ten minutes"}, 1},
        {lost, "textfailed", {L"The convoy"}, 2},
        {won, "textcomplete", {L"Look around"}, 2},
    };
    for (const auto& s : selections) {
        SCOPED_TRACE(s.label);
        objectives->SelectObjective(s.objective->id);
        EXPECT_EQ(objectives->SelectedObjective(), static_cast<int32_t>(s.objective->id));
        EXPECT_EQ(objectives->PendingScroll(), s.scroll);
        EXPECT_EQ(Rows(objectives->DescriptionList(), s.label), s.lines);
        // This is the list the selection is not in, and within the loop it hides the objective
        // also named other. The two lists share one selection, so selecting in one has to clear
        // the other to -1.
        UI::NewListBox* other = s.scroll == 1 ? objectives->SecondaryList() : objectives->PrimaryList();
        EXPECT_EQ(other->GetSelectedIndex(), -1);
        objectives->Update(0);
        EXPECT_EQ(objectives->PendingScroll(), 0) << "carried out by the update";
    }
    // Ids in neither list change nothing.
    for (uint32_t id : {hidden->id, other->id, 99u}) {
        objectives->SelectObjective(id);
        EXPECT_EQ(objectives->SelectedObjective(), static_cast<int32_t>(won->id));
    }
    // Opening presses the button and closes diplomacy and the recall.
    auto* recall = Load("SpeechRecall.lua", "SpeechRecall", "SpeechRecall");
    ASSERT_NE(recall, nullptr);
    // The recall is opened first, so that opening the objectives has something to close.
    Show(recall);
    Show(objectives);
    EXPECT_FALSE(recall->IsActive());
    EXPECT_TRUE(TaskbarButton(UI::NewTaskbar::TB_Objectives)->IsPressed());
    Hide(objectives);
    EXPECT_FALSE(TaskbarButton(UI::NewTaskbar::TB_Objectives)->IsPressed());
}

// ---- the playback menu ----

TEST_F(InGameScreens, ThePlaybackMenuShowsPlayOrPauseAndTheViewedPlayer)
{
    auto* menu = dynamic_cast<UI::PlaybackMenu*>(Load("PlaybackMenu.lua", "PlaybackMenu", "PlaybackMenu"));
    ASSERT_NE(menu, nullptr);
    UI::InterfaceElement* play = menu->FindNamedElement("btnPlay");
    UI::InterfaceElement* pause = menu->FindNamedElement("btnPause");
    ASSERT_NE(play, nullptr);
    ASSERT_NE(pause, nullptr);
    // Paused, running and paused again covers the change in both directions. The menu shows the
    // state the game is in: btnPlay while it runs, btnPause while it is paused. The hidden one is
    // disabled as well, and the change comes with the menu's Update, not with pauseUniverse
    // itself.
    for (bool paused : {true, false, true}) {
        SCOPED_TRACE(paused);
        universe->pauseUniverse(paused);
        menu->Update(0);
        EXPECT_EQ(play->GetVisible(), !paused);
        EXPECT_EQ(play->GetEnabled(), !paused);
        EXPECT_EQ(pause->GetVisible(), paused);
        EXPECT_EQ(pause->GetEnabled(), paused);
    }
    universe->pauseUniverse(false);
    // Ada is the name SetUp gave player 0, the player viewed from the start.
    EXPECT_EQ(ScreensLabelText(menu->FindNamedElement("btnPlayer")), L"Ada");
    auto* bar = dynamic_cast<UI::ProgressBar*>(menu->FindNamedElement("playbackProgress"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->m_min, 0);
    EXPECT_EQ(bar->m_max, Recorder::i()->getMaxFrame());
}

TEST_F(InGameScreens, APlaybackMenuWithoutSomeElementsStillUpdatesTheOthers)
{
    // A cut-down section in which btnPlay and playbackProgress have the right names but are plain
    // frames, so the menu can't use them as a button and a progress bar. Just btnPause is of the
    // kind the menu expects.
    Write("UI/NewUI/Playback.lua", "PlaybackMenu = { [1] = { type = \"Button\", name = \"btnPause\", width = 20, height = 20 },"
                                   " [2] = { type = \"Frame\", name = \"btnPlay\", width = 20, height = 20 },"
                                   " [3] = { type = \"Frame\", name = \"playbackProgress\", width = 20, height = 20 } }\n");
    UI::NewUIScreen* screen = m->LoadScreen("data:UI\\NewUI\\Playback.lua", "PlaybackMenu", "PlaybackMenu", true);
    m->Flush();
    ASSERT_NE(screen, nullptr);
    UI::InterfaceElement* play = screen->FindNamedElement("btnPlay");
    // While paused, a real btnPlay would be hidden. That the frame stays visible shows the menu
    // passes it over, while btnPause still follows the state in both updates.
    universe->pauseUniverse(true);
    screen->Update(0);
    EXPECT_TRUE(screen->FindNamedElement("btnPause")->GetVisible());
    EXPECT_TRUE(play->GetVisible()) << "not a button: left alone";
    universe->pauseUniverse(false);
    screen->Update(0);
    EXPECT_FALSE(screen->FindNamedElement("btnPause")->GetVisible());
}

// A recording of a few frames made and played back by the game as the application runs it: at the
// recording's last frame the playback menu's bar is full.
class PlaybackScreens : public UIKit::Fixture {};

TEST_F(PlaybackScreens, AtTheRecordingsLastFrameTheBarIsFull)
{
    // Declared outside the two blocks below, so the profile folder outlives the first game and the
    // second one can load the recording made there.
    QvTest::TempDir profile;
    QvTest::AliasFolder player{"player", profile.Path()};
    {
        SimKit::GameApp app(1);
        {
            // The option is needed just while the recorder is switched on, so its own block ends
            // it before the game starts.
            QvTest::Option record("enablerecord", "");
            ASSERT_TRUE(Recorder::i()->enableRecorder(true));
        }
        ASSERT_TRUE(GameObj::StartGame());
        for (int i = 0; i < 6; ++i)
            app.frame();
    }
    // The first game has ended with its block by now. Releasing the recorder keeps its recording
    // state out of the playback, which begins with a new one.
    Recorder::release();
    {
        SimKit::GameApp app(1);
        // The recording is loaded before the game starts, just as the recorder was switched on
        // before the start in the first game. A recording without frames would make the cases
        // below meaningless, hence the check that the last frame is above 0.
        ASSERT_EQ(Recorder::i()->loadRecordedGame("temp\\recGame-0-temp.rec", false), Recorder::Status_Loaded);
        const int32_t last = Recorder::i()->getMaxFrame();
        ASSERT_GT(last, 0);
        ASSERT_TRUE(GameObj::StartGame());
        UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
        ASSERT_NE(screens, nullptr);
        // This fixture has no SetUp of its own that installs the factory, and without it the
        // manager couldn't make a PlaybackMenu from the type's name.
        UI::MenuFactory::Install();
        Write("UI/NewUI/PlaybackMenu.lua", ScreensRepositoryData("ui/newui/PlaybackMenu.lua"));
        auto* menu = dynamic_cast<UI::PlaybackMenu*>(screens->LoadScreen("data:UI\\NewUI\\PlaybackMenu.lua", "PlaybackMenu", "PlaybackMenu", true));
        screens->Flush();
        ASSERT_NE(menu, nullptr);
        auto* bar = dynamic_cast<UI::ProgressBar*>(menu->FindNamedElement("playbackProgress"));
        ASSERT_NE(bar, nullptr);
        // The bar runs from 0 to the last frame and its progress is the frame itself. The middle
        // case is halved the same way on both sides, so an odd number works too: with 5 as the
        // last frame, both are 2.
        const struct {
            uint32_t frame;
            int progress;
        } cases[] = {{0, 0}, {static_cast<uint32_t>(last) / 2, last / 2}, {static_cast<uint32_t>(last), last}};
        for (const auto& c : cases) {
            // The frame count is set directly instead of playing the frames, since the menu reads
            // it anew in each Update.
            universe->m_frameCount = c.frame;
            menu->Update(0);
            EXPECT_EQ(bar->m_min, 0);
            EXPECT_EQ(bar->m_max, last);
            EXPECT_EQ(bar->GetProgress(), c.progress) << c.frame;
        }
        EXPECT_FLOAT_EQ(bar->Fraction(), 1.0f) << "full at the last frame";
        // The menu is unloaded while the application and its manager still exist. The hooks are
        // emptied by hand because the TearDown that does so belongs to the other fixture.
        screens->UnloadScreen(menu);
        screens->Flush();
        UI::g_screenHooks = UI::ScreenHooks{};
    }
    Recorder::release();
}

// ---- the developer and modder screens ----

TEST_F(InGameScreens, TheFactoryMakesTheDeveloperScreensOnlyWithTheirOptions)
{
    // An option of null means that the screen exists without any. The factory returns the base
    // class, so each row brings a cast that tells whether the right class was made.
    const struct {
        const char* type;
        const char* option;  // needed for the screen to exist
        bool (*is)(UI::NewUIScreen*);
    } rows[] = {
        {"GameBalanceScreen", "balance", [](UI::NewUIScreen* s) { return dynamic_cast<UI::GameBalanceScreen*>(s) != nullptr; }},
        {"DeveloperScreen", "developer", [](UI::NewUIScreen* s) { return dynamic_cast<UI::DeveloperScreen*>(s) != nullptr; }},
        {"PropertyEditorScreen", nullptr, [](UI::NewUIScreen* s) { return dynamic_cast<UI::PropertyEditorScreen*>(s) != nullptr; }},
        {"InGameModScreen", nullptr, [](UI::NewUIScreen* s) { return dynamic_cast<UI::InGameModScreen*>(s) != nullptr; }},
        {"PlaybackMenu", nullptr, [](UI::NewUIScreen* s) { return dynamic_cast<UI::PlaybackMenu*>(s) != nullptr; }},
        {"ObjectivesList", nullptr, [](UI::NewUIScreen* s) { return dynamic_cast<UI::ObjectivesList*>(s) != nullptr; }},
        {"EventsScreen", nullptr, [](UI::NewUIScreen* s) { return dynamic_cast<UI::EventsScreen*>(s) != nullptr; }},
        {"SubtitleScreen", nullptr, [](UI::NewUIScreen* s) { return dynamic_cast<UI::SubtitleScreen*>(s) != nullptr; }},
        {"SpeechRecall", nullptr, [](UI::NewUIScreen* s) { return dynamic_cast<UI::SpeechRecall*>(s) != nullptr; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        // Clears the option the row before may have added. Without it "balance" would still be set
        // while later rows check what the factory makes with no options.
        CmdLine::Shutdown();
        // The caller owns what CreateMenu returns. Both screens of a row are destroyed at the end
        // of its pass, which is why the static pointers checked after the loop must be null again.
        std::unique_ptr<UI::NewUIScreen> without(UI::MenuFactory::CreateMenu(nullptr, row.type, row.type, false));
        EXPECT_EQ(without != nullptr, row.option == nullptr);
        if (row.option != nullptr)
            CmdLine::Add(row.option, "");
        std::unique_ptr<UI::NewUIScreen> with(UI::MenuFactory::CreateMenu(nullptr, row.type, row.type, false));
        ASSERT_NE(with, nullptr);
        EXPECT_TRUE(row.is(with.get()));
    }
    EXPECT_EQ(UI::ObjectivesList::ms_screen, nullptr) << "cleared with the screen";
    EXPECT_EQ(UI::EventsScreen::ms_screen, nullptr) << "cleared with the screen";
}

TEST_F(InGameScreens, ThePropertyEditorPutsAnElementEditorOnItsRoot)
{
    auto* editor = dynamic_cast<UI::PropertyEditorScreen*>(Load("DeveloperScreens.lua", "PropertyEditorScreen", "PropertyEditorScreen"));
    ASSERT_NE(editor, nullptr);
    EXPECT_NE(editor->Grid(), nullptr);
    // The editor is reached in three ways: by the screen's accessor, by its parent and by a search
    // for its name. Together they show that it really hangs in the element tree and isn't just a
    // pointer the screen keeps.
    ASSERT_NE(editor->Editor(), nullptr);
    EXPECT_EQ(editor->Editor()->GetName(), "EditorWidget");
    EXPECT_EQ(editor->Editor()->GetParent(), editor->Root()) << "the element tree owns it";
    EXPECT_NE(dynamic_cast<UI::IEEditor*>(editor->FindNamedElement("EditorWidget")), nullptr);
}

TEST_F(InGameScreens, TheBalanceScreenUpdatesOnlyWhileSomethingIsSelected)
{
    CmdLine::Add("balance", "");
    // Each section has a frame whose onUpdate script adds a letter to the log, u for the balance
    // screen and d for the developer screen, so the log tells which screen passed its update on to
    // its elements. Both options must be on the command line before the screens are loaded, or the
    // factory makes neither.
    Write("UI/NewUI/Balance.lua",
          "GameBalanceScreen = { [1] = { type = \"PropertyGrid\", name = \"PropertyGrid\", width = 20, height = 20 },"
          " [2] = { type = \"Frame\", name = \"counter\", width = 20, height = 20, onUpdate = \"uilog = uilog .. 'u'\" } }\n"
          "DeveloperScreen = { [1] = { type = \"Frame\", name = \"counter\", width = 20, height = 20,"
          " onUpdate = \"uilog = uilog .. 'd'\" } }\n");
    CmdLine::Add("developer", "");
    auto* balance = dynamic_cast<UI::GameBalanceScreen*>(m->LoadScreen("data:UI\\NewUI\\Balance.lua", "GameBalanceScreen", "GameBalanceScreen", true));
    auto* developer = dynamic_cast<UI::DeveloperScreen*>(m->LoadScreen("data:UI\\NewUI\\Balance.lua", "DeveloperScreen", "DeveloperScreen", true));
    m->Flush();
    ASSERT_NE(balance, nullptr);
    ASSERT_NE(developer, nullptr);
    ASSERT_NE(balance->Grid(), nullptr);
    EXPECT_EQ(developer->Grid(), nullptr) << "the developer screen binds no grid";
    Show(balance);
    Show(developer);
    Selection& selected = MainUI::i()->selector().getSelected();
    // Selection and log are emptied after the screens are shown, so the log holds just what the
    // two updates below write. The developer screen is the control: it updates whether or not
    // something is selected.
    selected.clear();
    ClearLog();
    balance->Update(16);
    developer->Update(16);
    EXPECT_EQ(Log(), "d") << "nothing selected: the balance screen holds";
    Ship* ship = SimKit::spawnShip(0, vector3(0.0f, 0.0f, 0.0f));
    ASSERT_NE(ship, nullptr);
    selected.push_back(ship);
    ClearLog();
    balance->Update(16);
    developer->Update(16);
    EXPECT_EQ(Log(), "ud");
    // The selection holds a pointer to the ship, so it is emptied, and the screen that looks at it
    // unloaded, before TearDown ends the world.
    selected.clear();
    m->UnloadScreen(balance);
    m->Flush();
}

// ---- the script reload keys ----

// Whether the general script state holds the global (a fresh state holds none of the test's).
bool ScreensScriptGlobalSet(const char* name)
{
    // The global is looked up with the general state switched in, and the answer is taken before
    // sctResetState switches back, since gpLuaState stands for whichever state is current.
    sctSetState(SCT_GenericState);
    lua_getglobal(gpLuaState, name);
    const bool set = !lua_isnil(gpLuaState, -1);
    sctResetState();
    return set;
}

TEST_F(InGameScreens, TheScriptReloadKeyStartsTheScriptStatesAfreshAndTheShipKeyDoesNot)
{
    // Both files are there before the systems that start up below. These are shut down in the
    // reverse order at the end, the script states before ITweak.
    Write("UI/UI.lua", "-- the interface's tuning: nothing to change here\n");
    Write("scripts/tuning.lua", ScreensRepositoryData("scripts/tuning.lua"));
    ITweak::initialize();
    ASSERT_TRUE(sctInitialize());
    // The global "edited" serves as a marker in the script state. Event 34 leaves the states as
    // they are, so the marker survives; event 33 starts them afresh, so it is gone. Each pass sets
    // the marker again and doesn't depend on the one before.
    const struct {
        int32_t event;
        bool keeps;
    } cases[] = {{34, true}, {33, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        sctSetState(SCT_GenericState);
        lua_pushnumber(gpLuaState, 7);
        lua_setglobal(gpLuaState, "edited");
        sctResetState();
        ASSERT_TRUE(ScreensScriptGlobalSet("edited"));
        // Enabled first, so that the event isn't passed over. For 34 this matters most, because an
        // ignored event would leave the marker in place as well.
        MainScreen::EnableGameEvent(c.event, true);
        MainScreen::MainRegionUserEvent(c.event, 0, 0);
        EXPECT_EQ(ScreensScriptGlobalSet("edited"), c.keeps);
        // Each sctSetState puts the former state on this stack and sctResetState takes it off, so
        // anything left would mean that a switch made while handling the event was not undone.
        EXPECT_TRUE(gpOldStateStack.empty()) << "every state switch paired";
    }
    sctDenitialize();
    ITweak::shutdown();
}

}  // namespace
