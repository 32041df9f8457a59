/*
 * Runs one row of the match setup screen: a player slot with its type, name, race, team, start
 * position, difficulty, colours and emblem. The row keeps its state in members; the Make methods
 * change the slot type through SetPlayerSlotType, which refreshes races and emblem and then has
 * ApplyType rebuild the lists and visibility. List clicks arrive at static handlers that find
 * their slot and write the members. FillPlayerSettings packs those members into the record
 * UpdateNetwork sends when its bytes changed, and OnNetPlayerSettings unpacks a received one.
 * Emblem buttons open the shared PlayerSetup screen for the slot.
 */
#include "Source/Engine/Menus/PlayerSlotFrame.h"

#include <cstdio>
#include <cstring>
#include <tuple>

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Badge.h"
#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Engine/Menus/PlayerSetup.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Race.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

namespace {

// The order is the difficulty value: index 0 is CPUEasy and 3 is CPUExpert. The strings serve both
// as list entry names and as string table keys.
const char* const kDifficultyKeys[PlayerSlotFrame::kDifficulties] = {"CPUEasy", "CPUStandard", "CPUHard", "CPUExpert"};

// The string table's text, or the key itself when the table lacks it.
std::wstring SlotText(const char* key)
{
    std::wstring text;
    if (StringTable* table = StringTable::i())
        if (table->GetString(key, text))
            return text;
    // Widens the key one char at a time, which is enough for the plain ASCII keys used here.
    return std::wstring(key, key + std::strlen(key));
}

Color_4b SlotOpaque(const uint8_t* rgb)
{
    Color_4b c;
    c.r = rgb[0];
    c.g = rgb[1];
    c.b = rgb[2];
    c.a = 0xFF;
    return c;
}

// Equal bytes are not enough: a valid and an invalid hash with the same 16 bytes count as
// different, so the first valid rules hash still triggers a refresh.
bool SlotSameHash(const MD5Hash& a, const MD5Hash& b)
{
    unsigned char x[16], y[16];
    a.GetValue(x);
    b.GetValue(y);
    return a.IsValid() == b.IsValid() && std::memcmp(x, y, 16) == 0;
}

PlayerProfile* SlotProfile()
{
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    return profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
}

// The slot an element of a slot row belongs to.
PlayerSlotFrame* SlotOf(InterfaceElement* element)
{
    for (InterfaceElement* e = element; e != nullptr; e = e->GetParent())
        if (auto* slot = dynamic_cast<PlayerSlotFrame*>(e))
            return slot;
    // Drop-down entries live in pop-up lists that are no children of the row: they carry the
    // slot index, and the setup screen finds the slot.
    auto* setup = element != nullptr ? dynamic_cast<GameSetup*>(element->GetScreen()) : nullptr;
    if (setup == nullptr)
        setup = GameSetup::Find();
    // The index is the one Fill stored in m_customData2, so an entry added to a pop-up list by
    // other means must set it too.
    return setup != nullptr && element != nullptr ? setup->Slot(static_cast<int>(element->m_customData2)) : nullptr;
}

// The colour goes into the element and, when there is one, into its background graphic, so both
// hold the same tint. A missing element is ignored, which lets callers pass a FindNamedElement
// result directly.
void SlotTint(InterfaceElement* element, const Color_4b& colour)
{
    if (element == nullptr)
        return;
    element->m_backgroundColor = colour;
    if (element->m_backgroundGraphic)
        element->m_backgroundGraphic->SetColor(colour);
}

}  // namespace

// Builds the row as a copy of a layout row. The children must be cloned before Init, because Init
// and SetMaxPlayers look the controls up by name and quietly skip those they can't find.
PlayerSlotFrame::PlayerSlotFrame(const InterfaceElement* row, unsigned int, int slot,
                                 const InterfaceElement* itemTemplate, InterfaceElement* parent, const char* name,
                                 GameSetup* owner)
    : NewFrame(parent, name), m_owner(owner), m_slot(slot), m_itemTemplate(itemTemplate), m_settings(slot)
{
    if (row != nullptr)
        for (InterfaceElement* child : row->GetChildren()) {
            InterfaceElement* copy = child->clone();
            // Visibility is carried over from the template child explicitly rather than left to
            // the clone.
            copy->SetVisible(child->m_visible);
            AddChildR(copy);
        }
    if (row != nullptr) {
        SetRectPixels(const_cast<InterfaceElement*>(row)->CalcRectPixels());
        m_backgroundColor = row->m_backgroundColor;
    }
    m_teamColour.a = m_stripeColour.a = 0xFF;
    Init();
    SetMaxPlayers(8);
    // Comes last so that the record matches the initial state; UpdateNetwork then sees no
    // difference until something really changes.
    FillPlayerSettings(m_settings);
}

