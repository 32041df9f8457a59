/*
 * Runs the main menu: loading connects its buttons to handlers and hides those whose kind of
 * campaign the catalogue lacks, and each click leads to another screen or straight into a
 * campaign. The handlers are plain function pointers without a menu object, so they reach the
 * screens, profiles and campaigns through the global managers. The campaign, tutorial and extra
 * clicks first ask MissionSelectFor for a screen, and a null answer ends the click. That check
 * must precede FirstCampaignOf, which relies on it. A target screen is prepared before it is
 * activated in place of the menu.
 */
#include "Source/Engine/FrontEnd/NewMainMenu.h"
#include "Source/Engine/FrontEnd/NewMainMenuVersion.h"

#include <algorithm>
#include <cwchar>
#include <initializer_list>
#include <string>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/CampaignMan.h"
#include "Source/Engine/Menus/SinglePlayer/SPMissionSelect.h"
#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/StandIn.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"

namespace UI {

namespace {

// The campaign catalogue's content types behind the three buttons.
enum : int { kContentCampaign = 0, kContentTutorial = 1, kContentExtra = 2 };

// Null both when no element has the name and when the element is not a NewButton, so callers need
// a single test and a screen may leave a button out.
NewButton* FindButton(NewUIScreen& screen, const char* name)
{
    return dynamic_cast<NewButton*>(screen.FindNamedElement(name));
}

void Connect(NewUIScreen& screen, const char* name, void (*handler)(InterfaceElement*))
{
    // The Contains test keeps a handler connected once. If OnPostLoad ran again on the same
    // screen, a second connection would run the handler twice for one click.
    if (NewButton* button = FindButton(screen, name))
        if (!button->m_clickSignal.Contains(handler))
            button->m_clickSignal.Connect(handler);
}

bool HasContent(int type)
{
    CampaignMan* campaigns = CampaignMan::Instance();
    // A negative index means that no campaign of the type exists; index 0 is a valid first entry.
    return campaigns != nullptr && campaigns->GetTypedIndex(type) >= 0;
}

// The catalogue's first campaign of the content type (one exists when MissionSelectFor gave a screen).
const CampaignEntry* FirstCampaignOf(int type)
{
    CampaignMan* campaigns = CampaignMan::Instance();
    // Neither the manager nor the index is tested here. An index of -1 would become a huge
    // unsigned number, so HasContent must have been true for the type.
    return campaigns->GetCampaignEntry(static_cast<unsigned long>(campaigns->GetTypedIndex(type)));
}

// The mission select screen, when it is loaded and the catalogue holds content of the type.
NewUIScreen* MissionSelectFor(int type)
{
    NewUIScreen* select = NewUIScreenManager::i()->FindScreen("MissionSelect", false);
    return select != nullptr && HasContent(type) ? select : nullptr;
}

}  // namespace

// stand-in: none
void NewMainMenu::EnableMultiplayerButton(bool enable)
{
    // Recorded before the early returns, so the request is noted even when no menu is there to
    // change.
    StandIn::record("UI::NewMainMenu::EnableMultiplayerButton", enable ? 1u : 0u);
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (screens == nullptr || !screens->IsCreated())
        return;
    // Reaches only a menu found now; one loaded later takes its state from
    // gEnabledMultiplayerButton in OnPostLoad.
    if (NewUIScreen* menu = screens->FindScreen("NewMainMenu", false))
        if (NewButton* button = FindButton(*menu, "btnMultiplayer"))
            button->SetEnabled(enable);
}

void NewMainMenu::OnPostLoad()
{
    // This only ever disables: with the flag set, the button keeps the state it was loaded with.
    if (!gEnabledMultiplayerButton)
        if (NewButton* button = FindButton(*this, "btnMultiplayer"))
            button->SetEnabled(false);
    const struct {
        const char* name;
        int type;
        void (*handler)(InterfaceElement*);
    } typed[] = {
        {"btnCampaign", kContentCampaign, &OnCampaignClicked},
        {"btnTutorial", kContentTutorial, &OnTutorialClicked},
        {"btnExtra", kContentExtra, &OnExtraClicked},
    };
    for (const auto& t : typed) {
        Connect(*this, t.name, t.handler);
        // Visibility is decided here, once per load, so a later change of the catalogue does not
        // show until this runs again. The handler is connected even to a hidden button.
        if (InterfaceElement* button = FindNamedElement(t.name))
            button->SetVisible(HasContent(t.type));
    }
    Connect(*this, "btnPlayerVsCPU", &OnPlayerVsCPUClicked);
    // The label's own text serves as the format, and its two number places receive 2 and then 1.
    if (auto* version = dynamic_cast<NewTextLabel*>(FindNamedElement("lblVersion"))) {
        // The file's text is the format of the version's two numbers.
        version->SetText(FillNumbers(version->Text().GetText(), {2, 1}).c_str(), false);
    }
    if (InterfaceElement* build = FindNamedElement("lblBuildNumber"))
        build->SetVisible(false);
}

void NewMainMenu::OnUINavCancel()
{
    std::wstring question;
    // Without the string table or its "ExitMsg" text no dialog opens, and cancel does nothing.
    if (StringTable::i() == nullptr || !StringTable::i()->GetString("ExitMsg", question))
        return;
    MenuSupport::ShowYesNoDialog(question.c_str(), &OnExitYes, &OnExitNo);
}

void NewMainMenu::OnExitYes(InterfaceElement*)
{
    if (AppObj* app = AppObj::Instance())
        app->Quit();
}

// The dialog is given a handler for each answer; declining needs no work, as the menu was never
// left.
void NewMainMenu::OnExitNo(InterfaceElement*) {}

void NewMainMenu::OnCampaignClicked(InterfaceElement*)
{
    // The screen also gates the direct start further down: when it is not loaded, even a fresh
    // profile's click does nothing.
    NewUIScreen* select = MissionSelectFor(kContentCampaign);
    if (select == nullptr)
        return;
    CampaignMan* campaigns = CampaignMan::Instance();
    const CampaignEntry* entry = FirstCampaignOf(kContentCampaign);
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    // Having no profile manager or no current profile counts as not having played, so the campaign
    // starts at once.
    PlayerProfile* profile = profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
    // A profile that has played the campaign chooses its mission; a fresh one starts it at once.
    if (profile != nullptr && profile->CampaignStarted(entry->name.c_str())) {
        if (auto* missions = dynamic_cast<SPMissionSelect*>(select))
            missions->SetCampaign(entry->name.c_str(), true);
        NewUIScreenManager::i()->ActivateScreen(select, ST_Replace);
        return;
    }
    // The choice must be made first, because ResumeCampaign is not told which campaign to run.
    campaigns->SetCampaign(entry->name);
    Campaign::Instance()->ResumeCampaign();
}

void NewMainMenu::OnTutorialClicked(InterfaceElement*)
{
    NewUIScreen* select = MissionSelectFor(kContentTutorial);
    if (select == nullptr)
        return;
    const CampaignEntry* entry = FirstCampaignOf(kContentTutorial);
    // The campaign is set before activation, so the screen opens with it. A screen of another
    // class is still activated, just without a campaign set.
    if (auto* missions = dynamic_cast<SPMissionSelect*>(select); missions != nullptr && entry != nullptr)
        missions->SetCampaign(entry->name.c_str(), false);
    NewUIScreenManager::i()->ActivateScreen(select, ST_Replace);
}

void NewMainMenu::OnExtraClicked(InterfaceElement*)
{
    NewUIScreen* select = MissionSelectFor(kContentExtra);
    if (select == nullptr)
        return;
    // No first entry is looked up here, unlike for the other two buttons; the content type only
    // decides whether the screen opens.
    if (auto* missions = dynamic_cast<SPMissionSelect*>(select))
        missions->SetCampaign("", false);
    NewUIScreenManager::i()->ActivateScreen(select, ST_Replace);
}

void NewMainMenu::OnPlayerVsCPUClicked(InterfaceElement*)
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    // The cast gives null for a missing screen as well as for one of another class, and the menu
    // then stays.
    auto* setup = dynamic_cast<GameSetup*>(screens->FindScreen("GameSetup", true));
    if (setup == nullptr)
        return;
    setup->InitializeSkirmish();
    screens->ActivateScreen(setup, ST_Replace);
}

}  // namespace UI
