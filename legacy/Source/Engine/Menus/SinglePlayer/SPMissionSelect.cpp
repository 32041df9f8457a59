/*
 * Shows one campaign's missions as list rows and starts, loads or resets them. OnLoad takes the
 * texts and colours from the configuration, OnPostLoad finds the named elements and hooks up the
 * buttons, and SetCampaign fills the list. Each row carries its mission number less one, which
 * StartMissionClicked turns back into a level index. Filling, thumbnail and start all read the one
 * campaign current in the runtime, so it must be made current before them: FillTutorialListBox
 * does this, and OnFocus does it again when the screen regains the focus.
 */
#include "Source/Engine/Menus/SinglePlayer/SPMissionSelect.h"
#include "Source/Engine/Menus/SinglePlayer/SPMissionSelectParts.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/CampaignMan.h"
#include "Source/Engine/Menus/SaveLoadDialog.h"
#include "Source/Engine/gameSettings.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

using namespace SPMissionSelectParts;

namespace {

// Writes to a named label inside a row. A null colour leaves the label's own colour as it was, as
// for the mission descriptions.
void SetLabel(InterfaceElement* item, const char* name, const std::wstring& text, const Color_4b* colour)
{
    auto* label = dynamic_cast<NewTextLabel*>(item->FindNamedElement(name));
    // A missing element and one of another type both end here, because dynamic_cast of a null
    // pointer gives null.
    if (label == nullptr)
        return;
    label->SetText(text.c_str(), false);
    if (colour != nullptr)
        label->Text().color = *colour;
}

void ConnectButton(NewUIScreen& screen, const char* name, void (*handler)(InterfaceElement*))
{
    auto* button = dynamic_cast<NewButton*>(screen.FindNamedElement(name));
    if (button == nullptr)
        return;
    std::vector<NewButton::ClickedCallback>& callbacks = button->m_buttonClickedCallbacks;
    // The search keeps a handler from being added twice to one button, so running OnPostLoad again
    // does not make one click call it twice.
    if (std::find(callbacks.begin(), callbacks.end(), handler) == callbacks.end())
        callbacks.push_back(handler);
}

void Show(InterfaceElement* element, bool visible)
{
    if (element != nullptr)
        element->SetVisible(visible);
}

// The campaign current in the runtime and the game rubric the campaign's.
void MakeCurrent(const std::string& name)
{
    CampaignMan::Instance()->SetCampaign(name);
    if (GameSettings* settings = GameSettings::Instance())
        settings->setGameRubric(GameSettings::GR_CAMPAIGN);
}

}  // namespace

void SPMissionSelect::OnFocus(bool gained)
{
    if (!gained)
        return;
    MakeCurrent(m_campaignName);
}

void SPMissionSelect::OnLoad(LuaConfig& config)
{
    config.GetString("thumbnailPath", m_thumbnailFormat);
    m_completeHelp = MissionSelectText(config, "completeMsg", kTextMax);
    m_incompleteHelp = MissionSelectText(config, "incompleteMsg", kTextMax);
    m_completeLabel = MissionSelectText(config, "strComplete", kTextMax);
    m_incompleteLabel = MissionSelectText(config, "strIncomplete", kTextMax);
    // Without the key the colour keeps the 255, 255, 255, 255 given in the class.
    if (config.DoesExist("completeColor"))
        LoadColor(config, "completeColor", m_completeColor);
    if (config.DoesExist("incompleteColor"))
        LoadColor(config, "incompleteColor", m_incompleteColor);
}

void SPMissionSelect::OnPostLoad()
{
    m_lblCampaignName = FindNamedElement("txtLblCampaignName");
    m_lblTitle = FindNamedElement("txtLblTITLE");
    m_lblSubtitle = FindNamedElement("txtLblSUBTITLE");
    m_lblChooseMission = FindNamedElement("txtLblChooseMission");
    m_lblTitleTutorial = FindNamedElement("txtLblTITLETUT");
    m_lblSubtitleTutorial = FindNamedElement("txtLblSUBTITLETUT");
    m_lblChooseTutorial = FindNamedElement("txtLblChooseTut");
    m_list = dynamic_cast<NewListBox*>(FindNamedElement("listTutorials"));
    m_loadButton = FindNamedElement("btnLoadSavedMission");
    m_thumbnailFrame = FindNamedElement("frmgr1mmapbtga");
    // The frame's first picture is held here until SelectMission loads another.
    if (m_thumbnailFrame != nullptr)
        m_thumbnail = m_thumbnailFrame->m_backgroundGraphic;
    ConnectButton(*this, "btnStartMission", &StartMissionClicked);
    ConnectButton(*this, "txtBtnRESET", &ResetClicked);
    ConnectButton(*this, "btnLoadSavedMission", &LoadMissionClicked);
}