PlayerSlotFrame::~PlayerSlotFrame() = default;

// Gives null both when no element has that name and when the element is not a drop-down list, so
// callers need a single check.
NewDropDownListBox* PlayerSlotFrame::List(const char* name)
{
    return dynamic_cast<NewDropDownListBox*>(FindNamedElement(name));
}

bool PlayerSlotFrame::Multiplayer() const { return m_owner != nullptr && m_owner->GetScreenType() == 1; }

// Replaces a list's entries. The entry name tells OnListBoxChange what kind of choice it is,
// m_customData3 holds the value that SelectValue looks for, and m_customData2 leads back to the
// slot. The old entries are dropped, so callers select the current value again afterwards.
void PlayerSlotFrame::Fill(const char* list, const std::vector<std::tuple<std::string, std::wstring, int>>& entries,
                           void (*handler)(InterfaceElement*))
{
    NewDropDownListBox* box = List(list);
    if (box == nullptr)
        return;
    box->ClearListBox();
    for (const auto& [name, text, value] : entries) {
        // With a template the entry is a clone, and a template that is not a ListBoxItem yields
        // null and is skipped. Without one a plain text entry is made.
        ListBoxItem* item = m_itemTemplate != nullptr ? dynamic_cast<ListBoxItem*>(m_itemTemplate->clone())
                                                      : new TextListBoxItem(name.c_str(), text.c_str());
        if (item == nullptr)
            continue;
        item->SetName(name.c_str());
        MenuSupport::SetElementText(item, text.c_str());
        item->SetVisible(true);
        item->SetEnabled(true);
        item->m_customData3 = value;
        item->m_customData2 = static_cast<uint32_t>(m_slot);
        if (handler != nullptr)
            item->m_clickSignal.Connect(handler);
        box->InsertListBoxItem(item, false);
    }
}

void PlayerSlotFrame::SelectValue(const char* list, int value)
{
    if (NewDropDownListBox* box = List(list))
        box->SelectItemWithCustomData3(value);
}

// Connects the buttons and resets the choices to the slot's defaults. The Contains checks keep a
// second call from connecting a handler twice, which would toggle the ready state twice per click.
void PlayerSlotFrame::Init()
{
    if (auto* ready = dynamic_cast<NewButton*>(FindNamedElement("btnPCheck")))
        if (!ready->m_clickSignal.Contains(&PlayerSlotFrame::OnReadyClicked))
            ready->m_clickSignal.Connect(&PlayerSlotFrame::OnReadyClicked);
    // The emblem buttons open the player setup: the local player's, or this computer slot's.
    const auto connect = [&](const char* frame, void (*handler)(InterfaceElement*)) {
        // The search for btnEmblem starts inside the given frame because both info frames use that
        // button name, each with its own handler.
        InterfaceElement* info = FindNamedElement(frame);
        auto* button = info != nullptr ? dynamic_cast<NewButton*>(info->FindNamedElement("btnEmblem")) : nullptr;
        if (button != nullptr && !button->m_clickSignal.Contains(handler))
            button->m_clickSignal.Connect(handler);
    };
    connect("frmPlayerInfoLocal", &PlayerSlotFrame::OnEmblemClicked);
    connect("frmPlayerInfoOther", &PlayerSlotFrame::OnCPUEmblemClicked);
    std::vector<std::tuple<std::string, std::wstring, int>> teams;
    // Teams are stored as 0-7 and shown as 1-8, so the entry reading "3" has the value 2.
    for (int i = 0; i < 8; ++i)
        teams.emplace_back("itemTeam", std::to_wstring(i + 1), i);
    Fill("ddLstChooseTeam", teams, &PlayerSlotFrame::OnListBoxChange);
    m_team = static_cast<unsigned>(m_slot);
    SelectValue("ddLstChooseTeam", m_slot);
    m_difficulty = 0;
    m_rulesHash = MD5Hash();
    m_raceName.clear();
    m_emblem.clear();
    ApplyType();
}

