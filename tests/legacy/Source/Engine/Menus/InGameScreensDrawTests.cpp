// The legacy in-game information screens from their shipped files drawn through the legacy
// renderer on the drawing kit's window against references/: the events list with an objective
// and two events, the objectives window with its selection and details, and a subtitle line with
// the speaker's portrait (each channel within 8, at most 0.5 % of the pixels outside; any OpenGL
// error fails).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Source/Engine/Menus/EventsScreen.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/Menus/ObjectivesList.h"
#include "Source/Engine/Menus/SubtitleScreen.h"
#include "Source/Engine/Objectives.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/StyleSheet.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"
#include "tests/legacy/Source/UserInterface/UIWindowKit.h"

namespace LegacyInGameScreensDrawing {

using UI::NewUIScreenManager;
using UIWindowKit::kFrameHeight;
using UIWindowKit::kFrameWidth;

// Everything the screens rely on here is global: the stylesheet, the screen manager, the factory
// hook, the objective list and the report store. SetUp therefore builds it for each test and
// TearDown takes it down again, leaving later tests in the process unaffected.
class LegacyInGameScreensDraw : public UIWindowKit::InterfaceWindowTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base only returns from the base's SetUp, so it has to be checked
        // here before anything is loaded.
        UIWindowKit::InterfaceWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        ElementKit::Reports().clear();
        dbSilentErrors(true);
        dbOutputHandlerAdd(ElementKit::KeepReport);
        ASSERT_TRUE(UI::StyleSheet::i()->Load("data:UI\\NewUI\\StyleSheet.lua", "DefaultStyleSheet"));
        ASSERT_TRUE(NewUIScreenManager::Create());
        // Read before Install runs, so that TearDown can put back the hook that was there before.
        m_factory = UI::g_screenHooks.factory;
        UI::MenuFactory::Install();
        ObjectiveList::Startup();
    }
    void TearDown() override
    {
        ObjectiveList::Shutdown();
        UI::g_screenHooks.factory = m_factory;
        // The manager goes while the stylesheet and the window still exist, because the screens'
        // graphics must be gone before the textures they show.
        NewUIScreenManager::Destroy();
        UI::StyleSheet::Destroy();
        dbOutputHandlerRmv(ElementKit::KeepReport);
        UIWindowKit::InterfaceWindowTest::TearDown();
    }

public:
    // Public because the case lambdas reach it through a reference to this class from the test's
    // derived class, where protected access would not compile. The name serves as file, screen
    // name and type: "EventsScreen" loads data:UI\NewUI\EventsScreen.lua. On failure it records
    // the reports and returns null, which callers must check.
    UI::NewUIScreen* Show(const char* name)
    {
        const std::string file = std::string("data:UI\\NewUI\\") + name + ".lua";
        UI::NewUIScreen* screen = NewUIScreenManager::i()->LoadScreen(file.c_str(), name, name, true);
        EXPECT_NE(screen, nullptr) << ::testing::PrintToString(ElementKit::Reports());
        if (screen != nullptr) {
            NewUIScreenManager::i()->AddScreen(screen);
            NewUIScreenManager::i()->ActivateScreen(screen, UI::ST_Add);
        }
        return screen;
    }
    std::vector<uint8_t> Draw()
    {
        // Flushed before the interface frame begins, so that screen changes still pending from
        // Show and from the loop's deactivation are settled when drawing starts.
        NewUIScreenManager::i()->Flush();
        BeginInterface();
        NewUIScreenManager::DrawFunction();
        return EndInterface("in-game screens");
    }

protected:
    decltype(UI::g_screenHooks.factory) m_factory = nullptr;
};

TEST_F(LegacyInGameScreensDraw, TheEventsTheObjectivesAndASubtitleWithItsPortrait)
{
    const struct Case {
        const char* reference;
        std::function<void(LegacyInGameScreensDraw&)> show;
    } cases[] = {
        // Newest first above the bottom line: two events over an objective's entry.
        {"legacy_events_list",
         [](LegacyInGameScreensDraw& test) {
             auto* events = dynamic_cast<UI::EventsScreen*>(test.Show("EventsScreen"));
             // Null when loading failed and also when the factory built another type. The
             // assertion leaves only this lambda, so the loop still goes on to draw and compare.
             ASSERT_NE(events, nullptr);
             Objective* objective = ObjectiveList::i()->AddObjective(L"Hold the gate", Objective::OT_Primary);
             events->ShowObjective(objective->title.c_str(), static_cast<int>(objective->id));
             events->AddEvent(L"Ship lost", false, vector3(0.0f, 0.0f, 0.0f));
             events->AddEvent(L"Enemy sighted", true, vector3(0.0f, 0.0f, 0.0f));
             // Unlike the first entry, this one has no objective from the list behind it: its id
             // is -1.
             events->ShowObjective(L"Scout the belt", -1);
         }},
        // P1 selected with its lines, S1 unselected, P2 failed.
        {"legacy_objectives_list",
         [](LegacyInGameScreensDraw& test) {
             auto* screen = dynamic_cast<UI::ObjectivesList*>(test.Show("ObjectivesList"));
             ASSERT_NE(screen, nullptr);
             ObjectiveList* list = ObjectiveList::i();
             Objective* p1 = list->AddObjective(L"Hold the gate", Objective::OT_Primary);
             p1->AddDescription(L"Keep the gate station alive.");
             p1->AddDescription(L"Reinforcements arrive in ten minutes.");
             list->AddObjective(L"Save the convoy", Objective::OT_Secondary);
             list->AddObjective(L"Destroy the carrier", Objective::OT_Primary)->state = Objective::OS_Failed;
             // The lists are filled here, so the objectives, their lines and the failed state must
             // be set first. With nothing remembered, the first objective that is not complete
             // gets selected.
             screen->Update(0);
         }},
        // The dialogue region's line in its speaker's colour and the portrait beside it.
        {"legacy_subtitle_portrait",
         [](LegacyInGameScreensDraw& test) {
             auto* screen = dynamic_cast<UI::SubtitleScreen*>(test.Show("SubtitleScreen"));
             ASSERT_NE(screen, nullptr);
             Texture* portrait = TextureRegistry::instance()->load("data:UI\\SpeechIcons\\fleetcommand0.tga",
                                                                   "fleetcommand0", false, "UI");
             ASSERT_NE(portrait, nullptr);
             screen->SetIcon("DialogueIcon", portrait);
             // The final 0 is the scroll progress, which leaves the text at offset 0.
             screen->SetText("DialogueText", L"Fleet command: hold the gate.", vector4(1.0f, 0.86f, 0.47f, 1.0f), 0.0f);
             // One text region plus one icon.
             EXPECT_EQ(screen->VisibleCount(), 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        NewUIScreenManager::i()->DeactivateAllScreens();
        // Starts each case with an empty objective list; otherwise the first case's "Hold the
        // gate" would appear again in the objectives window.
        ObjectiveList::Startup();
        c.show(*this);
        // Reports are not cleared between cases, so a picture missing in one case fails the later
        // ones too.
        EXPECT_EQ(ElementKit::CountReports("Unable to retrieve"), 0) << "every picture loaded";
        EXPECT_EQ(ElementKit::CountReports("could not be found in the stylesheet"), 0) << "every style found";
        const std::vector<uint8_t> image = Draw();
        EXPECT_EQ(RglKit::CompareWithReference(image, kFrameWidth, kFrameHeight, MENU_REFERENCES, c.reference), "");
    }
}

}  // namespace LegacyInGameScreensDrawing
