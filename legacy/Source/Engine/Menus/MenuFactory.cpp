// The legacy menu factory: the screens of a screen map made by their type name, with this
// program's set of screen classes (MenuFactory.h).
#include "Source/Engine/Menus/MenuFactory.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "Source/Engine/BuildQueueMenu.h"
#include "Source/Engine/ChatScreen.h"
#include "Source/Engine/DiplomacyScreen.h"
#include "Source/Engine/FinalBuildMenu.h"
#include "Source/Engine/FrontEnd/FETaskbarProfile.h"
#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Engine/FrontEnd/NewMainMenu.h"
#include "Source/Engine/Menus/EmblemSelect.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/EventsScreen.h"
#include "Source/Engine/Menus/GameMenus.h"
#include "Source/Engine/Menus/GameTypeInfo.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/ObjectivesList.h"
#include "Source/Engine/Menus/Multiplayer/GameFilter.h"
#include "Source/Engine/Menus/Multiplayer/ConnectionTypeScreen.h"
#include "Source/Engine/Menus/Multiplayer/CreateGameScreen.h"
#include "Source/Engine/Menus/Multiplayer/DirectConnectionScreen.h"
#include "Source/Engine/Menus/Multiplayer/GameInfoScreen.h"
#include "Source/Engine/Menus/Multiplayer/LobbyScreen.h"
#include "Source/Engine/Menus/Multiplayer/LobbyTitleRoom.h"
#include "Source/Engine/Menus/MovieScreen.h"
#include "Source/Engine/Menus/PlayerSetup.h"
#include "Source/Engine/Menus/OptionsScreen.h"
#include "Source/Engine/Menus/PatchScreen.h"
#include "Source/Engine/Menus/PlaybackMenu.h"
#include "Source/Engine/Menus/ProfileScreens.h"
#include "Source/Engine/Menus/SaveLoadDialog.h"
#include "Source/Engine/Menus/Statistics.h"
#include "Source/Engine/Menus/SinglePlayer/SPMissionSelect.h"
#include "Source/Engine/Menus/SinglePlayer/TutorialScreen.h"
#include "Source/Engine/Menus/SubtitleScreen.h"
#include "Source/Engine/NewLaunchMenu.h"
#include "Source/Engine/NewResearchMenu.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/ResearchInfoPopup.h"
#include "Source/Engine/Menus/GameMenus_gameOver.h"
#include "Source/Engine/Menus/Pointer.h"
#include "Source/Engine/RightClickMenu.h"
#include "Source/Engine/SMFiltersMenu.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/UnitCapInfoPopup.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/CollapsableQueue.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/UIDialog.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