// The four levels must come first, since ApplyType numbers entries by position and the first four
// numbers double as difficulty values. For a computer slot "Closed" gets 4 in single player; in
// multiplayer "Human" gets 4 and "Closed" 5.
std::vector<std::string> PlayerSlotFrame::DifficultyEntries() const
{
    std::vector<std::string> entries(kDifficultyKeys, kDifficultyKeys + kDifficulties);
    if (m_type == SS_Computer) {
        if (Multiplayer())
            entries.push_back("Human");
        entries.push_back("Closed");
    }
    return entries;
}

// Open slots, closed slots and multiplayer human slots list their own state first, because
// ApplyType selects entry 0 after filling the list. Keep that order when adding entries.
std::vector<std::string> PlayerSlotFrame::SlotControlEntries() const
{
    if (!SlotControlShown())
        return {};
    switch (m_type) {
    case SS_Open:
        return {"Human", "CPU", "Closed"};
    case SS_Human:
        if (Multiplayer())
            return {"Human", "CPU", "Closed"};
        return {"CPU", "Closed"};
    case SS_Closed:
        if (Multiplayer())
            return {"Closed", "Human", "CPU"};
        return {"Closed", "CPU"};
    default:
        return {};
    }
}

// Computer slots are left out because their type entries sit at the end of the difficulty list,
// and the local player can't change the type of his own slot. A hidden row has no slot control
// either.
bool PlayerSlotFrame::SlotControlShown() const
{
    return m_visible && (m_type == SS_Open || m_type == SS_Closed || (m_type == SS_Human && !m_local));
}

bool PlayerSlotFrame::ReadyShown() const { return m_type == SS_Human && Multiplayer(); }

// A slot without a ready button counts as ready, so open, closed and computer slots, and humans
// outside multiplayer, never hold up a start.
bool PlayerSlotFrame::Ready() const
{
    if (m_type != SS_Human)
        return true;
    return !ReadyShown() || m_readyPressed;
}

// Rebuilds whatever depends on the slot type from the members, so m_type, m_name, m_local and
// m_difficulty must be set before the call.
void PlayerSlotFrame::ApplyType()
{
    // The difficulty list, with the slot-type entries of a computer slot after the four levels.
    std::vector<std::tuple<std::string, std::wstring, int>> difficulty;
    for (const std::string& name : DifficultyEntries()) {
        int value = static_cast<int>(difficulty.size());
        std::wstring text;
        if (name == "Human")
            text = SlotText("SlotHuman");
        else if (name == "Closed")
            text = SlotText("SlotClosed");
        else
            text = SlotText(name.c_str());
        difficulty.emplace_back(name, text, value);
    }
    Fill("ddLstDifficulty", difficulty, &PlayerSlotFrame::OnListBoxChange);
    SelectValue("ddLstDifficulty", m_difficulty);

    std::vector<std::tuple<std::string, std::wstring, int>> control;
    for (const std::string& name : SlotControlEntries()) {
        std::wstring text;
        if (name == "Human")
            text = m_type == SS_Human ? m_name : SlotText("SlotOpen");
        else if (name == "CPU")
            text = SlotText("SlotCPU");
        else
            text = SlotText("SlotClosed");
        control.emplace_back(name, text, static_cast<int>(control.size()));
    }
    Fill("ddLstSlotControl", control, &PlayerSlotFrame::OnListBoxChange);
    SelectValue("ddLstSlotControl", 0);
    if (auto* label = FindNamedElement("txtLblSelectedPlayerName"))
        MenuSupport::SetElementText(label, m_name.c_str());
    if (auto* label = FindNamedElement("txtLblPlayerName"))
        MenuSupport::SetElementText(label, m_name.c_str());
    ApplyVisibility();
}

