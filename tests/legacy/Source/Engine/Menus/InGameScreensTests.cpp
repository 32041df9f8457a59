// The legacy in-game information screens loaded from the shipped screen files through the menu
// factory: the events list's limit, drop-outs, clearing, icons (an objective's opens it, an
// event's focuses the game camera on its place) and bottom line; the objectives
// lists' selection and details; the subtitle regions' scrolling, offsets and shown count; the
// speech recall's portraits and limit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Menus/EventsScreen.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/Menus/ObjectivesList.h"
#include "Source/Engine/Menus/SubtitleScreen.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/Objectives.h"
#include "Source/Engine/Subtitle.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"

namespace LegacyInGameScreensTests {

using UI::NewUIScreenManager;

class LegacyInGameScreens : public ElementKit::ElementTest {
protected:
    void SetUp() override
    {
        ElementTest::SetUp();
        m_data = std::make_unique<ElementKit::FolderAlias>("data", "in-game screens shipped data", LEGACY_DATA_FOLDER);
        m_factory = UI::g_screenHooks.factory;
        m_hooks = UI::g_screenHooks;
        UI::MenuFactory::Install();
        ObjectiveList::Startup();
        m_taskbar = dynamic_cast<UI::NewTaskbar*>(Load("data:UI\\NewUI\\NewTaskbar.lua", "NewTaskbar", "NewTaskbar"));
        ASSERT_NE(m_taskbar, nullptr) << ::testing::PrintToString(ElementKit::Reports());
    }
    void TearDown() override
    {
        ObjectiveList::Shutdown();
        UI::g_screenHooks = m_hooks;
        UI::g_screenHooks.factory = m_factory;
        Subtitle::s_speechRecall = nullptr;
        // The screens' graphics go before the textures they show.
        UI::NewUIScreenManager::Destroy();
        ElementTest::TearDown();
        m_data.reset();
    }
    UI::NewUIScreen* Load(const char* file, const char* name, const char* type)
    {
        // Found by name as a screen map's screens are.
        UI::NewUIScreen* screen = NewUIScreenManager::i()->LoadScreen(file, name, type, true);
        if (screen != nullptr && NewUIScreenManager::i()->FindScreen(name, false) == nullptr)
            NewUIScreenManager::i()->AddScreen(screen);
        return screen;
    }
    UI::EventsScreen* Events()
    {
        auto* screen = dynamic_cast<UI::EventsScreen*>(Load("data:UI\\NewUI\\EventsScreen.lua", "EventsScreen", "EventsScreen"));
        EXPECT_NE(screen, nullptr) << ::testing::PrintToString(ElementKit::Reports());
        if (screen != nullptr) {
            EXPECT_NE(screen->List(), nullptr);
            EXPECT_TRUE(screen->HasEventText());
        }
        return screen;
    }
    UI::ObjectivesList* Objectives()
    {
        auto* screen = dynamic_cast<UI::ObjectivesList*>(
            Load("data:UI\\NewUI\\ObjectivesList.lua", "ObjectivesList", "ObjectivesList"));
        EXPECT_NE(screen, nullptr) << ::testing::PrintToString(ElementKit::Reports());
        return screen;
    }
    UI::NewButton* TaskbarButton(const char* name) { return dynamic_cast<UI::NewButton*>(m_taskbar->FindNamedElement(name)); }
    static int Shown(UI::NewListBox* list) { return list != nullptr ? list->GetItemCount() : -1; }
    static std::vector<uint32_t> Selected(UI::NewListBox* list)
    {
        std::vector<uint32_t> ids;
        for (UI::ListBoxItem* item : list->Items())
            if (item->IsSelected())
                ids.push_back(static_cast<uint32_t>(item->m_customData));
        return ids;
    }

