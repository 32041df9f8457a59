/*
 * Once the main menu screen is loaded, OnPostLoad hooks up its buttons, restarts the game settings
 * with the default rules and fills the list of multiplayer levels. The click handlers are plain
 * functions without a menu object: they look up the screen they need by name and switch to it, or
 * do nothing when it is not there. The chosen level's id is kept in the static ms_selectedLevel,
 * set once after filling and again at each selection in the list.
 */
#include "Source/Engine/FrontEnd/NewMainMenu.h"

#include <algorithm>
#include <cwctype>
#include <vector>
#include <string>

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/CampaignMan.h"
#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Engine/FrontEnd/NewMainMenuVersion.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/SinglePlayer/SPMissionSelect.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Platform/CmdLine.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace UI {

namespace {

// A null element or one that is no NewButton is passed over, so a screen lacking a button still
// loads. The search keeps a handler from being added twice, which would run it twice per click.
void Connect(InterfaceElement* element, void (*handler)(InterfaceElement*))
{
    auto* button = dynamic_cast<NewButton*>(element);
    if (button == nullptr)
        return;
    std::vector<NewButton::ClickedCallback>& callbacks = button->m_buttonClickedCallbacks;
    if (std::find(callbacks.begin(), callbacks.end(), handler) == callbacks.end())
        callbacks.push_back(handler);
}

// Characters are compared one by one through towlower, so the result depends on the C locale, and
// texts of different length never match.
bool SameWithoutCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    return true;
}

// Among the children of the tutorial button's parent, the first text button showing the text of
// "$2605" goes (when that text exists).
void RemoveLocalisedButton(InterfaceElement* tutorial)
{
    // The conversion is told 255 characters for a zeroed buffer of 256, leaving the last one as a
    // terminator.
    wchar_t text[256] = {};
    if (tutorial == nullptr || tutorial->GetParent() == nullptr || !Localizer::ConvertLocIDToLocalized("$2605", text, 255))
        return;
    InterfaceElement* parent = tutorial->GetParent();
    for (InterfaceElement* child : parent->GetChildren()) {
        auto* button = dynamic_cast<TextButton*>(child);
        if (button != nullptr && SameWithoutCase(button->Text().GetText(), text)) {
            // RemoveChildR hands back the detached button, which is deleted here. The loop must
            // end at once, as the child list it walks has just changed.
            delete parent->RemoveChildR(button);
            return;
        }
    }
}

PlayerProfile* CurrentProfile()
{
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    return profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
}

SPMissionSelect* MissionSelect()
{
    // Null covers three cases alike: no screen manager, no screen of that name, or a screen of
    // another type.
    NewUIScreenManager* screens = NewUIScreenManager::i();
    return screens != nullptr ? dynamic_cast<SPMissionSelect*>(screens->FindScreen(SPMissionSelect::NAME, false)) : nullptr;
}

// The level id the item at list position `index` holds; 0 without one.
int32_t LevelIdAt(const NewListBox* list, int index)
{
    if (list == nullptr)
        return 0;
    // Items are matched by their own m_index, not by their place in the container. The answer 0
    // also stands for "nothing selected", since an index no item carries finds nothing.
    for (const ListBoxItem* item : list->Items())
        if (item != nullptr && item->m_index == index)
            return static_cast<int32_t>(item->m_customData);
    return 0;
}

}  // namespace

int32_t NewMainMenu::ms_selectedLevel = 0;

void NewMainMenu::OnPostLoad()
{
    m_levelList = dynamic_cast<NewDropDownListBox*>(FindNamedElement("listLevels"));
    InterfaceElement* campaign = FindNamedElement("btnCampaign");
    InterfaceElement* tutorial = FindNamedElement("btnTutorial");
    InterfaceElement* versusCpu = FindNamedElement("btnPlayerVsCPU");
    RemoveLocalisedButton(tutorial);
    Connect(campaign, &CampaignClicked);
    Connect(tutorial, &TutorialClicked);
    Connect(versusCpu, &PlayerVsCPUClicked);
    // The restart comes before the level and the player are set further down, so that both land in
    // the restarted settings.
    if (GameRulesLibrary* rules = GameRulesLibrary::Instance()) {
        MD5Hash defaults;
        rules->GetDefaultRules(defaults);
        GameSettings::Restart(defaults);
    }
    if (m_levelList != nullptr) {
        // The signal is hooked up before the list is filled, and only if it is not connected
        // already, so loading again adds no second call.
        if (NewListBox* entries = m_levelList->ListBox())
            if (!entries->m_itemSelectedSignal.Contains(&LevelSelected))
                entries->m_itemSelectedSignal.Connect(&LevelSelected);
        SetDefaultLevel();
        if (GameSettings* settings = GameSettings::Instance())
            settings->addPlayer(0, 0, GameSettings::PST_Human, L"NoName");
        FillLevelListBox();
    }
    // The numbers 2 and 1 match the version a LAN host announces in EnumInfo.
    if (auto* version = dynamic_cast<NewTextLabel*>(FindNamedElement("lblVersion"))) {
        // The file's text is the format of the version's two numbers, filled without printf.
        version->SetText(FillNumbers(version->Text().GetText(), {2, 1}).c_str(), false);
    }
}