namespace {

// Every screen class by its type name, in the order the names are compared (the names are
// compared exactly: "mainmenu" is no screen). A row without a maker names a class this program
// does not have yet: its screens are made plain (traced), so that their files still load and show.
struct Row {
    // Script-facing name, matched by its characters. It need not equal the class name:
    // "ResearchInfo" makes a ResearchInfoPopup and "MainMenu" a NewMainMenu, so renaming a class
    // leaves the screen files valid, while changing this text does not.
    const char* type;
    // May be null. CreateMenu hands it on to MakeScreen as it stands when no maker is registered
    // under the row's name.
    MenuFactory::Maker maker;
};

// Gives each screen class a plain function of one common signature, so that classes with nothing
// in common but their base can share a table column. A class fits if it derives from NewUIScreen
// and can be constructed from a name alone; otherwise its row does not compile.
template <class Screen>
NewUIScreen* Make(const char* name)
{
    // The caller gets a bare owning pointer; nothing in this function loads the screen's file,
    // which is left to MakeScreen.
    return new Screen(name);
}

// The position of a row matters only if a name occurs twice: the search stops at the first match,
// so a later duplicate would never be reached.
const Row kRows[] = {
    {"UIScreen", &Make<NewUIScreen>},
    {"MainMenu", &Make<NewMainMenu>},
    {"ObjectivesList", &Make<ObjectivesList>},
    {"FinalBuildMenu", &Make<FinalBuildMenu>},
    {"BuildQueueMenu", &Make<BuildQueueMenu>},
    {"NewTaskbar", &Make<NewTaskbar>},
    {"NewLaunchMenu", &Make<NewLaunchMenu>},
    {"NewResearchMenu", &Make<NewResearchMenu>},
    {"ResearchInfo", &Make<ResearchInfoPopup>},
    {"EventsScreen", &Make<EventsScreen>},
    {"SubtitleScreen", &Make<SubtitleScreen>},
    {"TutorialScreen", &Make<TutorialScreen>},
    {"RightClickMenu", &Make<RightClickMenu>},
    {"DiplomacyScreen", &Make<DiplomacyScreen>},
    {"GameMenu", &Make<GameMenu>},
    {"UserProfile", &Make<UserProfile>},
    {"NewProfile", &Make<NewProfile>},
    {"SPMissionSelect", &Make<SPMissionSelect>},
    {"PlayerSetup", &Make<PlayerSetup>},
    {"GameSetup", &Make<GameSetup>},
    {"EmblemSelect", &Make<EmblemSelect>},
    {"UIDialog", &Make<UIDialog>},
    {"LobbyScreen", &Make<LobbyScreen>},
    {"CreateGameScreen", &Make<CreateGameScreen>},
    {"LobbyTitleRoom", &Make<LobbyTitleRoom>},
    {"ChatScreen", &Make<ChatScreen>},
    {"Statistics", &Make<Statistics>},
    {"PlayerLaggingScreen", &Make<PlayerLaggingScreen>},
    {"ErrorMessage", &Make<ErrorMessage>},
    {"WaitMessage", &Make<WaitMessage>},
    {"ConnectionType", &Make<ConnectionTypeScreen>},
    {"SMFiltersMenu", &Make<SMFiltersMenu>},
    {"SpeechRecall", &Make<SpeechRecall>},
    {"InGameOptions", &Make<InGameOptions>},
    {"FEGameOptions", &Make<FEGameOptions>},
    {"GameInfoScreen", &Make<GameInfoScreen>},
    {"GameFilterScreen", &Make<GameFilterScreen>},
    {"SaveLoadDialog", &Make<SaveLoadDialog>},
    {"GameOverScreen", &Make<GameOverScreen>},
    {"BuildInfo", &Make<BuildInfoPopup>},
    {"DirectConnectionScreen", &Make<DirectConnectionScreen>},
    {"UnitCapInfoPopup", &Make<UnitCapInfoPopup>},
    {"PlaybackMenu", &Make<PlaybackMenu>},
    {"GameTypeInfo", &Make<GameTypeInfo>},
    {"Pointer", &Make<Pointer>},
    {"PlayMoviesScreen", &Make<PlayMoviesScreen>},
    {"TransientScreen", nullptr},
    {"PatchScreen", &Make<PatchScreen>},
    {"PatchInfoDialog", &Make<PatchInfoDialog>},
};
// Adding or removing a row stops the build until this number follows. The count includes rows with
// a null maker, such as "TransientScreen"; it does not notice a duplicate or misspelt name.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == 49, "the factory knows 49 screen classes");

// Gives a pointer into the constant table, valid for the whole run and not to be freed, or null
// for an unknown name. For example "GameMenu" passes fourteen rows and returns the fifteenth,
// while "gamemenu" passes all 49 and returns null.
const Row* FindRow(const std::string& type)
{
    // The left side is a std::string, so == compares the text and not the two addresses.
    const auto found =
        std::find_if(std::begin(kRows), std::end(kRows), [&type](const Row& row) { return type == row.type; });
    return found != std::end(kRows) ? found : nullptr;
}

// The interface scripts and the speech players reach the events screen through these hooks.
void ClearEvents(NewUIScreen* screen)
{
    // The hook's signature knows only the base class, hence the cast. A null screen or one of
    // another class gives null here, and the call does nothing.
    if (auto* events = dynamic_cast<EventsScreen*>(screen))
        events->Clear();
}

void ShowEvent(NewUIScreen* screen, const char* name)
{
    // As in ClearEvents, a screen that is null or no EventsScreen is silently passed over.
    if (auto* events = dynamic_cast<EventsScreen*>(screen))
        events->ShowEvent(name);
}

// Each line the subtitle system adds goes to the speech recall when that screen exists.
void RecallSpeech(const wchar_t* text, Texture* portrait)
{
    // Looked up anew for each line, because subtitles can arrive while there is no screen manager;
    // such a line is not kept for later.
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (screens == nullptr)
        return;
    // The cast covers two cases at once: no screen found under that name, and a screen found whose
    // class is not SpeechRecall.
    if (auto* recall = dynamic_cast<SpeechRecall*>(screens->FindScreen(SpeechRecall::NAME, false)))
        recall->AddString(text, portrait);
}

}  // namespace

