/*
 * Runs one player row of the game setup screen: its lists for slot type, race, team, position and
 * difficulty, its emblem, ping and ready button. Init finds the controls by name in children
 * cloned from a template and fills the lists with entries tagged with the slot index and a value.
 * Choices in the slot-type and difficulty lists come back through OnListSelect or OnListBoxChange
 * and lead to MakeOpen, MakeCPUPlayer or MakeClosed, which rebuild the row through
 * SetPlayerSlotType. UpdateNetwork compares the controls with m_settings and sends differences,
 * while the OnNet methods write received records into the controls. m_slotType, m_local,
 * m_hostButtons and m_visible together decide what is shown and editable.
 */
#include "Source/Engine/Menus/PlayerSlotFrame.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Engine/Menus/PlayerSetup.h"
#include "Source/Engine/Race.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/SharedGraphicFactory.h"
#include "Source/UserInterface/StringTable.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace UI {

namespace {

std::wstring SlotTableText(const char* key)
{
    std::wstring text;
    // With no string table, or a key the table lacks, the Localizer is asked for the same key
    // instead.
    if (StringTable::i() == nullptr || !StringTable::i()->GetString(key, text))
        text = Localizer::String2LocString(key);
    return text;
}

std::wstring SlotNumber(uint32_t n) { return std::to_wstring(n); }

PlayerProfile* SlotCurrentProfile()
{
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    return profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
}

// Packs red into the low byte and forces alpha to 255, whatever the input's alpha: r 0x11, g 0x22,
// b 0x33 gives 0xFF332211. SlotTint unpacks the same order.
uint32_t SlotPacked(const Color_4b& colour)
{
    return colour.r | static_cast<uint32_t>(colour.g) << 8 | static_cast<uint32_t>(colour.b) << 16 | 0xFF000000u;
}

// A private copy of a picture's graphic, so that each slot tints its own.
std::shared_ptr<Graphic> SlotOwnGraphic(InterfaceElement* picture)
{
    if (picture == nullptr || picture->m_backgroundGraphic == nullptr || SharedGraphicFactory::Instance() == nullptr)
        return nullptr;
    // The copy takes the picture's place and is also returned, so the slot can later tint it or
    // load another badge into it without looking the picture up again. A null return is kept as it
    // is; the later uses test for it.
    picture->m_backgroundGraphic = SharedGraphicFactory::Instance()->Create(picture->m_backgroundGraphic);
    return picture->m_backgroundGraphic;
}

void SlotTint(InterfaceElement* element, uint32_t colour)
{
    if (element == nullptr)
        return;
    element->m_backgroundColor = Color_4b{static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                                          static_cast<uint8_t>(colour >> 16), 255};
}

void SlotTint(const std::shared_ptr<Graphic>& graphic, uint32_t colour)
{
    if (graphic != nullptr)
        graphic->SetColor(Color_4b{static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                                   static_cast<uint8_t>(colour >> 16), 255});
}

void SlotShow(InterfaceElement* element, bool visible)
{
    if (element != nullptr)
        element->SetVisible(visible);
}

void SlotEnable(InterfaceElement* element, bool enabled)
{
    if (element != nullptr)
        element->SetEnabled(enabled);
}

// Takes out both emblem handlers, however often they were added, and leaves other callbacks in
// place. SetPlayerSlotTypeEntries calls this before it adds a handler, so repeated type changes do
// not stack up clicks.
void SlotDisconnectMouse(InterfaceElement* element)
{
    if (element == nullptr)
        return;
    auto& clicked = element->m_mouseClickedCallbacks;
    for (auto handler : {&PlayerSlotFrame::OnEmblemClicked, &PlayerSlotFrame::OnCPUEmblemClicked})
        clicked.erase(std::remove(clicked.begin(), clicked.end(), handler), clicked.end());
}

// The slot of an element by its custom value; entries added to a list after the frame joined its
// screen belong to no screen themselves, and the setup screen is the only one with slots.
PlayerSlotFrame* SlotOf(InterfaceElement* element)
{
    if (element == nullptr)
        return nullptr;
    auto* setup = dynamic_cast<GameSetup*>(element->GetScreen());
    if (setup == nullptr)
        setup = GameSetup::Find();
    return setup != nullptr ? setup->Slot(static_cast<int>(element->m_customData)) : nullptr;
}

}  // namespace