// Each control is shown only if the row itself is visible and its own condition holds. The two
// info frames exclude each other: the local human gets frmPlayerInfoLocal, every other slot type
// frmPlayerInfoOther.
void PlayerSlotFrame::ApplyVisibility()
{
    const bool player = m_type == SS_Human || m_type == SS_Computer;
    const auto show = [&](const char* name, bool on) {
        if (InterfaceElement* element = FindNamedElement(name))
            element->SetVisible(m_visible && on);
    };
    show("ddLstDifficulty", m_type == SS_Computer);
    show("ddLstSlotControl", SlotControlShown());
    show("txtLblpingpl1", m_type == SS_Human && !m_local);
    show("btnPCheck", ReadyShown());
    show("frmPlayerInfoLocal", m_type == SS_Human && m_local);
    show("frmPlayerInfoOther", !(m_type == SS_Human && m_local));
    show("ddLstChooseRace", player);
    show("ddLstChooseTeam", player);
    show("ddLstChoosePos", player);
    show("txtLblPlayerName", m_type == SS_Computer || (m_type == SS_Human && m_local));
}

// The type is stored first because the refreshes below read it, and ApplyType runs last so the
// lists show the refreshed data. It leaves name and local flag alone; the Make methods set those
// beforehand.
void PlayerSlotFrame::SetPlayerSlotType(SlotStatus type)
{
    const SlotStatus before = m_type;
    m_type = type;
    RefreshRaceData();
    // Only a change into the computer type resets the level, so setting the same type again keeps
    // the host's choice.
    if (type == SS_Computer && m_host && before != SS_Computer)
        m_difficulty = 0;
    if (type == SS_Human && m_local)
        RefreshEmblem();
    if (type == SS_Computer)
        RefreshEmblem();
    ApplyType();
}

void PlayerSlotFrame::MakeHumanPlayer(const wchar_t* name, bool local)
{
    m_local = local;
    m_localControls = local;
    EnableLocalButtons(local);
    m_name = name != nullptr ? name : L"";
    SetPlayerSlotType(SS_Human);
}

void PlayerSlotFrame::MakeCPUPlayer()
{
    m_local = false;
    m_localControls = true;
    EnableLocalButtons(true);
    m_name = m_owner != nullptr ? m_owner->CPUName(m_slot) : L"CPU" + std::to_wstring(m_slot);
    SetPlayerSlotType(SS_Computer);
}

// Starts from a fresh record for the slot, which drops the previous occupant's data, including its
// network id. Bit 0x100 is the ready flag. The local controls stay usable only on the host.
void PlayerSlotFrame::MakeOpen()
{
    m_local = false;
    m_name.clear();
    m_localControls = m_host;
    m_settings = StagingArea::PlayerSettings(m_slot);
    m_settings.flags |= 0x100;
    SetPlayerSlotType(SS_Open);
    EnableLocalButtons(m_localControls);
}

void PlayerSlotFrame::MakeClosed()
{
    m_local = false;
    m_localControls = false;
    EnableLocalButtons(false);
    m_name.clear();
    SetPlayerSlotType(SS_Closed);
}

void PlayerSlotFrame::SetPlayerName(const wchar_t* name)
{
    m_name = name != nullptr ? name : L"";
    if (m_type == SS_Human)
        ApplyType();
}

// Selects a race by id if the current list offers it. Anything else, including ids below 1,
// becomes -1, and the closed list then shows the name of the race that ResolveFilteredRace picks
// from the offered ids, or "?". m_raceName is untouched, so a choice that is unavailable now can
// return when the list changes.
void PlayerSlotFrame::SetPlayerRace(int id)
{
    bool offered = false;
    for (int race : m_raceIds)
        offered = offered || race == id;
    m_race = id >= 1 && offered ? id : -1;
    NewDropDownListBox* box = List("ddLstChooseRace");
    if (m_race >= 1) {
        if (box != nullptr)
            box->SelectItemWithCustomData3(m_race);
        m_unselectedRace.clear();
        return;
    }
    if (box != nullptr && box->ListBox() != nullptr)
        box->ListBox()->DeselectAll();
    std::vector<unsigned long> ids(m_raceIds.begin(), m_raceIds.end());
    const int filtered = ids.empty() ? 0 : Race::ResolveFilteredRace(ids.data(), static_cast<unsigned long>(ids.size()));
    const wchar_t* name = filtered > 0 ? Race::GetRaceDisplayName(filtered, nullptr) : nullptr;
    m_unselectedRace = name != nullptr && name[0] != L'\0' ? name : L"?";
    if (box != nullptr)
        if (InterfaceElement* unselected = box->GetUnselectedItem())
            if (InterfaceElement* text = unselected->FindNamedElement("itemText"))
                MenuSupport::SetElementText(text, m_unselectedRace.c_str());
}

