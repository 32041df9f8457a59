/*
 * Lists either the missions of one campaign or, when m_campaignName is empty, the extra content of
 * the campaign catalogue, and starts, loads or resets what is selected. SetCampaign picks the mode
 * and fills the list; the fill ends in SelectMission, which updates the buttons and thumbnail.
 * Rows carry a zero-based number in m_customData3, while GetSelectedMissionIndex and SelectMission
 * use that number plus one. The click handlers are static and reach the screen through ms_screen.
 * The campaign chosen in CampaignMan is shared state, so it is set before Campaign::Instance() is
 * used.
 */
#include "Source/Engine/Menus/SinglePlayer/SPMissionSelect.h"
#include "Source/Engine/Menus/SinglePlayer/SPMissionSelectParts.h"

#include <cwchar>

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/CampaignMan.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/SaveLoadDialog.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

using namespace SPMissionSelectParts;

namespace {

// Values of CampaignEntry::contentType that this screen tells apart. The first hides the load
// button, the other two appear in the extras list, and the last is listed with its row disabled
// and its reset button hidden.
constexpr int kContentTutorial = 1;
constexpr int kContentExtra = 2;
constexpr int kContentListedOnly = 3;

void SetMissionItemText(InterfaceElement* item, const char* name, const std::wstring& text)
{
    if (InterfaceElement* label = item->FindNamedElement(name))
        MenuSupport::SetElementText(label, text.c_str());
}

// The Contains check keeps a handler from being connected twice when the screen is loaded again;
// otherwise one click would run it twice. A missing button, or an element of another type, is
// skipped.
void ConnectMissionButton(NewUIScreen& screen, const char* name, void (*handler)(InterfaceElement*))
{
    auto* button = dynamic_cast<NewButton*>(screen.FindNamedElement(name));
    if (button != nullptr && !button->m_clickSignal.Contains(handler))
        button->m_clickSignal.Connect(handler);
}

// Null for a missing catalogue or a negative index. The sign is checked before the cast, because
// -1 cast to unsigned long would become a huge index.
const CampaignEntry* CatalogueEntryAt(int index)
{
    CampaignMan* campaigns = CampaignMan::Instance();
    if (campaigns == nullptr || index < 0)
        return nullptr;
    return campaigns->GetCampaignEntry(static_cast<unsigned long>(index));
}

// A negative index from the name lookup ends as null through CatalogueEntryAt, so callers need
// only one null check.
const CampaignEntry* CatalogueEntryNamed(const std::string& name)
{
    CampaignMan* campaigns = CampaignMan::Instance();
    return campaigns != nullptr ? CatalogueEntryAt(campaigns->GetCampaignIndex(name.c_str())) : nullptr;
}

void ChooseCatalogueCampaign(const std::string& name)
{
    if (CampaignMan* campaigns = CampaignMan::Instance())
        campaigns->SetCampaign(name);
}

void FocusMissionList(SPMissionSelect* screen)
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (screens != nullptr && screen->List() != nullptr)
        screens->SetFocusElement(screen->List());
}

}  // namespace

void SPMissionSelect::OnFocus(bool gained) { NewUIScreen::OnFocus(gained); }

// Reads the texts, path formats and colours that later fills and selections use. A colour missing
// from the config keeps the value the member already has.
void SPMissionSelect::OnLoad(LuaConfig& config)
{
    m_incompleteHelp = MissionSelectText(config, "incompleteMsg", kTextMax);
    m_completeHelp = MissionSelectText(config, "completeMsg", kTextMax);
    m_incompleteLabel = MissionSelectText(config, "strIncomplete", kTextMax);
    m_completeLabel = MissionSelectText(config, "strComplete", kTextMax);
    m_extrasTitle = MissionSelectText(config, "Extra_Choose_Text", kTextMax);
    config.GetString("thumbnailPath", m_thumbnailFormat);
    config.GetString("thumbnailPathdds", m_thumbnailFormatDds);
    if (config.DoesExist("completeColor"))
        LoadColor(config, "completeColor", m_completeColor);
    if (config.DoesExist("incompleteColor"))
        LoadColor(config, "incompleteColor", m_incompleteColor);
}