// The order matters: the children must be cloned before Init looks them up by name, and
// SetMaxPlayers needs the position list that Init finds. FillPlayerSettings comes last so that
// m_settings starts from the entries selected by then. The name is set again because the copy from
// the template precedes it.
PlayerSlotFrame::PlayerSlotFrame(InterfaceElement* slotTemplate, uint32_t, uint32_t slotIndex,
                                 TextListBoxItem* itemTemplate, InterfaceElement* parent, const char* name,
                                 GameSetup* owner)
    : NewFrame(parent, name), m_itemTemplate(itemTemplate), m_slotIndex(slotIndex), m_settings(slotIndex), m_owner(owner)
{
    if (slotTemplate != nullptr) {
        CopyNoChildren(*slotTemplate);
        SetName(name);
        for (InterfaceElement* child : slotTemplate->GetChildren())
            AddChildR(child->clone());
    }
    Init();
    SetMaxPlayers(6);
    FillPlayerSettings(m_settings);
}

PlayerSlotFrame::~PlayerSlotFrame()
{
    // The entries this frame owns leave the lists before the lists go.
    if (m_slotList != nullptr)
        m_slotList->EmptyListBox();
    if (m_difficultyList != nullptr) {
        m_difficultyList->RemoveListBoxItem(m_difficultyHuman.get());
        m_difficultyList->RemoveListBoxItem(m_difficultyClosed.get());
    }
}

// Makes a list entry that carries its own context: m_customData holds the slot index, by which
// SlotOf gets back to this frame, and m_customData2 the value that SelectedValue returns. An entry
// without the first could not be traced to its slot.
TextListBoxItem* PlayerSlotFrame::MakeItem(const char* name, const std::wstring& text, uint32_t value)
{
    auto* item = m_itemTemplate != nullptr ? static_cast<TextListBoxItem*>(m_itemTemplate->clone())
                                           : new TextListBoxItem(name, text.c_str());
    item->SetName(name);
    item->SetText(text.c_str(), false);
    item->SetVisible(true);
    item->SetEnabled(true);
    item->m_customData = m_slotIndex;
    item->m_customData2 = value;
    Connect(item);
    return item;
}

// Adds the handler once at most, so an entry that already has it does not report a click twice.
void PlayerSlotFrame::Connect(ListBoxItem* item)
{
    auto& callbacks = item->m_buttonClickedCallbacks;
    if (std::find(callbacks.begin(), callbacks.end(), &OnListBoxChange) == callbacks.end())
        callbacks.push_back(&OnListBoxChange);
}

// Returns the value stored in the selected entry, not its position in the list. A missing list,
// box or selection gives -1, so callers must test the sign before casting to unsigned.
int PlayerSlotFrame::SelectedValue(const NewDropDownListBox* list)
{
    const NewListBox* box = list != nullptr ? list->ListBox() : nullptr;
    if (box == nullptr)
        return -1;
    const ListBoxItem* item = box->GetListBoxItem(box->GetSelectedIndex());
    return item != nullptr ? static_cast<int>(item->m_customData2) : -1;
}

