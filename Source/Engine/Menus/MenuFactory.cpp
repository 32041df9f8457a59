/*
 * Turns the type name of an interface screen into a new object of the matching class, and plugs
 * this and other menu services into the interface library. CreateMenu looks the name up both in
 * the fixed table and among the makers registered at run time, checks the row's command-line
 * option, then leaves construction and loading to MakeScreen. Install stores function pointers in
 * the screen hooks and in static members of other menu classes, which is how those reach the code
 * here. The small functions between the two are the targets of such hooks and tolerate a missing
 * application, manager or screen.
 */
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/Menus/Pointer.h"

#include <algorithm>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/BuildQueueMenu.h"
#include "Source/Engine/FinalBuildMenu.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/OptionsScreen.h"
#include "Source/Engine/ResearchInfoPopup.h"
#include "Source/Engine/NewResearchMenu.h"
#include "Source/Engine/NewLaunchMenu.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/FrontEnd/FETaskbarProfile.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/FrontEnd/ScriptedFE.h"
#include "Source/Engine/Menus/Developer/DeveloperScreens.h"
#include "Source/Engine/Menus/EventsScreen.h"
#include "Source/Engine/Menus/FEChatScreen.h"
#include "Source/Engine/Menus/Modder/InGameModScreen.h"
#include "Source/Engine/Menus/ObjectivesList.h"
#include "Source/Engine/Menus/PlaybackMenu.h"
#include "Source/Engine/Menus/SubtitleScreen.h"
#include "Source/Engine/Menus/GameMenus.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/ChatScreen.h"
#include "Source/Engine/DiplomacyScreen.h"
#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Engine/Menus/Multiplayer/GameFilter.h"
#include "Source/Engine/Menus/Multiplayer/ConnectionTypeScreen.h"
#include "Source/Engine/Menus/Multiplayer/CreateGameScreen.h"
#include "Source/Engine/Menus/Multiplayer/DirectConnectionScreen.h"
#include "Source/Engine/Menus/Multiplayer/GameInfoScreen.h"
#include "Source/Engine/Menus/Multiplayer/LobbyScreen.h"
#include "Source/Engine/Menus/Multiplayer/LobbyTitleRoom.h"
#include "Source/Engine/FrontEnd/NewMainMenu.h"
#include "Source/Engine/Menus/EmblemSelect.h"
#include "Source/Engine/Menus/GameTypeInfo.h"
#include "Source/Engine/Menus/PlayerSetup.h"
#include "Source/Engine/Menus/ProfileScreens.h"
#include "Source/Engine/Menus/MovieScreen.h"
#include "Source/Engine/Menus/SaveLoadDialog.h"
#include "Source/Engine/Menus/SinglePlayer/SPMissionSelect.h"
#include "Source/Engine/Menus/Statistics.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "Source/Engine/RightClickMenu.h"
#include "Source/Engine/SMFiltersMenu.h"
#include "Source/Engine/UnitCapInfoPopup.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/UIDialog.h"