void SPMissionSelect::OnPostLoad()
{
    m_title = FindNamedElement("txtLblChooseLevel");
    m_list = dynamic_cast<NewListBox*>(FindNamedElement("listTutorials"));
    m_loadButton = FindNamedElement("btnLoadSavedMission");
    m_resetButton = FindNamedElement("txtBtnRESET");
    m_thumbnailFrame = FindNamedElement("frmgr1mmapbtga");
    // Starts with the graphic the frame was loaded with; ShowThumbnail replaces both pointers
    // together later.
    if (m_thumbnailFrame != nullptr)
        m_thumbnail = m_thumbnailFrame->m_backgroundGraphic;
    // The template row itself stays hidden. Its clones are made visible one by one in
    // FillTutorialListBox.
    if (InterfaceElement* item = FindNamedElement("itemTutorialToClone"))
        item->SetVisible(false);
    ConnectMissionButton(*this, "btnStartMission", &StartMissionClicked);
    ConnectMissionButton(*this, "m_btnBack", &BackClicked);
    ConnectMissionButton(*this, "btnLoadSavedMission", &LoadMissionClicked);
    ConnectMissionButton(*this, "txtBtnRESET", &ResetClicked);
}

// An empty or null name shows the extras list. The name must be stored before the fill, since the
// fill and SelectMission read m_campaignName to tell the modes apart. A name unknown to the
// catalogue leaves the title and load button as they were.
void SPMissionSelect::SetCampaign(const char* name, bool ordered)
{
    m_campaignName = name != nullptr ? name : "";
    FillTutorialListBox(ordered);
    if (!m_campaignName.empty()) {
        const CampaignEntry* entry = CatalogueEntryNamed(m_campaignName);
        if (entry == nullptr)
            return;
        ChooseCatalogueCampaign(m_campaignName);
        if (m_title != nullptr)
            MenuSupport::SetElementText(m_title, entry->chooseText.c_str());
        if (m_loadButton != nullptr)
            m_loadButton->SetVisible(entry->contentType != kContentTutorial);
        return;
    }
    // The fill has just chosen the first extra through SelectMission; the empty name replaces that
    // choice. StartMissionClicked therefore chooses the entry again before it starts anything.
    ChooseCatalogueCampaign("");
    if (m_title != nullptr)
        MenuSupport::SetElementText(m_title, m_extrasTitle.c_str());
    if (m_loadButton != nullptr) {
        m_loadButton->SetVisible(true);
        m_loadButton->SetEnabled(false);
    }
}