void PlayerSlotFrame::SetPlayerRace(const char* name)
{
    m_raceName = name != nullptr ? name : "";
    SetPlayerRace(Race::GetIdFromName(m_raceName));
}

void PlayerSlotFrame::SetPlayerTeam(unsigned int team)
{
    // Only the low three bits count: 7 stays 7, while 8 wraps to 0. Positions, by contrast, are
    // rejected when out of range.
    m_team = team & 7;
    SelectValue("ddLstChooseTeam", static_cast<int>(m_team));
}

void PlayerSlotFrame::SetPlayerPosition(unsigned int position)
{
    if (position >= m_maxPositions)
        return;
    m_position = position;
    SelectValue("ddLstChoosePos", static_cast<int>(position));
}

void PlayerSlotFrame::SetPlayerDifficulty(int difficulty)
{
    if (difficulty < 0 || difficulty >= kDifficulties)
        return;
    m_difficulty = difficulty;
    SelectValue("ddLstDifficulty", difficulty);
}

// Rebuilds the position list and moves the slot to its own index if that fits. With a count of 4,
// slot 2 gets position 2 (shown as 3) and slot 5 falls back to 0.
void PlayerSlotFrame::SetMaxPlayers(unsigned int count)
{
    m_maxPositions = count;
    std::vector<std::tuple<std::string, std::wstring, int>> positions;
    for (unsigned i = 0; i < count; ++i)
        positions.emplace_back("itemPos", std::to_wstring(i + 1), static_cast<int>(i));
    Fill("ddLstChoosePos", positions, &PlayerSlotFrame::OnListBoxChange);
    m_position = static_cast<unsigned>(m_slot) < count ? static_cast<unsigned>(m_slot) : 0;
    SelectValue("ddLstChoosePos", static_cast<int>(m_position));
}

void PlayerSlotFrame::SetPlayerSlotVisible(bool visible)
{
    // Must be set before ApplyType, since the slot control's entries and the visibility of the
    // children depend on it.
    m_visible = visible;
    SetVisible(visible);
    if (visible)
        ApplyType();
}

void PlayerSlotFrame::EnableHostButtons(bool on)
{
    m_host = on;
    SetHostButtonsEnabled(on);
    ApplyType();
}

// Changes only the controls; m_host stays as it is, unlike in EnableHostButtons.
void PlayerSlotFrame::SetHostButtonsEnabled(bool on)
{
    for (const char* name : {"ddLstDifficulty", "ddLstSlotControl", "ddLstChoosePos"})
        if (InterfaceElement* element = FindNamedElement(name))
            element->SetEnabled(on);
}

void PlayerSlotFrame::EnableLocalButtons(bool on)
{
    m_localControls = on;
    for (const char* name : {"ddLstChooseTeam", "ddLstChooseRace", "btnPCheck", "btnEmblem"})
        if (InterfaceElement* element = FindNamedElement(name))
            element->SetEnabled(on && !(m_readyPressed && std::strcmp(name, "btnPCheck") != 0));
}

void PlayerSlotFrame::DisableReadyButton()
{
    if (InterfaceElement* ready = FindNamedElement("btnPCheck"))
        ready->SetEnabled(false);
}

// Locks the team, race and emblem controls while ready and unlocks them after. On the host the
// owning screen is told as well.
void PlayerSlotFrame::SetReadyState(bool pressed)
{
    m_readyPressed = pressed;
    if (auto* ready = dynamic_cast<NewButton*>(FindNamedElement("btnPCheck")))
        ready->SetPressed(pressed);
    for (const char* name : {"ddLstChooseTeam", "ddLstChooseRace", "btnEmblem", "frmEmblem"})
        if (InterfaceElement* element = FindNamedElement(name))
            element->SetEnabled(!pressed);
    if (m_host && m_owner != nullptr)
        m_owner->OnHostReady(pressed);
}