void PlayerSlotFrame::Init()
{
    m_slotList = dynamic_cast<NewDropDownListBox*>(FindNamedElement("ddLstSlotControl"));
    m_localInfo = FindNamedElement("frmPlayerInfoLocal");
    m_otherInfo = FindNamedElement("frmPlayerInfoOther");
    if (m_localInfo != nullptr) {
        m_selectedName = m_localInfo->FindNamedElement("txtLblSelectedPlayerName");
        m_localEmblem = m_localInfo->FindNamedElement("frmEmblem");
        m_localEmblemButton = m_localInfo->FindNamedElement("btnEmblem");
        m_localBadge = SlotOwnGraphic(m_localInfo->FindNamedElement("frmBadge"));
        m_localStripe = SlotOwnGraphic(m_localInfo->FindNamedElement("frmStripe"));
    }
    if (m_otherInfo != nullptr) {
        m_otherEmblem = m_otherInfo->FindNamedElement("frmEmblem");
        m_otherEmblemButton = m_otherInfo->FindNamedElement("btnEmblem");
        m_otherBadge = SlotOwnGraphic(m_otherInfo->FindNamedElement("frmBadge"));
        m_otherStripe = SlotOwnGraphic(m_otherInfo->FindNamedElement("frmStripe"));
    }
    m_raceList = dynamic_cast<NewDropDownListBox*>(FindNamedElement("ddLstChooseRace"));
    m_teamList = dynamic_cast<NewDropDownListBox*>(FindNamedElement("ddLstChooseTeam"));
    m_positionList = dynamic_cast<NewDropDownListBox*>(FindNamedElement("ddLstChoosePos"));
    m_difficultyList = dynamic_cast<NewDropDownListBox*>(FindNamedElement("ddLstDifficulty"));
    m_pingLabel = FindNamedElement("txtLblpingpl1");
    m_readyButton = dynamic_cast<NewButton*>(FindNamedElement("btnPCheck"));
    if (m_readyButton != nullptr)
        m_readyButton->m_buttonClickedCallbacks.push_back(&OnReadyClicked);
    // Lets SlotOf resolve a click on one of these elements to this slot, as it does for list
    // entries.
    for (InterfaceElement* element : {m_localInfo, m_otherInfo, m_localEmblem, m_otherEmblem, m_localEmblemButton,
                                      m_otherEmblemButton})
        if (element != nullptr)
            element->m_customData = m_slotIndex;

    if (m_raceList != nullptr) {
        // Race 0 is skipped, as are races that are not playable, so list position and race index
        // can differ. If races 1, 2 and 4 are playable, position 2 holds value 4; that is why the
        // race index is stored in the entry.
        for (uint32_t race = 1; race < Race::GetRaceCount(); ++race) {
            const Race::Info* info = Race::GetRaceAt(static_cast<int32_t>(race));
            if (info == nullptr || !info->playable)
                continue;
            // The buffer is zeroed and one character longer than the length passed on, which
            // leaves room for a terminator after 350 characters.
            wchar_t text[351] = {};
            Localizer::ConvertLocIDToLocalized(info->displayName.c_str(), text, 350);
            m_raceList->InsertListBoxItem(MakeItem("itemMorth", text, race), true);
        }
        // The third race when there is one; the table's own races otherwise, so that a slot never
        // starts without a race.
        const int races = m_raceList->ListBox() != nullptr ? m_raceList->ListBox()->GetItemCount() : 0;
        m_raceList->SelectItem(races > 2 ? 2 : races - 1);
    }
    // The level counts from 0 to 3 in the order of the keys, which fits the two bits
    // FillPlayerSettings keeps.
    if (m_difficultyList != nullptr)
        for (uint32_t level = 0; const char* key : {"CPUEasy", "CPUStandard", "CPUHard", "CPUExpert"})
            m_difficultyList->InsertListBoxItem(MakeItem("itemDifficulty", SlotTableText(key), level++), true);
    if (m_teamList != nullptr) {
        // Teams are stored from 0 and shown from 1. Slot 2 therefore starts on the entry that
        // reads 3 and has value 2.
        for (uint32_t team = 0; team < 6; ++team)
            m_teamList->InsertListBoxItem(MakeItem("itemTeam", SlotNumber(team + 1), team), true);
        m_teamList->SelectItem(static_cast<int>(m_slotIndex));
    }
    const std::wstring human = SlotTableText("SlotHuman"), cpu = SlotTableText("SlotCPU"), closed = SlotTableText("SlotClosed");
    // These five entries belong to the frame, not to a list, because they move in and out of the
    // lists as the type changes. Their names, not their texts, tell OnListBoxChange what was
    // chosen, and "Human" there stands for opening the slot.
    m_difficultyHuman.reset(MakeItem("Human", human, 0));
    m_difficultyClosed.reset(MakeItem("Closed", closed, 0));
    m_openItem.reset(MakeItem("Human", human, 0));
    m_cpuItem.reset(MakeItem("CPU", cpu, 0));
    m_closedItem.reset(MakeItem("Closed", closed, 0));
    // An entry chosen in the slot-type or difficulty list, by a click or by the code.
    for (NewDropDownListBox* list : {m_slotList, m_difficultyList}) {
        NewListBox* box = list != nullptr ? list->ListBox() : nullptr;
        if (box != nullptr && !box->m_itemSelectedSignal.Contains(&OnListSelect))
            box->m_itemSelectedSignal.Connect(&OnListSelect);
    }
    if (m_difficultyList != nullptr)
        m_difficultyList->SelectItem(0);
}