    std::unique_ptr<ElementKit::FolderAlias> m_data;
    UI::ScreenHooks m_hooks;
    decltype(UI::g_screenHooks.factory) m_factory = nullptr;
    UI::NewTaskbar* m_taskbar = nullptr;
};

// Names EventText lacks add nothing and flash nothing; known names in any case add an entry and
// flash the events button once. The list has room for three entries: a fourth keeps the oldest
// stored but unshown, a fifth erases it.
TEST_F(LegacyInGameScreens, EventsKeepOneEntryMoreThanTheListShowsAndIgnoreUnknownNames)
{
    UI::EventsScreen* events = Events();
    ASSERT_NE(events, nullptr);
    UI::NewButton* button = TaskbarButton("btnEvents");
    ASSERT_NE(button, nullptr);
    events->ShowEvent("NoSuchEvent");
    events->ShowEvent("");
    EXPECT_TRUE(events->Entries().empty());
    EXPECT_EQ(button->m_flashCount, 0);
    const struct Step {
        const char* name;
        size_t stored;
        int shown;
        float oldest;
    } steps[] = {
        {"underattack", 1, 1, 1.0f}, {"ShipLost", 2, 2, 1.0f},      {"SHIPBUILT", 3, 3, 1.0f},
        {"enemysighted", 4, 3, 1.0f}, {"Reinforcements", 4, 3, 2.0f}, {"UnderAttack", 4, 3, 3.0f},
    };
    float x = 0.0f;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        button->m_flashCount = 0;
        x += 1.0f;
        events->ShowEventPos(step.name, true, vector3(x, 0.0f, 0.0f));
        EXPECT_EQ(events->Entries().size(), step.stored);
        EXPECT_EQ(Shown(events->List()), step.shown);
        EXPECT_EQ(events->Entries().front().position.x, x) << "the newest first";
        EXPECT_EQ(events->Entries().back().position.x, step.oldest);
        EXPECT_EQ(button->m_flashCount, 1);
        // The screen's bottom stays on the bottom line as its height follows the list.
        EXPECT_EQ(events->GetPosition().y + events->GetSize().height, events->BottomYPos());
    }
    EXPECT_EQ(events->BottomYPos(), 446) << "the shipped bottom line";
}

// A completed objective's entry drops out at the next rebuild, a failed one's stays, a vanished
// one's is erased; clearing forgets the events and keeps the objectives.
TEST_F(LegacyInGameScreens, ObjectiveEntriesFollowTheirObjectives)
{
    UI::EventsScreen* events = Events();
    ASSERT_NE(events, nullptr);
    ObjectiveList* list = ObjectiveList::i();
    Objective* done = list->AddObjective(L"Hold the gate", Objective::OT_Primary);
    Objective* lost = list->AddObjective(L"Save the convoy", Objective::OT_Secondary);
    Objective* gone = list->AddObjective(L"Scout the belt", Objective::OT_Secondary);
    const uint32_t goneId = gone->id;
    for (Objective* objective : {done, lost, gone})
        events->OnEvent(NDGameEvent_Objectives(nullptr, 0, objective));
    events->ShowEvent("SHIPLOST");
    ASSERT_EQ(events->Entries().size(), 4u);
    EXPECT_EQ(Shown(events->List()), 3);
    done->state = Objective::OS_Complete;
    lost->state = Objective::OS_Failed;
    list->DeleteObjective(goneId);
    events->ShowEvent("SHIPBUILT");
    // Newest first: SHIPBUILT, SHIPLOST, the failed one.
    ASSERT_EQ(events->Entries().size(), 3u);
    EXPECT_FALSE(events->Entries()[0].isObjective);
    EXPECT_FALSE(events->Entries()[1].isObjective);
    EXPECT_TRUE(events->Entries()[2].isObjective);
    EXPECT_EQ(events->Entries()[2].objectiveId, static_cast<int32_t>(lost->id));
    events->Clear();
    ASSERT_EQ(events->Entries().size(), 1u);
    EXPECT_TRUE(events->Entries()[0].isObjective);
    EXPECT_EQ(Shown(events->List()), 1);
    EXPECT_EQ(events->Entries()[0].text, L"Save the convoy");
}

// An entry's icon carries its index from the newest: an objective's opens the objectives screen
// and selects it there; an event without a place does nothing.
TEST_F(LegacyInGameScreens, AnObjectiveEntrysIconOpensAndSelectsItsObjective)
{
    UI::EventsScreen* events = Events();
    UI::ObjectivesList* objectives = Objectives();
    ASSERT_NE(events, nullptr);
    ASSERT_NE(objectives, nullptr);
    ObjectiveList* list = ObjectiveList::i();
    list->AddObjective(L"Primary one", Objective::OT_Primary);
    Objective* secondary = list->AddObjective(L"Secondary one", Objective::OT_Secondary);
    events->ShowObjective(secondary->title.c_str(), static_cast<int>(secondary->id));
    events->ShowEvent("UNDERATTACK");
    ASSERT_EQ(Shown(events->List()), 2);
    auto icon = [&](int index) {
        return dynamic_cast<UI::NewButton*>(events->List()->GetListBoxItem(index)->FindNamedElement("icon"));
    };
    ASSERT_NE(icon(1), nullptr);
    EXPECT_EQ(icon(0)->m_customData, 0u);
    EXPECT_EQ(icon(1)->m_customData, 1u);
    ASSERT_EQ(icon(1)->m_buttonClickedCallbacks.size(), 1u);
    icon(0)->m_buttonClickedCallbacks[0](icon(0));
    icon(1)->m_buttonClickedCallbacks[0](icon(1));
    NewUIScreenManager::i()->Flush();
    EXPECT_TRUE(objectives->IsActive());
    EXPECT_EQ(Selected(objectives->SecondaryList()), std::vector<uint32_t>{secondary->id});
    EXPECT_TRUE(Selected(objectives->PrimaryList()).empty());
    EXPECT_EQ(objectives->SelectedObjective(), static_cast<int32_t>(secondary->id));
}