// Packs the row into a network record. The low nine flag bits are slot (0-2), difficulty (3-4),
// team (5-7) and ready (8); higher bits are kept. Slot 2, difficulty 1, team 3 and ready give 2 +
// 8 + 96 + 256 = 0x16A.
void PlayerSlotFrame::FillPlayerSettings(StagingArea::PlayerSettings& record) const
{
    record.networkId = m_settings.networkId;
    uint16_t flags = static_cast<uint16_t>(record.flags & ~0x1FFu);
    flags |= static_cast<uint16_t>(m_slot & 7);
    flags |= static_cast<uint16_t>((m_difficulty & 3) << 3);
    flags |= static_cast<uint16_t>((m_team & 7) << 5);
    bool ready = true;
    if (m_type == SS_Human)
        ready = Ready();
    if (ready)
        flags |= 0x100;
    record.flags = flags;
    record.race = static_cast<int16_t>(m_race >= 1 ? m_race : -1);
    record.teamColour[0] = m_teamColour.r;
    record.teamColour[1] = m_teamColour.g;
    record.teamColour[2] = m_teamColour.b;
    record.stripeColour[0] = m_stripeColour.r;
    record.stripeColour[1] = m_stripeColour.g;
    record.stripeColour[2] = m_stripeColour.b;
    Badge badge;
    badge.SetFromPath(m_emblem.c_str());
    record.badgeFolder = badge.m_location;
    // badgeFile and the badge's m_name must have the same size: this copies by the record's size
    // and OnNetPlayerSettings copies back by the badge's.
    std::memcpy(record.badgeFile, badge.m_name, sizeof(record.badgeFile));
    record.shipSubstitutions = m_type == SS_Human && m_local ? Player::s_defaultEntSubstitutions : 0;
}

const StagingArea::PlayerSettings& PlayerSlotFrame::GetPlayerSettings()
{
    // This also updates m_settings, the baseline UpdateNetwork compares against.
    FillPlayerSettings(m_settings);
    return m_settings;
}

void PlayerSlotFrame::FillHostSettings(StagingArea::HostSettings& host) const
{
    host.slotTypes[m_slot] = static_cast<uint8_t>(m_type);
    host.startPositions[m_slot] = static_cast<uint8_t>(m_position);
}

void PlayerSlotFrame::OnNetPlayerSettings(const StagingArea::PlayerSettings& record, const wchar_t* name,
                                          const MD5Hash& rulesHash)
{
    // New rules can change which races are playable, so the race list is rebuilt first;
    // SetPlayerRace below accepts only ids in that list.
    if (!SlotSameHash(rulesHash, m_rulesHash)) {
        m_rulesHash = rulesHash;
        RefreshRulesData();
        RefreshRaceData();
    }
    m_settings = record;
    m_name = name != nullptr ? name : L"";
    m_difficulty = record.Difficulty();
    SelectValue("ddLstDifficulty", m_difficulty);
    SetPlayerRace(record.race);
    SetPlayerTeam(static_cast<unsigned>(record.Team()));
    SetColours(SlotOpaque(record.teamColour), SlotOpaque(record.stripeColour));
    ApplyType();
    // Written directly rather than through SetReadyState, which would also switch the row's
    // controls and notify the owner.
    m_readyPressed = record.Ready();
    if (auto* ready = dynamic_cast<NewButton*>(FindNamedElement("btnPCheck")))
        ready->SetPressed(m_readyPressed);
    Badge badge;
    badge.m_location = record.badgeFolder;
    std::memcpy(badge.m_name, record.badgeFile, sizeof(badge.m_name));
    const std::string path = badge.GetPath();
    if (path != m_emblem)
        m_emblem = path;
}

void PlayerSlotFrame::OnNetHostSettings(const StagingArea::HostSettings& host)
{
    // Values above SS_Closed are ignored. An unchanged type is skipped, which avoids rebuilding
    // the lists for each host record.
    if (host.slotTypes[m_slot] != static_cast<uint8_t>(m_type) && host.slotTypes[m_slot] <= SS_Closed)
        SetPlayerSlotType(static_cast<SlotStatus>(host.slotTypes[m_slot]));
    SetPlayerPosition(host.startPositions[m_slot]);
}