void SPMissionSelect::SetCampaign(const char* name, bool reachedOnly)
{
    // The name is stored first because FillTutorialListBox reads the member. A null name becomes
    // empty, which is treated as a campaign, not as the tutorial.
    m_campaignName = name != nullptr ? name : "";
    FillTutorialListBox(reachedOnly);
    const bool tutorial = m_campaignName == "tutorial";
    Show(m_lblTitleTutorial, tutorial);
    Show(m_lblSubtitleTutorial, tutorial);
    Show(m_lblChooseTutorial, tutorial);
    Show(m_lblTitle, !tutorial);
    Show(m_lblSubtitle, !tutorial);
    Show(m_lblChooseMission, !tutorial);
    Show(m_loadButton, !tutorial);
}

// Rebuilds the rows by cloning a model element for each level, then selects the profile's scenario
// mission and shows its thumbnail. The list is emptied before the model is looked for, so without
// a model it stays empty and the current campaign is not changed.
void SPMissionSelect::FillTutorialListBox(bool reachedOnly)
{
    if (m_list == nullptr)
        return;
    m_list->EmptyListBox();
    InterfaceElement* model = FindNamedElement("itemTutorialToClone");
    if (model == nullptr)
        return;
    if (GameSettings* settings = GameSettings::Instance())
        settings->setGameRubric(GameSettings::GR_CAMPAIGN);
    PlayerProfile* profile = MissionSelectProfile();
    const int reached = MissionProgressNumber(profile, m_campaignName, "maxmission", 1);
    const int scenario = MissionProgressNumber(profile, m_campaignName, "scenario", 1);
    // A damaged profile is reported and the list still fills; the selection then matches nothing.
    dbFatalfAuxExpr(scenario > 0, "Corrupted playerCfg.Lua file for the selected profile. Delete the current profile.");
    // This comes before Campaign::Instance() is read, since the display name, the level count and
    // the levels below are the current campaign's.
    CampaignMan::Instance()->SetCampaign(m_campaignName);
    Campaign* campaign = Campaign::Instance();
    if (m_lblCampaignName != nullptr)
        if (auto* label = dynamic_cast<NewTextLabel*>(m_lblCampaignName))
            label->SetText(campaign->getDisplayName().c_str(), false);
    const int count = campaign->getNumLevels();
    for (int n = 1; n <= count; ++n) {
        // With five levels and 3 reached, reachedOnly lists missions 1 to 3.
        if (reachedOnly && n > reached)
            continue;
        std::unique_ptr<Campaign::Level> level = campaign->GetLevel(static_cast<unsigned int>(n));
        if (level == nullptr)
            continue;
        InterfaceElement* copy = model->clone();
        auto* item = dynamic_cast<ListBoxItem*>(copy);
        // A clone that is not a list box item never enters the list, so it is deleted here.
        if (item == nullptr) {
            delete copy;
            continue;
        }
        item->m_allowDoubleClicks = true;
        item->m_mouseDoubleClickedCallbacks.push_back(&OnListBoxItemDoubleClicked);
        // Without a profile every mission counts as incomplete.
        const bool complete = profile != nullptr && profile->GetMissionComplete(m_campaignName.c_str(), static_cast<unsigned int>(n));
        SetLabel(item, "txtLblTutDesc", level->description, nullptr);
        SetLabel(item, "txtLblTutName", MissionNameWithLabel(level->displayName, complete ? m_completeLabel : m_incompleteLabel), complete ? &m_completeColor : &m_incompleteColor);
        item->SetHelpTip((complete ? m_completeHelp : m_incompleteHelp).c_str());
        // Skipped levels can make row and mission numbers differ, so the row keeps its own:
        // mission 3 stores 2.
        item->m_customData3 = n - 1;
        item->SetEnabled(true);
        item->SetVisible(true);
        item->m_buttonClickedCallbacks.push_back(&TutorialSelected);
        m_list->InsertListBoxItem(item, false);
    }
    m_list->SelectItem(scenario - 1);
    // A scenario of 0 or less goes in as 0, because casting -1 to unsigned would give a huge
    // mission number.
    SelectMission(static_cast<unsigned int>(scenario > 0 ? scenario : 0));
}