// An event entry's icon focuses the game camera on the event's place; one without a place leaves
// the camera where it was; the newest entry's place is where the last event is.
TEST_F(LegacyInGameScreens, AnEventEntrysIconFocusesTheCameraOnItsPlace)
{
    CameraCommand* const previous = g_pCameraCommand;
    auto camera = std::make_unique<CameraCommand>();
    g_pCameraCommand = camera.get();
    UI::EventsScreen* events = Events();
    ASSERT_NE(events, nullptr);
    const vector3 attacked(120.0f, -40.0f, 3000.0f), built(-2500.0f, 75.0f, 640.0f);
    events->ShowEventPos("UNDERATTACK", true, attacked);
    events->ShowEvent("SHIPLOST");
    events->ShowEventPos("SHIPBUILT", true, built);
    ASSERT_EQ(Shown(events->List()), 3);
    auto click = [&](int index) {
        auto* icon = dynamic_cast<UI::NewButton*>(events->List()->GetListBoxItem(index)->FindNamedElement("icon"));
        ASSERT_NE(icon, nullptr);
        ASSERT_EQ(icon->m_buttonClickedCallbacks.size(), 1u);
        icon->m_buttonClickedCallbacks[0](icon);
    };
    auto focus = [&] {
        vector3 at(0.0f, 0.0f, 0.0f);
        EXPECT_TRUE(camera->getFocusLocation(at)) << "a point focus";
        return at;
    };
    // Index 2 is the oldest entry, the attack.
    click(2);
    EXPECT_EQ(focus(), attacked);
    click(1);
    EXPECT_EQ(focus(), attacked) << "the lost ship had no place: the camera stays";
    click(0);
    EXPECT_EQ(focus(), built);
    click(2);
    EXPECT_EQ(focus(), attacked);
    events->FocusOnLastEvent();
    EXPECT_EQ(focus(), built);
    // Without a game camera a click changes nothing and does not fail.
    g_pCameraCommand = nullptr;
    click(2);
    g_pCameraCommand = previous;
}