void PlayerSlotFrame::OnListSelect(InterfaceElement* list, int index)
{
    auto* box = dynamic_cast<NewListBox*>(list);
    ListBoxItem* item = box != nullptr ? box->GetListBoxItem(index) : nullptr;
    PlayerSlotFrame* slot = item != nullptr ? SlotOf(item) : nullptr;
    // While SetPlayerSlotType is filling the lists, its own selections also arrive here and must
    // be dropped.
    if (slot == nullptr || slot->m_settingType)
        return;
    // A new type refills the lists: the open one closes first (its own handler would not run).
    if (NewDropDownListBox::ms_focusedDropDownListBox != nullptr)
        NewDropDownListBox::ms_focusedDropDownListBox->HideDropDownListBox();
    OnListBoxChange(item);
}

// Rebuilds the start positions, stored from 0 and shown from 1, and selects the one equal to the
// slot index. The count is recorded even without a position list, since OnNetHostSettings checks
// received positions against it.
void PlayerSlotFrame::SetMaxPlayers(uint32_t count)
{
    m_maxPlayers = count;
    if (m_positionList == nullptr)
        return;
    m_positionList->ClearListBox();
    for (uint32_t position = 0; position < count; ++position)
        m_positionList->InsertListBoxItem(MakeItem("itemPos", SlotNumber(position + 1), position), true);
    m_positionList->SelectItem(static_cast<int>(m_slotIndex));
}

// Reads the controls into a record. Without a selection, difficulty becomes 0, but race and team
// keep what the caller's record already held. Colours lose their alpha byte here, and
// OnNetPlayerSettings puts it back on arrival.
void PlayerSlotFrame::FillPlayerSettings(StagingArea::PlayerSettings& settings)
{
    settings.playerId = m_settings.playerId;
    settings.index = m_slotIndex;
    const int difficulty = SelectedValue(m_difficultyList);
    settings.difficulty = difficulty >= 0 ? static_cast<uint32_t>(difficulty) & 3 : 0;
    settings.baseColour = m_teamColour & 0xFFFFFFu;
    settings.stripeColour = m_stripeColour & 0xFFFFFFu;
    const int race = SelectedValue(m_raceList);
    if (race >= 0)
        settings.race = static_cast<uint32_t>(race);
    const int team = SelectedValue(m_teamList);
    if (team >= 0)
        settings.team = static_cast<uint32_t>(team);
    settings.ready = m_readyButton != nullptr && m_readyButton->IsPressed();
    settings.badge = StagingArea::Badge();
    settings.badge.SetFromPath(m_emblemPath);
}

void PlayerSlotFrame::SetPlayerSlotType(SlotStatus type)
{
    // The entries chosen here are the code's, not the player's.
    const bool wasSetting = m_settingType;
    m_settingType = true;
    SetPlayerSlotTypeEntries(type);
    m_settingType = wasSetting;
}