// Rebuilds the rows and selects one. With ordered set, campaign levels above the profile's
// "maxmission" are left out; the extras list ignores the flag.
void SPMissionSelect::FillTutorialListBox(bool ordered)
{
    if (m_list == nullptr)
        return;
    // Emptied before any early return below, so a failed fill shows no rows from the previous
    // campaign.
    m_list->EmptyListBox();
    InterfaceElement* item = FindNamedElement("itemTutorialToClone");
    if (item == nullptr)
        return;
    PlayerProfile* profile = MissionSelectProfile();
    // Clones the template into one row. The number is what identifies the row later: the level
    // number minus one for a campaign, the catalogue index for the extras.
    const auto add = [&](const std::wstring& name, const std::wstring& description, const std::wstring& help,
                         int number, bool enabled) {
        auto* copy = dynamic_cast<ListBoxItem*>(item->clone());
        if (copy == nullptr)
            return;
        SetMissionItemText(copy, "txtLblTutDesc", description);
        SetMissionItemText(copy, "txtLblTutName", name);
        copy->SetHelpTip(help.c_str());
        copy->m_customData3 = number;
        copy->SetEnabled(enabled);
        copy->PlainSignalOf(PS_NavAccept).Connect(&OnListBoxItemAccept);
        copy->m_clickSignal.Connect(&TutorialSelected);
        copy->MouseSignalOf(MS_DoubleClicked).Connect(&OnListBoxItemDoubleClicked);
        copy->SetVisible(true);
        m_list->InsertListBoxItem(copy, false);
    };
    int selection = -1;
    if (!m_campaignName.empty()) {
        // Both values fall back to 1, so a profile without progress starts at the first level.
        const int maxMission = MissionProgressNumber(profile, m_campaignName, "maxmission", 1);
        const int scenario = MissionProgressNumber(profile, m_campaignName, "scenario", 1);
        if (scenario <= 0) {
            // A damaged profile ends the listing, never the program: the list stays empty.
            dbFatalfAux("Corrupted playerCfg.Lua file for the selected profile. Delete the current profile.");
            return;
        }
        // A name the catalogue does not know lists nothing (and opens nothing).
        if (CatalogueEntryNamed(m_campaignName) == nullptr)
            return;
        // The level calls below take no campaign name, so the choice has to come first.
        ChooseCatalogueCampaign(m_campaignName);
        Campaign* campaign = Campaign::Instance();
        if (!campaign->IsOpen())
            return;
        const int count = campaign->getNumLevels();
        for (int d = 1; d <= count; ++d) {
            // With maxMission 3 and five levels, an ordered list shows levels 1 to 3 and skips 4
            // and 5.
            if (ordered && d > maxMission)
                continue;
            std::unique_ptr<Campaign::Level> level = campaign->GetLevel(static_cast<unsigned int>(d));
            // Without a profile every level counts as incomplete.
            const bool complete =
                profile != nullptr && profile->GetMissionComplete(m_campaignName.c_str(), static_cast<unsigned int>(d));
            add(MissionNameWithLabel(level->displayName, complete ? m_completeLabel : m_incompleteLabel), level->description,
                complete ? m_completeHelp : m_incompleteHelp, d - 1, true);
        }
        // A level number counted from 1, turned into a row by subtracting one at the end.
        selection = scenario;
    } else {
        CampaignMan* campaigns = CampaignMan::Instance();
        const unsigned long count = campaigns != nullptr ? campaigns->GetNumCampaigns() : 0;
        for (unsigned long i = 0; i < count; ++i) {
            const CampaignEntry* entry = campaigns->GetCampaignEntry(i);
            if (entry == nullptr || (entry->contentType != kContentExtra && entry->contentType != kContentListedOnly))
                continue;
            // The list shows the first entry selected; the mission shown is its catalogue entry.
            if (selection < 0)
                selection = static_cast<int>(i) + 1;
            // Only an entry with exactly one mission has a single completion state to show. Others
            // get the plain name, which also serves as their help tip.
            if (entry->missions.size() == 1) {
                const bool complete = profile != nullptr && profile->GetMissionComplete(entry->name.c_str(), 1);
                add(MissionNameWithLabel(entry->thumbName, complete ? m_completeLabel : m_incompleteLabel), entry->thumbDesc,
                    complete ? m_completeHelp : m_incompleteHelp, static_cast<int>(i),
                    entry->contentType != kContentListedOnly);
            } else {
                add(entry->thumbName, entry->thumbDesc, entry->thumbName, static_cast<int>(i),
                    entry->contentType != kContentListedOnly);
            }
        }
    }
    // In a campaign, scenario 3 selects row 2 and shows level 3. In the extras, if the first
    // listed entry has catalogue index 4, selection is 5: row 0 is selected, and SelectMission(5)
    // looks up index 4. With no extras, selection stays -1, no row is selected and SelectMission
    // finds no entry.
    m_list->SelectItem(m_campaignName.empty() ? (selection > 0 ? 0 : -1) : selection - 1);
    SelectMission(static_cast<unsigned int>(selection));
}

bool SPMissionSelect::ShowThumbnail(const std::string& path)
{
    // The frame's graphic becomes the screen's once a thumbnail loads; until then (and after a
    // thumbnail that does not load) the frame keeps what it showed.
    if (m_thumbnailFrame == nullptr || path.empty())
        return false;
    // Loading goes into a new Graphic, so a failure cannot disturb the one on display.
    auto thumbnail = std::make_shared<Graphic>(nullptr, "thumbnail");
    if (!thumbnail->TryLoad(path.c_str()))
        return false;
    m_thumbnail = thumbnail;
    m_thumbnailFrame->m_backgroundGraphic = m_thumbnail;
    m_thumbnailShown = path;
    return true;
}

