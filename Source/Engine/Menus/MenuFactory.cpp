#include "Source/Engine/Menus/MenuFactory.h"

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/FrontEnd/PlayerProfile.h"
#include "Source/Engine/FrontEnd/ScriptedFE.h"
#include "Source/Engine/Menus/EventsScreen.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/RightClickMenu.h"
#include "Source/Engine/SMFiltersMenu.h"
#include "Source/Engine/UnitCapInfoPopup.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/UIDialog.h"

namespace UI {

std::map<std::string, MenuFactory::Maker>& MenuFactory::Makers()
{
    static std::map<std::string, Maker> makers = {
        {"UIDialog", [](const char* name) -> NewUIScreen* { return new UIDialog(name); }},
        {"EventsScreen", [](const char* name) -> NewUIScreen* { return new EventsScreen(name); }},
        {"NewTaskbar", [](const char* name) -> NewUIScreen* { return new NewTaskbar(name); }},
        {"RightClickMenu", [](const char* name) -> NewUIScreen* { return new RightClickMenu(name); }},
        {"RightClickRadialMenu", [](const char* name) -> NewUIScreen* { return new RightClickRadialMenu(name); }},
        {"UnitCapInfoPopup", [](const char* name) -> NewUIScreen* { return new UnitCapInfoPopup(name); }},
        {"ResourceMenu", [](const char* name) -> NewUIScreen* { return new ResourceMenu(name); }},
        {"SMFiltersMenu", [](const char* name) -> NewUIScreen* { return new SMFiltersMenu(name); }},
    };
    return makers;
}

// stand-in: qv_frontend
NewUIScreen* MenuFactory::CreateMenu(const char* fileName, const char* sectionName, const char* typeName,
                                     bool callPostLoad)
{
    const std::string type = typeName != nullptr ? typeName : "";
    if (type.empty() || type == "UIScreen")
        return CreatePlainScreen(fileName, sectionName, "UIScreen", callPostLoad);
    // The menus' own screen classes register here as the front-end issue builds them.
    auto it = Makers().find(type);
    if (it == Makers().end())
        return nullptr;
    NewUIScreen* screen = it->second(sectionName);
    if (screen != nullptr && fileName != nullptr && fileName[0] != '\0' &&
        !screen->Load(fileName, sectionName, callPostLoad)) {
        delete screen;
        return nullptr;
    }
    return screen;
}

void MenuFactory::Register(const char* typeName, Maker maker)
{
    if (typeName != nullptr && maker != nullptr)
        Makers()[typeName] = maker;
}

void MenuFactory::Unregister(const char* typeName)
{
    if (typeName != nullptr)
        Makers().erase(typeName);
}

namespace {

// The interface library's exit, through the application (while its global state is held).
void QuitApplication()
{
    if (AppObj* app = AppObj::Instance())
        app->Quit();
}

const char* SubtitleScreenName() { return SubtitleScreen::NAME; }

void ClearEvents(NewUIScreen* screen)
{
    if (auto* events = dynamic_cast<EventsScreen*>(screen))
        events->Clear();
}

void ShowEvent(NewUIScreen* screen, const char* text)
{
    if (auto* events = dynamic_cast<EventsScreen*>(screen))
        events->ShowEvent(text);
}

}  // namespace

bool SubtitleScreen::ms_visible = true;

void MenuFactory::Install()
{
    g_screenHooks.factory = &MenuFactory::CreateMenu;
    FE_InstallTaskbarProfile();
    g_screenHooks.quietScreenWarnings = &ScriptedFE::isActive;
    g_screenHooks.quitApplication = &QuitApplication;
    g_screenHooks.subtitleScreenName = &SubtitleScreenName;
    g_screenHooks.clearEvents = &ClearEvents;
    g_screenHooks.showEvent = &ShowEvent;
    // The in-game interface switches the subtitles through the screen's own flag.
    MainUI::s_subtitlesVisible = &SubtitleScreen::ms_visible;
}

}  // namespace UI
