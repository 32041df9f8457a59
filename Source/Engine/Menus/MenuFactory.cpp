#include "Source/Engine/Menus/MenuFactory.h"

#include <algorithm>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/BuildQueueMenu.h"
#include "Source/Engine/FinalBuildMenu.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/ResearchInfoPopup.h"
#include "Source/Engine/NewLaunchMenu.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/FrontEnd/FETaskbarProfile.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/FrontEnd/ScriptedFE.h"
#include "Source/Engine/Menus/EventsScreen.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/ChatScreen.h"
#include "Source/Engine/DiplomacyScreen.h"
#include "Source/Engine/RightClickMenu.h"
#include "Source/Engine/SMFiltersMenu.h"
#include "Source/Engine/UnitCapInfoPopup.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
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
        {"DiplomacyScreen", [](const char* name) -> NewUIScreen* { return new DiplomacyScreen(name); }},
        {"ChatScreen", [](const char* name) -> NewUIScreen* { return new ChatScreen(name); }},
        {"SubtitleScreen", [](const char* name) -> NewUIScreen* { return new SubtitleScreen(name); }},
        {"SpeechRecall", [](const char* name) -> NewUIScreen* { return new SpeechRecall(name); }},
        {"ErrorMessage", [](const char* name) -> NewUIScreen* { return new ErrorMessage(name); }},
        {"WaitMessage", [](const char* name) -> NewUIScreen* { return new WaitMessage(name); }},
        {"TransientScreen", [](const char* name) -> NewUIScreen* { return new TransientScreen(name); }},
        {"BetaPopupScreen", [](const char* name) -> NewUIScreen* { return new TransientScreen(name); }},
        {"BuildQueueMenu", [](const char* name) -> NewUIScreen* { return new BuildQueueMenu(name); }},
        {"BuildInfo", [](const char* name) -> NewUIScreen* { return new BuildInfoPopup(name); }},
        {"ResearchInfo", [](const char* name) -> NewUIScreen* { return new ResearchInfoPopup(name); }},
        {"NewLaunchMenu", [](const char* name) -> NewUIScreen* { return new NewLaunchMenu(name); }},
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

// The dialogue history's line when that screen exists.
void RecallSpeech(const wchar_t* text, Texture* icon)
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (screens == nullptr || !screens->IsCreated())
        return;
    if (auto* recall = dynamic_cast<SpeechRecall*>(screens->FindScreen(SpeechRecall::NAME, false)))
        recall->AddString(text, icon);
}

}  // namespace

SubtitleScreen::~SubtitleScreen()
{
    if (m_shutdown)
        m_shutdown();
}

void SubtitleScreen::SetText(const char* name, const wchar_t* text, const vector4& colour, float scroll)
{
    Line& line = m_lines[name != nullptr ? name : ""];
    line.text = text != nullptr ? text : L"";
    line.colour = colour;
    line.scroll = scroll;
    line.visible = true;
    if (auto* label = dynamic_cast<NewTextLabel*>(FindNamedElement(name))) {
        label->SetText(line.text.c_str(), false);
        const auto byte = [](float c) { return static_cast<uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); };
        label->m_enabledColor = Color_4b{byte(colour.x), byte(colour.y), byte(colour.z), byte(colour.w)};
        label->SetVisible(true);
    }
}

void SubtitleScreen::SetIcon(const char* name, Texture* texture)
{
    Icon& icon = m_icons[name != nullptr ? name : ""];
    icon.texture = texture;
    icon.visible = true;
    if (InterfaceElement* element = FindNamedElement(name))
        element->SetVisible(true);
}

void SubtitleScreen::HideText(const char* name)
{
    const auto found = m_lines.find(name != nullptr ? name : "");
    if (found != m_lines.end())
        found->second.visible = false;
    if (InterfaceElement* element = FindNamedElement(name))
        element->SetVisible(false);
}

void SubtitleScreen::HideIcon(const char* name)
{
    const auto found = m_icons.find(name != nullptr ? name : "");
    if (found != m_icons.end())
        found->second.visible = false;
    if (InterfaceElement* element = FindNamedElement(name))
        element->SetVisible(false);
}

bool SubtitleScreen::IsTextVisible(const char* name) const
{
    const Line* line = GetLine(name);
    return line != nullptr && line->visible;
}

bool SubtitleScreen::IsIconVisible(const char* name) const
{
    const Icon* icon = GetIcon(name);
    return icon != nullptr && icon->visible;
}

bool SubtitleScreen::IsEmpty() const
{
    for (const auto& [name, line] : m_lines)
        if (line.visible)
            return false;
    for (const auto& [name, icon] : m_icons)
        if (icon.visible)
            return false;
    return true;
}

const SubtitleScreen::Line* SubtitleScreen::GetLine(const char* name) const
{
    const auto found = m_lines.find(name != nullptr ? name : "");
    return found != m_lines.end() ? &found->second : nullptr;
}

const SubtitleScreen::Icon* SubtitleScreen::GetIcon(const char* name) const
{
    const auto found = m_icons.find(name != nullptr ? name : "");
    return found != m_icons.end() ? &found->second : nullptr;
}

void SpeechRecall::AddString(const wchar_t* text, Texture*) { m_lines.emplace_back(text != nullptr ? text : L""); }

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
    MainUI::s_subtitlesVisible = &SubtitleScreen::s_subtitlesVisible;
    Subtitle::s_speechRecall = &RecallSpeech;
    // The build menu's refit question.
    FinalBuildMenu::s_showYesNoDialog = &MenuSupport::ShowYesNoDialog;
}

}  // namespace UI