// Sends the row's record if it differs from the last stored one. Only the side that controls the
// slot sends, and a client needs a nonzero network id first, whereas the host may send without
// one.
void PlayerSlotFrame::UpdateNetwork(StagingArea* staging)
{
    if (staging == nullptr || !m_localControls || (!m_host && m_settings.networkId == 0))
        return;
    StagingArea::PlayerSettings fresh = m_settings;
    FillPlayerSettings(fresh);
    // The serialized forms are compared, so padding in the structs can't look like a change.
    uint8_t a[StagingArea::PlayerSettings::kSize], b[StagingArea::PlayerSettings::kSize];
    fresh.ToBytes(a);
    m_settings.ToBytes(b);
    if (std::memcmp(a, b, sizeof(a)) == 0)
        return;
    m_settings = fresh;
    staging->UpdatePlayerSettings(m_settings);
}

// Host and local rights are cleared before MakeOpen, which derives m_localControls from m_host.
// The ready button is released directly, because SetReadyState(false) would enable the lists that
// were just disabled.
void PlayerSlotFrame::ResetPlayerSettings(int slot)
{
    m_raceListType = kNoRaceList;
    m_settings = StagingArea::PlayerSettings(slot);
    m_host = false;
    m_localControls = false;
    MakeOpen();
    EnableHostButtons(false);
    EnableLocalButtons(false);
    m_readyPressed = false;
    if (auto* ready = dynamic_cast<NewButton*>(FindNamedElement("btnPCheck")))
        ready->SetPressed(false);
}

// Forgets which slot type the race list was built for, so the next RefreshRaceData can't return
// early.
void PlayerSlotFrame::RefreshRulesData() { m_raceListType = kNoRaceList; }

// Builds the race list for the slot type, once per type until RefreshRulesData clears the marker.
// Humans and computers are filtered by separate race properties; a race lacking the property stays
// in. The remembered name is then resolved again, so a choice survives a change of type if the new
// list offers it.
void PlayerSlotFrame::RefreshRaceData()
{
    if (m_raceListType == m_type)
        return;
    m_raceListType = m_type;
    m_raceIds.clear();
    std::vector<std::tuple<std::string, std::wstring, int>> races;
    for (int id = 1; id < Race::GetRaceCount(); ++id) {
        if (!Race::GetRaceIsPlayable(id))
            continue;
        float playable = 1.0f;
        if (m_type == SS_Human && Race::GetRaceNumProp(id, "cfg_race_is_playable_human", playable) && playable < 0.5f)
            continue;
        playable = 1.0f;
        if (m_type == SS_Computer && Race::GetRaceNumProp(id, "cfg_race_is_playable_cpu", playable) && playable < 0.5f)
            continue;
        m_raceIds.push_back(id);
        const wchar_t* display = Race::GetRaceDisplayName(id, L"");
        races.emplace_back("itemMorth", display != nullptr ? display : L"", id);
    }
    Fill("ddLstChooseRace", races, &PlayerSlotFrame::OnRaceChange);
    SetPlayerRace(Race::GetIdFromName(m_raceName));
}

void PlayerSlotFrame::SetColours(const Color_4b& team, const Color_4b& stripe)
{
    m_teamColour = team;
    m_stripeColour = stripe;
    m_teamColour.a = m_stripeColour.a = 0xFF;
    for (const char* name : {"frmEmblem", "frmPlayerInfoLocal"})
        SlotTint(FindNamedElement(name), m_teamColour);
    SlotTint(FindNamedElement("frmStripe"), m_stripeColour);
}

// Takes colours and emblem from the current profile: the computer slot's entries on the host, or
// the local player's. Other slots keep what the network gave them. Both colours and emblem must be
// present, or nothing changes.
void PlayerSlotFrame::RefreshEmblem()
{
    PlayerProfile* profile = SlotProfile();
    if (profile == nullptr)
        return;
    Color_4b team, stripe;
    std::string emblem;
    bool found = false;
    const bool computer = m_type == SS_Computer && m_host;
    if (computer)
        found = profile->GetCPUColours(static_cast<unsigned>(m_slot), team, stripe, false) &&
                profile->GetCPUEmblem(static_cast<unsigned>(m_slot), emblem, false);
    else if (m_type == SS_Human && m_local)
        found = profile->GetTeamColours(team, stripe) && profile->GetEmblem(emblem);
    else
        return;
    if (!found) {
        if (!computer)
            dbWarningfAux(0, "There is no team color and emblem info in the current player profile");
        return;
    }
    SetColours(team, stripe);
    // If the emblem file is gone, the default replaces it in the profile too, so the next refresh
    // finds an existing entry.
    if (!FilePath::FileExists(emblem.c_str())) {
        emblem = kDefaultEmblem;
        if (computer)
            profile->SetCPUEmblem(static_cast<unsigned>(m_slot), emblem.c_str());
        else
            profile->SetEmblem(emblem.c_str());
    }
    m_emblem = emblem;
    for (const char* name : {"frmBadge"})
        if (InterfaceElement* badge = FindNamedElement(name))
            if (badge->m_backgroundGraphic)
                badge->m_backgroundGraphic->TryLoad(emblem.c_str());
}