void PlayerSlotFrame::SetPlayerSlotTypeEntries(SlotStatus type)
{
    const std::wstring openText = SlotTableText("SlotOpen");
    // Set before anything else is updated, because RefreshEmblem below chooses its colours and
    // badge by m_slotType.
    m_slotType = type;
    for (InterfaceElement* element : {m_localEmblem, m_otherEmblem, m_localInfo, m_otherInfo})
        SlotDisconnectMouse(element);
    const bool multiplayer = m_owner != nullptr && m_owner->GetScreenType() == 1;
    // Null entries are skipped, so a case can leave one out with a condition. The first entry is
    // the one shown as the slot's current state, which is why the cases order the same entries
    // differently.
    auto refill = [this](std::initializer_list<TextListBoxItem*> items) {
        if (m_slotList == nullptr)
            return;
        m_slotList->EmptyListBox();
        for (TextListBoxItem* item : items)
            if (item != nullptr)
                m_slotList->InsertListBoxItem(item, true);
        m_slotList->SelectItem(0);
    };
    switch (type) {
    case SS_Open:
        // SetPlayerName may have written a remote player's name into this entry, so its label is
        // put back before the entry is shown again.
        m_openItem->SetText(openText.c_str(), false);
        refill({m_openItem.get(), m_cpuItem.get(), m_closedItem.get()});
        break;
    case SS_Human:
        refill({multiplayer ? m_openItem.get() : nullptr, m_cpuItem.get(), m_closedItem.get()});
        // For the local human, the click that opens the player setup is attached if the ready
        // button is not pressed at this moment.
        if (m_local && (m_readyButton == nullptr || !m_readyButton->IsPressed()) && m_localInfo != nullptr)
            m_localInfo->m_mouseClickedCallbacks.push_back(&OnEmblemClicked);
        break;
    case SS_Computer:
    case SS_Other: {
        if (m_difficultyList != nullptr) {
            // Must be worked out before the removals below. More than four entries means that
            // Human or Closed was already added to the four levels, so the chosen difficulty is
            // kept; a list of just four is reset to the first level. The extra entries stay behind
            // when a slot opens, hence the test against 7, the number MakeOpen builds its settings
            // with.
            const bool wasComputer = m_settings.index != 7 && m_difficultyList->ListBox() != nullptr &&
                                     m_difficultyList->ListBox()->GetItemCount() > 4;
            // Taking both out first prevents duplicates when the type is set again, and keeps
            // Human ahead of Closed.
            m_difficultyList->RemoveListBoxItem(m_difficultyHuman.get());
            m_difficultyList->RemoveListBoxItem(m_difficultyClosed.get());
            if (multiplayer)
                m_difficultyList->InsertListBoxItem(m_difficultyHuman.get(), true);
            m_difficultyList->InsertListBoxItem(m_difficultyClosed.get(), true);
            if (m_hostButtons && !wasComputer)
                m_difficultyList->SelectItem(0);
        }
        RefreshEmblem();
        if (m_hostButtons && m_otherEmblem != nullptr)
            m_otherEmblem->m_mouseClickedCallbacks.push_back(&OnCPUEmblemClicked);
        break;
    }
    case SS_Closed:
        m_openItem->SetText(openText.c_str(), false);
        refill({m_closedItem.get(), multiplayer ? m_openItem.get() : nullptr, m_cpuItem.get()});
        break;
    }
    if (type == SS_Human && m_local)
        RefreshEmblem();

    const bool human = type == SS_Human, computer = type == SS_Computer || type == SS_Other;
    // Each line includes m_visible, so changing the type of a hidden slot does not bring its
    // controls back. The local and other info frames exclude each other: a computer slot uses the
    // other one even though m_local is true for it.
    SlotShow(m_difficultyList, m_visible && computer);
    SlotShow(m_slotList, m_visible && (type == SS_Open || type == SS_Closed || (human && !m_local)));
    SlotShow(m_pingLabel, m_visible && human && !m_local);
    SlotShow(m_readyButton, m_visible && human && multiplayer);
    const bool localInfo = m_visible && human && m_local;
    SlotShow(m_localInfo, localInfo);
    SlotShow(m_otherInfo, m_visible && !localInfo);
    const bool player = m_visible && (human || computer);
    for (InterfaceElement* element : {m_localEmblem, m_otherEmblem, m_otherEmblemButton,
                                      static_cast<InterfaceElement*>(m_raceList), static_cast<InterfaceElement*>(m_teamList),
                                      static_cast<InterfaceElement*>(m_positionList)})
        SlotShow(element, player);
}

// The name is stored for any type but shown for a human alone: in the label for the local player,
// in the selected slot-type entry for a remote one. The type must therefore be set first, since
// refilling the list decides which entry is selected.
void PlayerSlotFrame::SetPlayerName(const std::wstring& name)
{
    m_playerName = name;
    if (m_slotType != SS_Human)
        return;
    if (m_local) {
        if (auto* label = dynamic_cast<NewTextLabel*>(m_selectedName))
            label->SetText(name.c_str(), false);
    } else if (NewListBox* box = m_slotList != nullptr ? m_slotList->ListBox() : nullptr) {
        if (auto* item = dynamic_cast<TextListBoxItem*>(box->GetListBoxItem(box->GetSelectedIndex())))
            item->SetText(name.c_str(), false);
    }
}

void PlayerSlotFrame::MakeOpen()
{
    SetPlayerSlotType(SS_Open);
    SetPlayerName(L"");
    EnableHostButtons(m_hostButtons);
    // An open slot counts as local where the host buttons are on, so the host goes on sending its
    // settings through UpdateNetwork.
    m_local = m_hostButtons;
    EnableLocalButtons(m_local);
    m_settings = StagingArea::PlayerSettings(7);
}