// Here n counts from 1: a level number within a campaign, or a catalogue index plus one in the
// extras list.
void SPMissionSelect::SelectMission(unsigned int n)
{
    if (m_campaignName.empty()) {
        const CampaignEntry* entry = CatalogueEntryAt(static_cast<int>(n) - 1);
        if (entry == nullptr)
            return;
        // Selecting an extra also makes it the current campaign in the catalogue.
        ChooseCatalogueCampaign(entry->name);
        if (m_resetButton != nullptr)
            m_resetButton->SetVisible(entry->contentType != kContentListedOnly);
        if (m_loadButton != nullptr)
            m_loadButton->SetEnabled(SaveLoadDialog::DoSavedCampaignExist(entry->name.c_str()));
        if (!ShowThumbnail(entry->thumbPath))
            dbTracefAux("thumbnail %s does not exist for this content", entry->thumbPath.c_str());
        return;
    }
    if (m_resetButton != nullptr)
        m_resetButton->SetVisible(true);
    // Disabled first, so it stays disabled when the campaign is not open; the check for saves
    // comes only after the level is fetched.
    if (m_loadButton != nullptr)
        m_loadButton->SetEnabled(false);
    Campaign* campaign = Campaign::Instance();
    if (!campaign->IsOpen())
        return;
    std::unique_ptr<Campaign::Level> level = campaign->GetLevel(n);
    if (m_loadButton != nullptr)
        m_loadButton->SetEnabled(SaveLoadDialog::DoSavedCampaignExist(m_campaignName.c_str()));
    std::string levelName = level->level;
    // Drops the last six characters: a name of 14 keeps its first 8, and one of six or fewer
    // becomes empty. The size test prevents the unsigned subtraction from wrapping round.
    levelName.resize(levelName.size() > 6 ? levelName.size() - 6 : 0);
    const auto fill = [&](const std::string& format) { return FillThumbnailPath(format, m_campaignName, levelName); };
    // The DDS path is tried first and the other format is only a fallback. If both fail, the
    // previous thumbnail stays.
    if (ShowThumbnail(fill(m_thumbnailFormatDds)))
        return;
    const std::string second = fill(m_thumbnailFormat);
    if (!ShowThumbnail(second))
        dbTracefAux("thumbnail %s does not exist for this tutorial", second.c_str());
}

// Uses the number stored in the row, not the row's position, because filtered extras rows do not
// match catalogue indexes. Row 0 holding index 4 gives 5. With nothing selected, a campaign falls
// back to level 1, while the extras give -1, which callers turn into -2 and CatalogueEntryAt
// refuses.
int SPMissionSelect::GetSelectedMissionIndex() const
{
    const int selected = m_list != nullptr ? m_list->GetSelectedIndex() : -1;
    ListBoxItem* item = selected >= 0 ? m_list->GetListBoxItem(selected) : nullptr;
    if (item == nullptr)
        return m_campaignName.empty() ? -1 : 1;
    return item->m_customData3 + 1;
}

void SPMissionSelect::StartMissionClicked(InterfaceElement*)
{
    SPMissionSelect* screen = ms_screen;
    if (screen == nullptr)
        return;
    Campaign* campaign = Campaign::Instance();
    // Inside a campaign the selected level starts directly, as the campaign was already chosen
    // when the list was filled.
    if (!screen->m_campaignName.empty()) {
        campaign->setLevelIndex(screen->GetSelectedMissionIndex());
        campaign->ResumeCampaign();
        return;
    }
    const CampaignEntry* entry = CatalogueEntryAt(screen->GetSelectedMissionIndex() - 1);
    if (entry == nullptr)
        return;
    // An extra without exactly one mission opens its own mission list on this same screen instead
    // of starting.
    if (entry->missions.size() != 1) {
        const std::string name = entry->name;
        screen->SetCampaign(name.c_str(), entry->ordered);
        FocusMissionList(screen);
        return;
    }
    ChooseCatalogueCampaign(entry->name);
    campaign->setLevelIndex(1);
    campaign->ResumeCampaign();
}

// From the missions of an extra, back returns to the extras list. From the extras list itself, or
// any other campaign, it goes to the main menu.
void SPMissionSelect::BackClicked(InterfaceElement*)
{
    SPMissionSelect* screen = ms_screen;
    if (screen == nullptr)
        return;
    const CampaignEntry* entry = screen->m_campaignName.empty() ? nullptr : CatalogueEntryNamed(screen->m_campaignName);
    if (entry != nullptr && entry->contentType == kContentExtra) {
        screen->SetCampaign("", false);
        FocusMissionList(screen);
        return;
    }
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->ActivateScreen("NewMainMenu", ST_Replace);
}