// Formats milliseconds as seconds with three decimals, clamped to 0-9999: 45 gives "0.045", 1234
// gives "1.234" and 20000 gives "9.999". The clamp keeps the text at five characters.
std::wstring PlayerSlotFrame::PingText(int ms)
{
    if (ms < 0)
        ms = 0;
    if (ms > 9999)
        ms = 9999;
    wchar_t text[16];
    std::swprintf(text, 16, L"%d.%03d", ms / 1000, ms % 1000);
    return text;
}

void PlayerSlotFrame::SetPing(int ms)
{
    m_ping = PingText(ms);
    if (InterfaceElement* label = FindNamedElement("txtLblpingpl1"))
        MenuSupport::SetElementText(label, m_ping.c_str());
}

// Handles the slot type, team, position and difficulty lists, told apart by entry name. The type
// names must be tested before the final branch, because "Human" and "Closed" also appear in the
// difficulty list. Team, position and difficulty only change members here; UpdateNetwork picks
// them up later.
void PlayerSlotFrame::OnListBoxChange(InterfaceElement* entry)
{
    PlayerSlotFrame* slot = SlotOf(entry);
    if (slot == nullptr || entry == nullptr)
        return;
    const std::string& name = entry->GetName();
    if (name == "Human")
        slot->MakeOpen();
    else if (name == "Closed")
        slot->MakeClosed();
    else if (name == "CPU")
        slot->MakeCPUPlayer();
    else if (name == "itemTeam")
        slot->m_team = static_cast<unsigned>(entry->m_customData3) & 7;
    else if (name == "itemPos")
        slot->m_position = static_cast<unsigned>(entry->m_customData3);
    else
        slot->m_difficulty = entry->m_customData3 >= 0 && entry->m_customData3 < kDifficulties ? entry->m_customData3
                                                                                                  : slot->m_difficulty;
}

void PlayerSlotFrame::OnRaceChange(InterfaceElement* entry)
{
    PlayerSlotFrame* slot = SlotOf(entry);
    if (slot == nullptr || entry == nullptr)
        return;
    // Id and name are stored together: the id goes into the record, and the name lets
    // RefreshRaceData find the race again after a rebuild.
    slot->m_race = entry->m_customData3;
    const char* name = Race::GetRaceName(entry->m_customData3, "");
    slot->m_raceName = name != nullptr ? name : "";
}

void PlayerSlotFrame::OnReadyClicked(InterfaceElement* button)
{
    if (PlayerSlotFrame* slot = SlotOf(button))
        slot->SetReadyState(!slot->m_readyPressed);
}

void PlayerSlotFrame::OnEmblemClicked(InterfaceElement*)
{
    PlayerSetup* setup = PlayerSetup::Find();
    if (setup == nullptr)
        return;
    setup->SetPlayerToSetup(true, -1);
    setup->EnableChatNameTextInput(false);
    NewUIScreenManager::i()->ActivateScreen(setup, ST_Add);
}

// Finds the slot through the clicked button's parents and points the setup screen at its index and
// name, so the edits go to this computer slot's profile entries instead of the local player's.
void PlayerSlotFrame::OnCPUEmblemClicked(InterfaceElement* element)
{
    PlayerSlotFrame* slot = SlotOf(element);
    PlayerSetup* setup = PlayerSetup::Find();
    if (slot == nullptr || setup == nullptr)
        return;
    setup->SetPlayerToSetup(false, slot->m_slot);
    setup->EnableChatNameTextInput(false);
    setup->SetCPUName(slot->m_name.c_str());
    NewUIScreenManager::i()->ActivateScreen(setup, ST_Add);
}

}  // namespace UI