void PlayerSlotFrame::MakeHumanPlayer(const std::wstring& name, bool local)
{
    // Must precede SetPlayerSlotType, which uses m_local to choose the info frame, the emblem
    // click and whether the profile's colours are loaded.
    m_local = local;
    SetPlayerSlotType(SS_Human);
    SetPlayerName(name);
}

void PlayerSlotFrame::MakeCPUPlayer()
{
    // Lets UpdateNetwork send the computer's settings. Where the host buttons are off, that method
    // also requires a player id other than 0.
    m_local = true;
    SetPlayerSlotType(SS_Computer);
    m_playerName = m_owner != nullptr ? m_owner->CPUName(m_slotIndex) : L"CPU";
}

void PlayerSlotFrame::MakeClosed()
{
    m_local = false;
    SetPlayerSlotType(SS_Closed);
    SetPlayerName(L"");
}

// First shows or hides the controls without regard to the type. When showing, SetPlayerSlotType
// then hides those the type does not use; m_visible has to be set before that call, or it would
// hide them all.
void PlayerSlotFrame::SetPlayerSlotVisible(bool visible)
{
    for (InterfaceElement* element :
         {static_cast<InterfaceElement*>(m_slotList), static_cast<InterfaceElement*>(m_raceList),
          static_cast<InterfaceElement*>(m_teamList), static_cast<InterfaceElement*>(m_positionList),
          static_cast<InterfaceElement*>(m_difficultyList), m_localInfo, m_otherInfo, m_pingLabel,
          static_cast<InterfaceElement*>(m_readyButton)})
        SlotShow(element, visible);
    m_visible = visible;
    if (visible)
        SetPlayerSlotType(m_slotType);
}

void PlayerSlotFrame::FillHostSettings(StagingArea::HostSettings& host)
{
    // The slot index addresses fixed arrays in the record, so a slot beyond them writes nothing.
    // Without a selected position, the record's existing one stays.
    if (m_slotIndex >= StagingArea::kSlots)
        return;
    host.slotTypes[m_slotIndex] = static_cast<uint8_t>(m_slotType);
    const int position = SelectedValue(m_positionList);
    if (position >= 0)
        host.startPositions[m_slotIndex] = static_cast<uint8_t>(position);
}

int PlayerSlotFrame::GetPlayerPosition() const { return SelectedValue(m_positionList); }

// Builds a fresh record from the controls and sends it if it differs from m_settings, so it can be
// called repeatedly without repeating messages. A slot that is not local is never sent from here.
void PlayerSlotFrame::UpdateNetwork(StagingArea* staging)
{
    if (!m_local || (!m_hostButtons && m_settings.playerId == 0))
        return;
    StagingArea::PlayerSettings fresh(7);
    FillPlayerSettings(fresh);
    if (fresh == m_settings)
        return;
    // The new record becomes the basis for the next comparison whether or not there is a staging
    // area to send it to.
    m_settings = fresh;
    if (staging != nullptr)
        staging->UpdatePlayerSettings(m_settings);
}

void PlayerSlotFrame::OnNetPlayerSettings(const StagingArea::PlayerSettings& settings, const std::wstring& name)
{
    m_settings = settings;
    SetPlayerName(name);
    SetPlayerDifficulty(settings.difficulty);
    SetPlayerRace(settings.race);
    SetPlayerTeam(settings.team);
    SetColours(settings.baseColour | 0xFF000000u, settings.stripeColour | 0xFF000000u);
    SetPlayerSlotType(m_slotType);
    if (m_readyButton != nullptr)
        m_readyButton->SetPressed(settings.ready);
    // The badge is handled after SetPlayerSlotType because RefreshEmblem may load one from the
    // profile there, and the received one has to win. An unchanged path is not loaded again.
    const std::string path = settings.badge.GetPath();
    if (path != m_emblemPath) {
        m_emblemPath = path;
        for (const auto& badge : {m_localBadge, m_otherBadge})
            if (badge != nullptr)
                badge->TryLoad(path.c_str());
    }
}