void SPMissionSelect::LoadMissionClicked(InterfaceElement*)
{
    SPMissionSelect* screen = ms_screen;
    if (screen == nullptr)
        return;
    std::string name = screen->m_campaignName;
    if (name.empty())
        if (const CampaignEntry* entry = CatalogueEntryAt(screen->GetSelectedMissionIndex() - 1))
            name = entry->name;
    // In the extras list the name comes from the selected row; null is passed when no row gives
    // one.
    SaveLoadDialog::Show(SaveLoadDialog::Type_LoadCampaign, ST_Add, name.empty() ? nullptr : name.c_str());
}

// Clears the progress of the open campaign or of the selected extra, saves the profile, then
// refreshes what is shown.
void SPMissionSelect::ResetClicked_Yes(InterfaceElement*)
{
    SPMissionSelect* screen = ms_screen;
    if (screen == nullptr)
        return;
    std::string name = screen->m_campaignName;
    const int position = screen->GetSelectedMissionIndex() - 1;
    const CampaignEntry* entry = name.empty() ? CatalogueEntryAt(position) : CatalogueEntryNamed(name);
    if (name.empty()) {
        if (entry == nullptr)
            return;
        name = entry->name;
    }
    PlayerProfile* profile = MissionSelectProfile();
    if (profile != nullptr) {
        // The catalogue's mission count is the starting value; for a campaign that is open, its
        // own level count takes over.
        int count = entry != nullptr ? static_cast<int>(entry->missions.size()) : 0;
        if (!screen->m_campaignName.empty() && Campaign::Instance()->IsOpen())
            count = Campaign::Instance()->getNumLevels();
        profile->SetMaxMission(name.c_str(), 1);
        for (int d = 1; d <= count; ++d)
            profile->SetMissionComplete(name.c_str(), static_cast<unsigned int>(d), false, 0);
        // Saved once, after the highest mission and all completion flags have been changed.
        if (PlayerProfileMan* profiles = PlayerProfileMan::Instance())
            profiles->ProfileSave();
    }
    if (!screen->m_campaignName.empty()) {
        // Refilled as an ordered list unless the entry is of the first content type, so after the
        // reset only levels up to the new maximum are listed.
        screen->FillTutorialListBox(entry == nullptr || entry->contentType != kContentTutorial);
        // The refill selects the profile's scenario, so the selection is moved to the first
        // mission, and the buttons and thumbnail follow through SelectMission.
        if (screen->m_list != nullptr)
            screen->m_list->SelectItem(0);
        screen->SelectMission(1);
        return;
    }
    // The extras list is not rebuilt; only the selected row's texts change, so the selection stays
    // where it is.
    screen->ResetExtrasItem(screen->m_list != nullptr ? screen->m_list->GetSelectedIndex() : -1);
}

// The position is a row, and the row's stored number leads to its catalogue entry. The incomplete
// label is set without asking the profile, so this belongs after a reset. Entries without exactly
// one mission carry no label and only get their description again.
void SPMissionSelect::ResetExtrasItem(int position)
{
    ListBoxItem* item = m_list != nullptr && position >= 0 ? m_list->GetListBoxItem(position) : nullptr;
    const CampaignEntry* entry = item != nullptr ? CatalogueEntryAt(item->m_customData3) : nullptr;
    if (entry == nullptr)
        return;
    SetMissionItemText(item, "txtLblTutDesc", entry->thumbDesc);
    if (entry->missions.size() == 1) {
        SetMissionItemText(item, "txtLblTutName", MissionNameWithLabel(entry->thumbName, m_incompleteLabel));
        item->SetHelpTip(m_incompleteHelp.c_str());
    }
}

// Accepting a row by navigation takes the same path as the start button, acting on the list's
// selection and not on the element passed in.
void SPMissionSelect::OnListBoxItemAccept(InterfaceElement* element) { StartMissionClicked(element); }

}  // namespace UI