void NewMainMenu::SetDefaultLevel()
{
    GameSettings* settings = GameSettings::Instance();
    LevelManager* levels = LevelManager::instance();
    if (settings == nullptr)
        return;
    // The rubric is set even when no multiplayer level is found; only the level then stays as it
    // was.
    settings->setGameRubric(GameSettings::GR_SKIRMISH);
    LevelManager::NameList names;
    if (levels == nullptr || !levels->GetMultiplayerLevels(names))
        return;
    if (const LevelDesc* first = levels->GetLevel(names.front().second))
        settings->setLevel(first->hash, first->maxPlayers > 0 ? static_cast<unsigned int>(first->maxPlayers) : 0u);
}

void NewMainMenu::FillLevelListBox()
{
    if (m_levelList == nullptr)
        return;
    LevelManager::NameList names;
    if (LevelManager* levels = LevelManager::instance())
        levels->GetMultiplayerLevels(names);
    auto* model = dynamic_cast<TextListBoxItem*>(FindNamedElement("m_levelListBoxItem"));
    for (const auto& level : names) {
        const std::wstring text = Localizer::String2LocString(level.first);
        // With a model item in the screen, each entry is a clone that takes over its look;
        // otherwise a plain item is built. The name, text and both flags are set afterwards
        // because a clone starts with the model's.
        TextListBoxItem* item = model != nullptr ? static_cast<TextListBoxItem*>(model->clone())
                                                 : new TextListBoxItem(level.first.c_str(), text.c_str());
        item->SetName(level.first.c_str());
        item->SetText(text.c_str(), false);
        item->SetEnabled(true);
        item->SetVisible(true);
        // Going through uint32_t keeps a negative id from being sign-extended: -1 is stored as
        // 0x00000000FFFFFFFF, and LevelIdAt's cast back to 32 bits gives -1 again.
        item->m_customData = static_cast<uint64_t>(static_cast<uint32_t>(level.second));
        m_levelList->InsertListBoxItem(item, true);
    }
    MenuSupport::SelectLastLevelFromProfile(m_levelList, true);
    NewListBox* entries = m_levelList->ListBox();
    // Read straight from the list after the profile's last level is selected, so the id is right
    // whether or not that selection raised the signal.
    ms_selectedLevel = entries != nullptr ? LevelIdAt(entries, entries->GetSelectedIndex()) : 0;
}

void NewMainMenu::LevelSelected(InterfaceElement* list, int index)
{
    // If the sender is not a NewListBox the cast gives null, and LevelIdAt then resets the
    // selection to 0.
    ms_selectedLevel = LevelIdAt(dynamic_cast<NewListBox*>(list), index);
}

void NewMainMenu::CampaignClicked(InterfaceElement*)
{
    SPMissionSelect* select = MissionSelect();
    if (select == nullptr)
        return;
    std::string name;
    // A "campaign" value on the command line chooses another campaign; a missing or empty one
    // falls back to the default name.
    if (!CmdLine::Get("campaign", name) || name.empty())
        name = "evorant";
    PlayerProfile* profile = CurrentProfile();
    // A campaign the profile has already started opens the mission selection. Otherwise, or
    // without a profile, the campaign is made current and resumed directly, and SetCampaign has to
    // come first so that ResumeCampaign acts on the right one.
    if (profile != nullptr && profile->CampaignStarted(name.c_str())) {
        select->SetCampaign(name.c_str(), true);
        // The manager needs no null check here: MissionSelect found the screen through it.
        NewUIScreenManager::i()->ActivateScreen(select, ST_Replace);
        return;
    }
    CampaignMan::Instance()->SetCampaign(name);
    Campaign::Instance()->ResumeCampaign();
}

void NewMainMenu::TutorialClicked(InterfaceElement*)
{
    SPMissionSelect* select = MissionSelect();
    if (select == nullptr)
        return;
    // Unlike the campaign button, this opens the mission selection without asking the profile
    // whether anything was started.
    select->SetCampaign("tutorial", false);
    NewUIScreenManager::i()->ActivateScreen(select, ST_Replace);
}

void NewMainMenu::PlayerVsCPUClicked(InterfaceElement*)
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    auto* setup = screens != nullptr ? dynamic_cast<GameSetup*>(screens->FindScreen(GameSetup::NAME, false)) : nullptr;
    if (setup == nullptr)
        return;
    // The setup screen is prepared for a skirmish before it is activated, so it does not come up
    // with the state of an earlier use.
    setup->InitializeSkirmish();
    screens->ActivateScreen(setup, ST_Replace);
}

}  // namespace UI