void PlayerSlotFrame::OnNetHostSettings(const StagingArea::HostSettings& host)
{
    if (m_slotIndex >= StagingArea::kSlots)
        return;
    // A start position beyond the slot's positions, and a type byte no type has, are a peer's bad
    // record: the position is left as it is, the type read as closed.
    if (host.startPositions[m_slotIndex] < m_maxPlayers)
        SetPlayerPosition(host.startPositions[m_slotIndex]);
    const uint8_t byte = host.slotTypes[m_slotIndex];
    const auto type = static_cast<SlotStatus>(byte <= SS_Closed ? byte : static_cast<uint8_t>(SS_Closed));
    // A change to human is not made here, since MakeHumanPlayer needs a name and whether the
    // player is local. An unchanged type is skipped, so a repeated record does not reset the slot.
    if (type != m_slotType && type != SS_Human)
        type == SS_Open ? MakeOpen() : type == SS_Closed ? MakeClosed() : MakeCPUPlayer();
}

// Emblems take the team colour as their background, stripes the stripe colour through their own
// graphics. The local info frame is tinted just for a local human.
void PlayerSlotFrame::SetColours(uint32_t team, uint32_t stripe)
{
    m_teamColour = team;
    m_stripeColour = stripe;
    if (m_slotType == SS_Human && m_local)
        SlotTint(m_localInfo, team);
    SlotTint(m_localEmblem, team);
    SlotTint(m_otherEmblem, team);
    SlotTint(m_localStripe, stripe);
    SlotTint(m_otherStripe, stripe);
}

void PlayerSlotFrame::SetPlayerRace(uint32_t race)
{
    // Selects by the stored race index, as unplayable races leave gaps between index and list
    // position. An index no entry has is for the list to deal with.
    if (m_raceList != nullptr)
        m_raceList->SelectItemWithCustomData2(race);
}

void PlayerSlotFrame::SetPlayerTeam(uint32_t team)
{
    if (m_teamList != nullptr)
        m_teamList->SelectItemWithCustomData2(team);
}

void PlayerSlotFrame::SetPlayerPosition(uint32_t position)
{
    if (m_positionList != nullptr)
        m_positionList->SelectItemWithCustomData2(position);
}

void PlayerSlotFrame::SetPlayerDifficulty(uint32_t difficulty)
{
    if (m_difficultyList != nullptr)
        m_difficultyList->SelectItemWithCustomData2(difficulty);
}

void PlayerSlotFrame::ResetPlayerSettings(uint32_t slot)
{
    m_settings = StagingArea::PlayerSettings(slot);
    MakeOpen();
    // MakeOpen has just set the controls by the old host flag, so both flags are cleared
    // afterwards and both groups of controls are disabled explicitly.
    m_hostButtons = false;
    m_local = false;
    EnableHostButtons(false);
    EnableLocalButtons(false);
    if (m_readyButton != nullptr)
        m_readyButton->SetPressed(false);
}

// Switches the controls alone; m_hostButtons, which decides about sending and emblem clicks, is
// not touched.
void PlayerSlotFrame::EnableHostButtons(bool on)
{
    SlotEnable(m_slotList, on);
    SlotEnable(m_difficultyList, on);
    SlotEnable(m_positionList, on);
}

// Besides the type changes, OnReadyClicked uses this to lock race, team and emblem while the
// player is ready.
void PlayerSlotFrame::EnableLocalButtons(bool on)
{
    SlotEnable(m_raceList, on);
    SlotEnable(m_teamList, on);
    SlotEnable(m_localEmblemButton, on);
}

void PlayerSlotFrame::DisableReadyButton() { SlotEnable(m_readyButton, false); }

// Takes colours and badge from the current profile: the player's own for a local human, those
// stored under the slot index for a computer. Open slots, closed slots and remote humans keep
// their present look.
void PlayerSlotFrame::RefreshEmblem()
{
    PlayerProfile* profile = SlotCurrentProfile();
    if (profile == nullptr)
        return;
    Color_4b team{255, 255, 255, 255}, stripe{255, 255, 255, 255};
    std::string badge;
    if (m_slotType == SS_Human && m_local) {
        profile->GetTeamColours(team, stripe);
        profile->GetEmblem(badge);
    } else if (m_slotType == SS_Computer || m_slotType == SS_Other) {
        profile->GetCPUColours(m_slotIndex, team, stripe, false);
        profile->GetCPUEmblem(m_slotIndex, badge, false);
    } else {
        return;
    }
    // Colours are applied before the badge comparison, so a new colour shows even when the badge
    // is the same.
    SetColours(SlotPacked(team), SlotPacked(stripe));
    if (badge.empty())
        badge = "builtin:badges\\default.tga";
    if (badge == m_emblemPath)
        return;
    // Keeps the requested path even if the default picture has to be drawn instead, so
    // FillPlayerSettings still works from the chosen badge, and a failed load is not repeated
    // until the path changes.
    m_emblemPath = badge;
    for (const auto& graphic : {m_localBadge, m_otherBadge})
        if (graphic != nullptr && !graphic->TryLoad(badge.c_str()))
            graphic->TryLoad("builtin:badges\\default.tga");
}