namespace UI {

namespace {

// Every screen class by its type name, in the order the names are compared. A row without a maker
// names a class that is not part of this build: its screens are made plain (with a trace), so that
// their files still load and show. A row with an option exists only when that command-line option
// is given; without it the factory gives nothing, silently.
struct Row {
    // Compared as a whole and with case: "uidialog" does not find "UIDialog".
    const char* type;
    MenuFactory::Maker maker;
    const char* option;
};

// Gives one plain function per screen class, so that its address fits MenuFactory::Maker and can
// stand in the constant table. The class needs a constructor taking the name and must derive from
// NewUIScreen. The new object belongs to whoever called the maker.
template <class Screen>
NewUIScreen* Make(const char* name)
{
    return new Screen(name);
}

// A type name need not match its class: "BetaPopupScreen" and "TransientScreen" both make a
// TransientScreen. The first row with a name wins, so a second row with the same name would never
// be reached. "GameBalanceScreen" and "DeveloperScreen" are the rows tied to an option, "balance"
// and "developer".
const Row kRows[] = {
    {"UIScreen", &Make<NewUIScreen>, nullptr},
    {"MainMenu", &Make<NewMainMenu>, nullptr},
    {"ObjectivesList", &Make<ObjectivesList>, nullptr},
    {"FinalBuildMenu", &Make<FinalBuildMenu>, nullptr},
    {"BuildQueueMenu", &Make<BuildQueueMenu>, nullptr},
    {"NewTaskbar", &Make<NewTaskbar>, nullptr},
    {"NewLaunchMenu", &Make<NewLaunchMenu>, nullptr},
    {"NewResearchMenu", &Make<NewResearchMenu>, nullptr},
    {"ResearchInfo", &Make<ResearchInfoPopup>, nullptr},
    {"EventsScreen", &Make<EventsScreen>, nullptr},
    {"SubtitleScreen", &Make<SubtitleScreen>, nullptr},
    {"RightClickMenu", &Make<RightClickMenu>, nullptr},
    {"RightClickRadialMenu", &Make<RightClickRadialMenu>, nullptr},
    {"DiplomacyScreen", &Make<DiplomacyScreen>, nullptr},
    {"RulesSelectScreen", &Make<RulesSelectScreen>, nullptr},
    {"GameMenu", &Make<GameMenu>, nullptr},
    {"UserProfile", &Make<UserProfile>, nullptr},
    {"NewProfile", &Make<NewProfile>, nullptr},
    {"SPMissionSelect", &Make<SPMissionSelect>, nullptr},
    {"PlayerSetup", &Make<PlayerSetup>, nullptr},
    {"GameSetup", &Make<GameSetup>, nullptr},
    {"EmblemSelect", &Make<EmblemSelect>, nullptr},
    {"UIDialog", &Make<UIDialog>, nullptr},
    {"LobbyScreen", &Make<LobbyScreen>, nullptr},
    {"CreateGameScreen", &Make<CreateGameScreen>, nullptr},
    {"LobbyTitleRoom", &Make<LobbyTitleRoom>, nullptr},
    {"ChatScreen", &Make<ChatScreen>, nullptr},
    {"Statistics", &Make<Statistics>, nullptr},
    {"PlayerLaggingScreen", &Make<PlayerLaggingScreen>, nullptr},
    {"ErrorMessage", &Make<ErrorMessage>, nullptr},
    {"WaitMessage", &Make<WaitMessage>, nullptr},
    {"ConnectionType", &Make<ConnectionTypeScreen>, nullptr},
    {"SMFiltersMenu", &Make<SMFiltersMenu>, nullptr},
    {"SpeechRecall", &Make<SpeechRecall>, nullptr},
    {"InGameOptions", &Make<InGameOptions>, nullptr},
    {"FEGameOptions", &Make<FEGameOptions>, nullptr},
    {"GameInfoScreen", &Make<GameInfoScreen>, nullptr},
    {"GameFilterScreen", &Make<GameFilterScreen>, nullptr},
    {"SaveLoadDialog", &Make<SaveLoadDialog>, nullptr},
    {"GameOverScreen", &Make<GameOverScreen>, nullptr},
    {"BuildInfo", &Make<BuildInfoPopup>, nullptr},
    {"DirectConnectionScreen", &Make<DirectConnectionScreen>, nullptr},
    {"UnitCapInfoPopup", &Make<UnitCapInfoPopup>, nullptr},
    {"PlaybackMenu", &Make<PlaybackMenu>, nullptr},
    {"GameTypeInfo", &Make<GameTypeInfo>, nullptr},
    {"Pointer", &Make<Pointer>, nullptr},
    {"PlayMoviesScreen", &Make<PlayMoviesScreen>, nullptr},
    {"TransientScreen", &Make<TransientScreen>, nullptr},
    {"BetaPopupScreen", &Make<TransientScreen>, nullptr},
    {"PropertyEditorScreen", &Make<PropertyEditorScreen>, nullptr},
    {"GameBalanceScreen", &Make<GameBalanceScreen>, "balance"},
    {"DeveloperScreen", &Make<DeveloperScreen>, "developer"},
    {"InGameModScreen", &Make<InGameModScreen>, nullptr},
    {"FEChatScreen", &Make<FEChatScreen>, nullptr},
    {"ResourceMenu", &Make<ResourceMenu>, nullptr},
};

// Walks the table from the top. The result points into the constant table, so it stays valid for
// the whole run and must not be freed; null means no such row, which is not yet an error, as the
// name may still be registered.
const Row* FindRow(const std::string& type)
{
    for (const Row& row : kRows)
        if (type == row.type)
            return &row;
    return nullptr;
}

}  // namespace

// A registered maker takes precedence over the table's. After Register("Pointer", f), a request
// for "Pointer" is made by f; after Unregister("Pointer") the table's own maker serves it again.
// The caller receives the new screen, or null.
NewUIScreen* MenuFactory::CreateMenu(const char* fileName, const char* sectionName, const char* typeName,
                                     bool callPostLoad)
{
    // Null is replaced first, since a std::string cannot be built from a null pointer. Null and ""
    // then both end as "UIScreen".
    std::string type = typeName != nullptr ? typeName : "";
    if (type.empty())
        type = "UIScreen";
    // Never null from here on: the name goes into a %s of the warning and on to the maker.
    const char* name = sectionName != nullptr ? sectionName : "";
    const Row* row = FindRow(type);
    const auto registered = Makers().find(type);
    // Past this test at least one of the two lookups has succeeded. The choice of maker below
    // depends on it: it reads row->maker just when nothing is registered, and then the row is
    // known to exist.
    if (row == nullptr && registered == Makers().end()) {
        dbWarningfAux(0, "Unknown UIScreen type %s in screen %s", type.c_str(), name);
        return nullptr;
    }
    // The option belongs to the row and is tested even when a registered maker would be used.
    // Without "developer" on the command line, "DeveloperScreen" therefore gives null whether or
    // not someone registered a maker for it.
    if (row != nullptr && row->option != nullptr && !CmdLine::Exist(row->option))
        return nullptr;
    // Loading lays the screen out in the sector its root names; a file that does not load gives none.
    return MakeScreen(registered != Makers().end() ? registered->second : row->maker, type.c_str(), name, fileName,
                      callPostLoad, false);
}

namespace {

// The interface library's exit, through the application (while its global state is held).
void QuitApplication()
{
    // Does nothing when there is no application object. It takes no guard of its own, unlike the
    // menu library's quit callback, because its caller already holds the state.
    if (AppObj* app = AppObj::Instance())
        app->Quit();
}

// Null until a subtitle screen has been made.
const char* SubtitleScreenName() { return SubtitleScreen::NAME.empty() ? nullptr : SubtitleScreen::NAME.c_str(); }

void ClearEvents(NewUIScreen* screen)
{
    // The hook hands over a plain screen pointer. A screen of another class, or null, makes the
    // cast null and is ignored.
    if (auto* events = dynamic_cast<EventsScreen*>(screen))
        events->Clear();
}

void ShowEvent(NewUIScreen* screen, const char* text)
{
    // The same cast as in ClearEvents: text meant for a screen that is not an EventsScreen is
    // dropped.
    if (auto* events = dynamic_cast<EventsScreen*>(screen))
        events->ShowEvent(text);
}

// The dialogue history's line when that screen exists.
void RecallSpeech(const wchar_t* text, Texture* icon)
{
    // Speech can arrive without an interface, so the manager is tested for existence and for
    // having been created before it is searched.
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (screens == nullptr || !screens->IsCreated())
        return;
    // The screen is looked up again for each line instead of being remembered, so no pointer can
    // outlive it. A line that comes while the screen is absent is not kept for later.
    if (auto* recall = dynamic_cast<SpeechRecall*>(screens->FindScreen(SpeechRecall::NAME, false)))
        recall->AddString(text, icon);
}

}  // namespace

// Until this has run, the screen manager does not create its screens through CreateMenu. The steps
// seen here are plain assignments, so a later assignment to the same hook replaces the one made
// here.
void MenuFactory::Install()
{
    g_screenHooks.factory = &MenuFactory::CreateMenu;
    FE_InstallTaskbarProfile();
    // The function itself is stored, not its result, so the answer follows the scripted front end
    // as it starts and stops.
    g_screenHooks.quietScreenWarnings = &ScriptedFE::isActive;
    g_screenHooks.quitApplication = &QuitApplication;
    g_screenHooks.subtitleScreenName = &SubtitleScreenName;
    g_screenHooks.clearEvents = &ClearEvents;
    g_screenHooks.showEvent = &ShowEvent;
    // The in-game interface switches the subtitles through the screen's own flag.
    MainUI::s_subtitlesVisible = &SubtitleScreen::s_subtitlesVisible;
    Subtitle::s_speechRecall = &RecallSpeech;
    // The build menu's refit question.
    FinalBuildMenu::s_showYesNoDialog = &MenuSupport::ShowYesNoDialog;
    // The production menus' line to their ship, and their lists' scroll tracks.
    FinalBuildMenu::s_setPointerInfo = [](unsigned int run, const vector4& colour, const std::string& anchor, const EntID& target) {
        // ms_screen is read at the moment of the call, so the hook may be installed before a
        // pointer screen exists; until then the line's data is dropped.
        if (Pointer::ms_screen != nullptr)
            Pointer::ms_screen->SetPointerInfo(run, colour, anchor, target);
    };
    FinalBuildMenu::s_setPointerVisible = &Pointer::SetPointerVisible;
    // Press and release belong together: the first turns mouse panning off and the second gives it
    // back, so with just the first installed panning would stay off after a scroll.
    FinalBuildMenu::s_scrollTrackPressed = &MenuSupport::ScrollTrackDisablePanPressed;
    FinalBuildMenu::s_scrollTrackReleased = &MenuSupport::ScrollTrackEnablePanReleased;
}

}  // namespace UI