void SPMissionSelect::SelectMission(unsigned int n)
{
    std::unique_ptr<Campaign::Level> level = Campaign::Instance()->GetLevel(n);
    if (level == nullptr)
        return;
    // The ".level" ending goes; a shorter name is never cut past its start.
    std::string file = level->level;
    // "mission3.level" goes from 14 characters to 8, leaving "mission3". A name of six characters
    // or fewer becomes empty; the test keeps the unsigned subtraction from wrapping.
    file.resize(file.size() > 6 ? file.size() - 6 : 0);
    const std::string path = FillThumbnailPath(m_thumbnailFormat, m_campaignName, file);
    auto thumbnail = std::make_shared<Graphic>(nullptr, "thumbnail");
    // The tests run left to right, so TryLoad is not called with an empty path. On failure the
    // frame keeps its earlier picture and m_thumbnailShown its earlier path.
    if (m_thumbnailFrame == nullptr || path.empty() || !thumbnail->TryLoad(path.c_str())) {
        dbTracefAux("thumbnail %s does not exist for this tutorial", path.c_str());
        return;
    }
    m_thumbnail = thumbnail;
    m_thumbnailFrame->m_backgroundGraphic = m_thumbnail;
    m_thumbnailShown = path;
}

void SPMissionSelect::StartMissionClicked(InterfaceElement* element)
{
    // ms_screen serves when there is no element or its screen is of another type.
    auto* screen = element != nullptr ? dynamic_cast<SPMissionSelect*>(element->GetScreen()) : nullptr;
    if (screen == nullptr)
        screen = ms_screen;
    if (screen == nullptr || screen->m_list == nullptr)
        return;
    const int selected = screen->m_list->GetSelectedIndex();
    // A negative index means no selected row; the item is then null and level 1 is started. A row
    // that stores 2 starts level 3.
    ListBoxItem* item = selected >= 0 ? screen->m_list->GetListBoxItem(selected) : nullptr;
    Campaign* campaign = Campaign::Instance();
    campaign->setLevelIndex(item != nullptr ? item->m_customData3 + 1 : 1);
    campaign->ResumeCampaign();
}

void SPMissionSelect::LoadMissionClicked(InterfaceElement*)
{
    SPMissionSelect* screen = ms_screen;
    // With no screen the dialog gets a null campaign name.
    SaveLoadDialog::Show(SLD_LoadCampaign, ST_Add, screen != nullptr ? screen->m_campaignName.c_str() : nullptr);
}

void SPMissionSelect::ResetClicked_Yes(InterfaceElement*)
{
    SPMissionSelect* screen = ms_screen;
    if (screen == nullptr)
        return;
    // The campaign reset is the one current in the runtime, not the name stored in the screen.
    const std::string name = Campaign::Instance()->GetCampaignName();
    if (PlayerProfile* profile = MissionSelectProfile()) {
        profile->SetMaxMission(name.c_str(), 1);
        const int count = Campaign::Instance()->getNumLevels();
        for (int n = 1; n <= count; ++n)
            profile->SetMissionComplete(name.c_str(), static_cast<unsigned int>(n), false, 0);
        if (PlayerProfileMan* profiles = PlayerProfileMan::Instance())
            profiles->ProfileSave();
    }
    // Refilled after the profile is changed, because the filling reads the progress from it. The
    // tutorial lists all its missions, a campaign only those reached.
    screen->FillTutorialListBox(name != "tutorial");
    // The refill selects the row of the profile's scenario number; this moves the selection to the
    // first row.
    if (screen->m_list != nullptr)
        screen->m_list->SelectItem(0);
}

}  // namespace UI