// Turns the type name into a table row, picks the maker and leaves construction and loading to
// MakeScreen. Null comes back for an unknown type, so callers must check the result.
NewUIScreen* MenuFactory::CreateMenu(const char* fileName, const char* sectionName, const char* typeName,
                                     bool callPostLoad)
{
    // No type is the plain screen's.
    const std::string type = typeName != nullptr && typeName[0] != '\0' ? typeName : "UIScreen";
    // Never null from here on, since the name is also printed through %s below, where a null
    // pointer would be undefined.
    const char* name = sectionName != nullptr ? sectionName : "";
    // The row is needed even when a maker is registered: a maker registered under a name absent
    // from the table is never consulted, because the null check below returns first.
    const Row* row = FindRow(type);
    if (row == nullptr) {
        dbWarningfAux(0, "Unknown UIScreen type %s in screen %s", type.c_str(), name);
        return nullptr;
    }
    // A class that arrived since registers its maker under its row's name. A file that does not
    // load leaves the screen empty (traced by the load).
    const auto registered = Makers().find(type);
    // A registered maker wins over the row's own. With one registered as "TransientScreen" that
    // one is used; with none, the row's null goes to MakeScreen and yields the plain screen.
    return MakeScreen(registered != Makers().end() ? registered->second : row->maker, type.c_str(), name, fileName,
                      callPostLoad, true);
}

// Fills the hooks through which lower layers call the menu code without including it. Screens can
// be made through the factory hook only after this has run.
void MenuFactory::Install()
{
    g_screenHooks.factory = &MenuFactory::CreateMenu;
    FE_InstallTaskbarProfile();
    // The two scroll track hooks belong together: the release handler is the counterpart of the
    // press handler, so replacing one alone would leave a press without its matching release.
    CollapsableQueue::s_scrollTrackPressed = &MenuSupport::ScrollTrackDisablePanPressed;
    CollapsableQueue::s_scrollTrackReleased = &MenuSupport::ScrollTrackEnablePanReleased;
    g_screenHooks.clearEvents = &ClearEvents;
    g_screenHooks.showEvent = &ShowEvent;
    Subtitle::s_speechRecall = &RecallSpeech;
    FinalBuildMenu::s_showYesNoDialog = &MenuSupport::ShowYesNoDialog;
    // A lambda without captures, which looks up the pointer screen at each call. The hook can
    // therefore be installed before that screen exists and keeps working if it is later replaced.
    FinalBuildMenu::s_setPointerInfo = [](const Vector_2i& start, unsigned length, const vector4& colour, unsigned width,
                                          const EntID& target) {
        // Without a pointer screen the request is dropped, not stored: a screen created afterwards
        // does not receive it.
        if (Pointer::ms_screen != nullptr)
            Pointer::ms_screen->SetPointerInfo(start, length, colour, width, target);
    };
    FinalBuildMenu::s_setPointerVisible = &Pointer::SetPointerVisible;
}

}  // namespace UI