// The rebuild's selection by what is remembered and the objectives' states, in objective order.
TEST_F(LegacyInGameScreens, TheObjectivesRebuildSelectsByTheRememberedObjective)
{
    struct Objectiv {
        const wchar_t* title;
        uint32_t type;
        uint32_t state;
    };
    const struct Case {
        const char* name;
        std::vector<Objectiv> objectives;
        int remembered;  // an index into objectives, -1 for none
        std::vector<int> primarySelected, secondarySelected;
        int shown;  // whose details show at the end
        int primaryCount, secondaryCount;
    } cases[] = {
        {"nothing remembered: the first only",
         {{L"P1", 0, 1}, {L"S1", 1, 1}, {L"P2", 0, 1}}, -1, {0}, {}, 0, 2, 1},
        {"a complete first: on to the next",
         {{L"P1", 0, 2}, {L"S1", 1, 1}, {L"P2", 0, 1}}, -1, {2}, {}, 2, 2, 1},
        {"a remembered complete one moves on to the next incomplete or failed one of its list",
         {{L"P1", 0, 1}, {L"P2", 0, 2}, {L"S1", 1, 1}, {L"P3", 0, 2}, {L"P4", 0, 3}, {L"P5", 0, 1}}, 1, {4}, {}, 4, 5, 1},
        {"a remembered secondary",
         {{L"P1", 0, 1}, {L"S1", 1, 1}, {L"S2", 1, 1}}, 2, {}, {2}, 2, 1, 2},
        {"objectives off are not listed",
         {{L"P1", 0, 0}, {L"P2", 0, 1}, {L"S1", 1, 0}}, -1, {1}, {}, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectiveList::Startup();
        UI::ObjectivesList* screen = Objectives();
        ASSERT_NE(screen, nullptr);
        std::vector<uint32_t> ids;
        for (const Objectiv& o : c.objectives) {
            Objective* objective = ObjectiveList::i()->AddObjective(o.title, o.type);
            objective->state = o.state;
            objective->AddDescription(L"first line");
            objective->AddDescription(L"second line");
            ids.push_back(objective->id);
        }
        if (c.remembered >= 0)
            screen->ShowObjectiveDetails(ids[static_cast<size_t>(c.remembered)]);
        ASSERT_TRUE(screen->IsDirty());
        screen->Update(16);
        EXPECT_FALSE(screen->IsDirty());
        EXPECT_EQ(Shown(screen->PrimaryList()), c.primaryCount);
        EXPECT_EQ(Shown(screen->SecondaryList()), c.secondaryCount);
        std::vector<uint32_t> primary, secondary;
        for (int i : c.primarySelected)
            primary.push_back(ids[static_cast<size_t>(i)]);
        for (int i : c.secondarySelected)
            secondary.push_back(ids[static_cast<size_t>(i)]);
        EXPECT_EQ(Selected(screen->PrimaryList()), primary);
        EXPECT_EQ(Selected(screen->SecondaryList()), secondary);
        EXPECT_EQ(screen->SelectedObjective(), static_cast<int32_t>(ids[static_cast<size_t>(c.shown)]));
        EXPECT_EQ(Shown(screen->DescriptionList()), 2);
        NewUIScreenManager::i()->RemoveScreen(screen);
        delete screen;
    }
}

// The details' label follows the state; a template without it ends the lines. An added
// objective flashes the objectives button four times and marks the lists; the script's
// selection of a secondary objective clears the primary list's.
TEST_F(LegacyInGameScreens, DetailsFlashesAndSelectionAcrossTheLists)
{
    UI::ObjectivesList* screen = Objectives();
    ASSERT_NE(screen, nullptr);
    Objective* failed = ObjectiveList::i()->AddObjective(L"P1", Objective::OT_Primary);
    Objective* secondary = ObjectiveList::i()->AddObjective(L"S1", Objective::OT_Secondary);
    failed->state = Objective::OS_Failed;
    failed->AddDescription(L"It is lost");
    screen->Update(0);
    ASSERT_EQ(Shown(screen->DescriptionList()), 1);
    UI::InterfaceElement* line = screen->DescriptionList()->GetListBoxItem(0);
    ASSERT_NE(line->FindNamedElement("textfailed"), nullptr);
    EXPECT_TRUE(line->FindNamedElement("textfailed")->GetVisible());
    EXPECT_FALSE(line->FindNamedElement("text")->GetVisible());
    UI::NewButton* button = TaskbarButton("btnObjectives");
    ASSERT_NE(button, nullptr);
    button->m_flashTimer = 300;
    screen->OnEvent(NDGameEvent_Objectives(nullptr, 0, secondary));
    EXPECT_EQ(button->m_flashCount, 4);
    EXPECT_EQ(button->m_flashTimer, 0);
    EXPECT_TRUE(screen->IsDirty());
    screen->OnEvent(NDGameEvent_Objectives(nullptr, 1, secondary));
    EXPECT_EQ(button->m_flashCount, 4) << "only an added objective flashes";
    screen->SelectObjective(secondary->id);
    EXPECT_FALSE(screen->IsDirty());
    EXPECT_EQ(Selected(screen->SecondaryList()), std::vector<uint32_t>{secondary->id});
    EXPECT_TRUE(Selected(screen->PrimaryList()).empty());
    EXPECT_EQ(screen->SelectedObjective(), static_cast<int32_t>(secondary->id));
    screen->SelectObjective(9999);
    EXPECT_EQ(screen->SelectedObjective(), static_cast<int32_t>(secondary->id)) << "an unknown id changes nothing";
}

// The scroll offset keeps the line at the fraction in the middle of the box; a text no taller
// than its box never scrolls (and nothing divides by zero).
TEST_F(LegacyInGameScreens, TheSubtitleScrollOffset)
{
    const struct {
        float h, H, progress;
        int32_t offset;
    } rows[] = {
        {40, 120, 0.5f, -40}, {40, 120, 0.0f, 0},  {40, 120, 1.0f, -80}, {40, 120, 2.0f, -80}, {40, 120, -1.0f, 0},
        {40, 40, 0.5f, 0},   {40, 30, 0.7f, 0},    {0, 0, 0.5f, 0},      {40, 0, 0.5f, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.h << " " << row.H << " " << row.progress);
        EXPECT_EQ(UI::SubtitleScreen::ScrollOffset(row.h, row.H, row.progress), row.offset);
    }
}

// The regions of the shipped subtitle screen: a short text loses an old offset, takes its colour
// and is counted once; an icon shown twice is counted once; hiding empties the screen.
TEST_F(LegacyInGameScreens, SubtitleRegionsCountWhatTheyShow)
{
    auto* screen = dynamic_cast<UI::SubtitleScreen*>(Load("data:UI\\NewUI\\SubtitleScreen.lua", "SubtitleScreen", "SubtitleScreen"));
    ASSERT_NE(screen, nullptr) << ::testing::PrintToString(ElementKit::Reports());
    EXPECT_EQ(UI::SubtitleScreen::NAME, "SubtitleScreen");
    EXPECT_TRUE(screen->IsEmpty());
    auto* label = dynamic_cast<UI::NewTextLabel*>(screen->FindNamedElement("DialogueText"));
    ASSERT_NE(label, nullptr);
    label->Text().offset[1] = -30;
    screen->SetText("DialogueText", L"Short", vector4(1.0f, 0.5f, 0.0f, 1.0f), 0.5f);
    EXPECT_EQ(label->Text().offset[1], 0);
    EXPECT_EQ(label->Text().GetText(), L"Short");
    EXPECT_EQ(label->Text().color, (Color_4b{255, 127, 0, 255}));
    EXPECT_TRUE(screen->IsTextVisible("DialogueText"));
    screen->SetText("DialogueText", L"Again", vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f);
    EXPECT_EQ(screen->VisibleCount(), 1);
    Texture* portrait = MakeTexture(8, 8);
    screen->SetIcon("DialogueIcon", portrait);
    screen->SetIcon("DialogueIcon", portrait);
    EXPECT_EQ(screen->VisibleCount(), 2);
    EXPECT_TRUE(screen->IsIconVisible("DialogueIcon"));
    EXPECT_NE(screen->FindNamedElement("DialogueIcon")->m_backgroundGraphic, nullptr);
    screen->HideIcon("DialogueIcon");
    screen->HideIcon("DialogueIcon");
    screen->SetText("NoSuchRegion", L"x", vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f);
    EXPECT_EQ(screen->VisibleCount(), 1);
    EXPECT_FALSE(screen->IsEmpty());
    screen->HideText("DialogueText");
    EXPECT_TRUE(screen->IsEmpty());
    EXPECT_FALSE(screen->IsTextVisible("DialogueText"));
}

// The recall's lines from the subtitle system: the portrait flipped vertically, the list's limit
// dropping the oldest line.
TEST_F(LegacyInGameScreens, TheSpeechRecallFlipsPortraitsAndDropsTheOldest)
{
    auto* recall = dynamic_cast<UI::SpeechRecall*>(Load("data:UI\\NewUI\\SpeechRecall.lua", "SpeechRecall", "SpeechRecall"));
    ASSERT_NE(recall, nullptr) << ::testing::PrintToString(ElementKit::Reports());
    ASSERT_NE(recall->List(), nullptr);
    ASSERT_NE(Subtitle::s_speechRecall, nullptr);
    ASSERT_NE(dynamic_cast<UI::ListBoxItem*>(recall->FindNamedElement("listItem")), nullptr);
    ASSERT_EQ(NewUIScreenManager::i()->FindScreen(UI::SpeechRecall::NAME, false), recall);
    Texture* portrait = MakeTexture(8, 8);
    Subtitle::s_speechRecall(L"line 0", portrait);
    ASSERT_EQ(recall->List()->GetItemCount(), 1) << ::testing::PrintToString(ElementKit::Reports());
    UI::ListBoxItem* first = recall->List()->GetListBoxItem(0);
    ASSERT_NE(first, nullptr);
    const auto graphic = first->FindNamedElement("icon")->m_backgroundGraphic;
    ASSERT_NE(graphic, nullptr);
    float uv[4] = {};
    graphic->GetUV(uv);
    EXPECT_EQ(std::vector<float>(uv, uv + 4), (std::vector<float>{0.0f, 1.0f, 1.0f, 0.0f}));
    EXPECT_EQ(dynamic_cast<UI::NewTextLabel*>(first->FindNamedElement("text"))->Text().GetText(), L"line 0");
    const int limit = recall->List()->m_maxItems;
    ASSERT_GT(limit, 0);
    for (int i = 1; i <= limit; ++i)
        recall->AddString((L"line " + std::to_wstring(i)).c_str(), nullptr);
    EXPECT_EQ(recall->List()->GetItemCount(), limit);
    EXPECT_EQ(dynamic_cast<UI::NewTextLabel*>(recall->List()->Items().front()->FindNamedElement("text"))->Text().GetText(),
              L"line 1");
    EXPECT_EQ(recall->List()->Items().back()->FindNamedElement("icon")->m_backgroundGraphic, nullptr);
}

}  // namespace LegacyInGameScreensTests