void PlayerSlotFrame::SetPing(uint32_t milliseconds)
{
    auto* label = dynamic_cast<NewTextLabel*>(m_pingLabel);
    if (label == nullptr)
        return;
    // Shows milliseconds as seconds with three decimals: 87 gives 0.087 and 1234 gives 1.234.
    // Anything above 9999 stays at 9.999, which keeps the text at five characters.
    const uint32_t shown = milliseconds > 9999 ? 9999 : milliseconds;
    wchar_t text[16];
    std::swprintf(text, 16, L"%u.%03u", shown / 1000, shown % 1000);
    label->SetText(text, false);
}

void PlayerSlotFrame::OnReadyClicked(InterfaceElement* button)
{
    PlayerSlotFrame* slot = nullptr;
    // Init gives the ready button no slot index, so the slot is found by climbing the parents
    // until one is a PlayerSlotFrame.
    for (InterfaceElement* at = button; at != nullptr && slot == nullptr; at = at->GetParent())
        slot = dynamic_cast<PlayerSlotFrame*>(at);
    if (slot == nullptr || slot->m_readyButton == nullptr)
        return;
    const bool ready = slot->m_readyButton->IsPressed();
    // Being ready locks the player's own choices, and withdrawing it frees them. The owner is told
    // just for a slot with host buttons.
    slot->EnableLocalButtons(!ready);
    if (slot->m_owner != nullptr && slot->m_hostButtons)
        slot->m_owner->OnHostReady(ready);
}

void PlayerSlotFrame::OnListBoxChange(InterfaceElement* item)
{
    PlayerSlotFrame* slot = SlotOf(item);
    // An entry without a parent is in no list at the moment, so it cannot be a current choice.
    if (slot == nullptr || item->GetParent() == nullptr || slot->m_settingType)
        return;
    // Only the slot-type and difficulty entries change the slot's type.
    const std::string& name = item->GetName();
    const bool typeEntry = item == slot->m_openItem.get() || item == slot->m_cpuItem.get() ||
                           item == slot->m_closedItem.get() || item == slot->m_difficultyHuman.get() ||
                           item == slot->m_difficultyClosed.get();
    if (!typeEntry)
        return;
    // The tests against the current type make a second report of the same choice harmless; an
    // entry can arrive both from its own click and through OnListSelect. Choosing "CPU" twice runs
    // MakeCPUPlayer once, as the type is SS_Computer by then.
    if (name == "Human" && slot->m_slotType != SS_Open)
        slot->MakeOpen();
    else if (name == "Closed" && slot->m_slotType != SS_Closed)
        slot->MakeClosed();
    else if (name == "CPU" && slot->m_slotType != SS_Computer)
        slot->MakeCPUPlayer();
}

void PlayerSlotFrame::OnEmblemClicked(InterfaceElement* element, int, int, unsigned int)
{
    if (SlotOf(element) == nullptr)
        return;
    if (PlayerSetup* setup = PlayerSetup::Find()) {
        // The index -1 selects the local player. The setup screen is told whom it edits before it
        // is activated.
        setup->SetPlayerToSetup(true, -1);
        setup->EnableChatNameTextInput(false);
        NewUIScreenManager::i()->ActivateScreen(setup, ST_Add);
    }
}

void PlayerSlotFrame::OnCPUEmblemClicked(InterfaceElement* element, int, int, unsigned int)
{
    PlayerSlotFrame* slot = SlotOf(element);
    if (slot == nullptr)
        return;
    if (PlayerSetup* setup = PlayerSetup::Find()) {
        // Passes the slot index under which RefreshEmblem reads the computer's colours and badge,
        // so the screen edits the same profile entry. The name is the one MakeCPUPlayer stored.
        setup->SetPlayerToSetup(false, static_cast<int>(slot->m_slotIndex));
        setup->SetCPUName(slot->m_playerName);
        setup->EnableChatNameTextInput(false);
        NewUIScreenManager::i()->ActivateScreen(setup, ST_Add);
    }
}

}  // namespace UI
