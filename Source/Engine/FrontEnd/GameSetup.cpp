/*
 * Runs the screen on which a match is put together, alone against computers or over a network
 * session, and hands the result to GameSettings. The drop-downs and the PlayerSlotFrame objects
 * hold the choices, and m_hostSettings is the packed record of them that the staging area
 * exchanges. OnPostLoad has to bind the elements before InitializeSkirmish or
 * InitializeMultiplayer fills them through their common Initialize. From then on Update drives the
 * work: a host packs its controls and sends the record when it differs, while a peer writes
 * incoming records back into its controls. StartGame leads to ApplyGameSettings, directly in a
 * skirmish and through OnNetStartGame in multiplayer.
 */
#include "Source/Engine/FrontEnd/GameSetup.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "Port/Corvask/Private/Corvask.h"
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/FrontEnd/ChatUI.h"
#include "Source/Engine/GameOptions.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/MD5Order.h"
#include "Source/Engine/Menus/GameTypeInfo.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/PlayerSetup.h"
#include "Source/Engine/Menus/SaveLoadDialog.h"
#include "Source/Engine/Network/NetworkServices.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/gameSettings.h"
#include "Source/NetworkSession/source/NetDescriptions.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/LuaUserInterface.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/TextInput.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "VRK3/Public/Emu/Win/VRK.MMSystem.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/Localizer/CheckedFormat.h"

namespace UI {

namespace {

// Looks an id up in the localiser. An id without a translation comes back as its own characters,
// so plain text in a screen file is shown as written, and an empty id gives an empty text.
std::wstring SetupText(const std::string& id, uint32_t room = 2048)
{
    // One element more than room, zero-filled, leaves space for the terminator behind a text of
    // full length.
    std::vector<wchar_t> out(room + 1, L'\0');
    if (!id.empty() && Localizer::ConvertLocIDToLocalized(id.c_str(), out.data(), room + 1))
        return out.data();
    return std::wstring(id.begin(), id.end());
}

// Null when there is no profile manager or no current profile; callers have to test for it.
PlayerProfile* SetupProfile()
{
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    return profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
}

// Widens byte by byte without decoding, so it suits ASCII names and ids.
std::wstring SetupWiden(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// A text as the player reads it: a localisation reference ("$" and its number) becomes its text,
// anything else stays as it is.
std::wstring SetupLocalised(const std::wstring& text)
{
    // A reference needs the "$" and at least one more character; a text of more than 64 characters
    // is taken as plain text.
    if (text.size() < 2 || text[0] != L'$' || text.size() > 64)
        return text;
    std::string id;
    for (wchar_t c : text) {
        // One character outside ASCII makes the whole text plain, which also keeps the narrowing
        // cast below lossless.
        if (c <= 0 || c >= 128)
            return text;
        id += static_cast<char>(c);
    }
    return SetupText(id);
}

// The level's name as the player reads it: its description, else its file name.
std::wstring LevelDisplayName(const LevelDesc& level)
{
    return !level.description.empty() ? level.description : SetupWiden(level.name);
}

// Puts one number into a format that comes from a screen file or the localiser, and cuts the
// result to room characters. The file and key name the place the format was read from.
std::wstring SetupFormatInt(const std::wstring& format, int value, uint32_t room, const char* file, const char* key)
{
    const std::wstring fixed = VRK::Game::GetFixedWideFormat(format);
    return FormatChecked(fixed.c_str(), {value}, file, key).substr(0, room);
}

// Orders entries by the text NewEntry stored in them, which is the text on display. With the level
// format "%d: %s" the player count therefore sorts first: "2: Zeta" comes before "4: Alpha".
bool ByText(ListBoxItem* a, ListBoxItem* b)
{
    return a->m_customDataWString < b->m_customDataWString;
}

}  // namespace

// The chat panel lives as long as the screen, so the methods below use m_chat without testing it.
GameSetup::GameSetup(const char* name) : NewUIScreen(name), m_chat(std::make_unique<ChatUI>()) {}

GameSetup::~GameSetup()
{
    // The lobby must let go of this object before anything is torn down, or a late event would
    // reach a dead screen.
    StopLobbyEvents();
    // The staging area was given this screen as its callback object, so it goes while the slots
    // still exist.
    m_staging.reset();
    // Slots the screen file gave no place are the screen's own.
    for (PlayerSlotFrame* slot : m_slots)
        if (slot != nullptr && slot->GetParent() == nullptr)
            delete slot;
    // The row belongs to the screen only while it is detached. Once AddChildR has put it into the
    // game type frame, the frame is responsible for it and deleting it here would free it twice.
    if (m_gameTypeRowOwned)
        delete m_gameTypeRow;
}

// Gives null when there is no screen manager or no such screen. Handlers that have no element of
// this screen at hand, such as those of dialogs, come through here instead of keeping a pointer.
GameSetup* GameSetup::Find()
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    return screens != nullptr ? dynamic_cast<GameSetup*>(screens->FindScreen(NAME, false)) : nullptr;
}

void GameSetup::OnPreLoadFile(LuaConfig& config) { config.SetNumber("LM_Disconnected", 1); }

void GameSetup::OnLoad(LuaConfig& config)
{
    // The config value is a localisation id and is resolved at once. The fallback applies when the
    // key is missing; a key that is present but empty yields an empty text.
    const auto text = [&](const char* key, std::wstring& out, const wchar_t* fallback) {
        std::string id;
        out = config.GetString(key, id) ? SetupText(id) : std::wstring(fallback);
    };
    text("titleSkirmish", m_titleSkirmish, L"");
    text("titleMultiplayer", m_titleMultiplayer, L"");
    text("subtitleSkirmish", m_subtitleSkirmish, L"");
    text("fStringCPU", m_fStringCPU, L"CPU%d");
    text("levelString", m_levelString, L"%d: %s");
    text("hideLobbyPlayersText", m_hideLobbyPlayersText, L"");
    text("showLobbyPlayersText", m_showLobbyPlayersText, L"");
    config.GetString("defaultThumbnail", m_defaultThumbnail);
    // The two multiplayer subtitles stay ids here. UpdateMapName resolves them when it formats the
    // line.
    config.GetString("subtitleMultiplayerJoinID", m_subtitleJoinId);
    config.GetString("subtitleMultiplayerHostID", m_subtitleHostId);
    config.GetIntArray("posSkirmish", m_posSkirmish, 2);
    config.GetIntArray("posMultiplayer", m_posMultiplayer, 2);
    // The chat panel's message formats, in the order the panel takes them.
    static const char* const kChatFormats[ChatUI::kFormats] = {
        "sayFormatID",       "whisperFormatID",    "whisperEchoFormatID", "replyFormatID",   "replyEchoFormatID",
        "playerJoinedFormatID", "playerLeftFormatID", "inviteFormatID",     "inviteEchoFormatID", "playerNameFormatID",
        "playerAFKFormatID", "playerInLobbyFormatID", "playerInGameFormatID"};
    // A missing key still adds an empty format, because the panel tells the formats apart by their
    // place in the list.
    std::vector<std::wstring> formats;
    for (const char* key : kChatFormats) {
        std::wstring format;
        text(key, format, L"");
        formats.push_back(format);
    }
    m_chat->SetChatFormats(formats);
}

// Binds the screen file's elements by name and connects the buttons. An element the file lacks
// stays null, so later code tests these pointers before use. The slots are made last because they
// are built from the templates found here.
void GameSetup::OnPostLoad()
{
    auto* chatInput = dynamic_cast<NewTextInput*>(FindNamedElement("txtInputChat"));
    auto* send = dynamic_cast<NewButton*>(FindNamedElement("txtBtnSEND"));
    m_chat->SetFrameRoot(FindNamedElement("frmRootChatBox"));
    m_chat->SetListMessages(dynamic_cast<NewListBox*>(FindNamedElement("lstBoxChat")), false);
    m_chat->SetListMessagesTemplate(dynamic_cast<ListBoxItem*>(FindNamedElement("lstBoxChatTemplate")));
    m_chat->SetInputChat(chatInput);
    m_chat->SetButtonSend(send);
    m_chat->SetButtonSuppress(dynamic_cast<NewButton*>(FindNamedElement("btnSuppress")));
    // A screen file may also list the lobby's members beside the chat.
    m_chat->SetListPlayers(dynamic_cast<NewListBox*>(FindNamedElement("lstBoxLobbyPlayers")));
    m_chat->SetListPlayersTemplate(dynamic_cast<ListBoxItem*>(FindNamedElement("lstBoxLobbyPlayersTemplate")));
    if (chatInput != nullptr) {
        // A reload runs this again: the input keeps one accept handler.
        chatInput->DisconnectOnAccept();
        chatInput->ConnectOnAccept(&GameSetup::OnSendClicked);
    }
    if (send != nullptr && !send->m_clickSignal.Contains(&GameSetup::OnSendClicked))
        send->m_clickSignal.Connect(&GameSetup::OnSendClicked);
    m_itemTemplate = FindNamedElement("listBoxItemToClone");
    m_optionTemplate = FindNamedElement("frmOptionToClone");
    m_levelList = dynamic_cast<NewDropDownListBox*>(FindNamedElement("ddLstChooseMap"));
    m_slotParent = FindNamedElement("frmPlayerSlots");
    m_slotTemplate = FindNamedElement("frmplr1frm");
    m_gameTypeFrame = FindNamedElement("GameTypeFrame");
    m_optionFrame = FindNamedElement("frmOptFrame");
    // The game type row is a clone of a hidden template. It has to outlive the option rows, which
    // are destroyed with each change of rules, so the screen keeps it and moves it in and out of
    // its frame.
    if (InterfaceElement* row = FindNamedElement("frmGameTypeToClone")) {
        m_gameTypeRow = row->clone();
        m_gameTypeRow->SetName("frmGameType");
        m_gameTypeRow->SetVisible(true);
        m_gameTypeRowOwned = true;
        row->SetVisible(false);
        // The lookup goes through the clone, not the screen, since the template holds an element
        // of the same name.
        m_rulesList = dynamic_cast<NewDropDownListBox*>(m_gameTypeRow->FindNamedElement("ddLstOptionChoices"));
        if (auto* info = dynamic_cast<NewButton*>(m_gameTypeRow->FindNamedElement("btnGameInfo")))
            info->m_clickSignal.Connect(&GameSetup::OnGameInfoClicked);
    }
    // Templates serve for cloning and stay hidden; NewEntry and LoadGameOptions make their clones
    // visible again.
    for (InterfaceElement* hidden : {m_itemTemplate, m_optionTemplate, m_slotTemplate})
        if (hidden != nullptr)
            hidden->SetVisible(false);
    // Connects a handler once even if the file is loaded again; a second connection would run the
    // handler twice for one click.
    const auto connect = [&](const char* name, void (*handler)(InterfaceElement*)) {
        if (auto* button = dynamic_cast<NewButton*>(FindNamedElement(name)))
            if (!button->m_clickSignal.Contains(handler))
                button->m_clickSignal.Connect(handler);
    };
    connect("txtBtnLOADGAME", &GameSetup::OnLoadGameClicked);
    connect("txtBtnLOADRECORDEDGAME", &GameSetup::OnLoadRecordedGameClicked);
    connect("txtBtnOPTIONPRESETS", &GameSetup::OnPresetsClicked);
    connect("m_btnBack", &GameSetup::OnBackClicked);
    connect("txtBtnSTARTGAME", &GameSetup::OnStartGameClicked);
    CreateSlots();
    FillChatStateData();
}

// Records where the chat list lies on the screen, in pixels, along with the two toggle texts.
// Without the list the position and size keep the defaults of ChatStateData.
void GameSetup::FillChatStateData()
{
    m_chatState = ChatStateData();
    if (InterfaceElement* list = FindNamedElement("lstBoxChat")) {
        const Vector_2i position = list->CalcPosPixels();
        const Vector_2i size = list->CalcSizePixels();
        m_chatState.x = position.x;
        m_chatState.y = position.y;
        m_chatState.width = size.x;
        m_chatState.height = size.y;
    }
    m_chatState.hideLobbyPlayersText = m_hideLobbyPlayersText;
    m_chatState.showLobbyPlayersText = m_showLobbyPlayersText;
}

// Makes the slots that do not exist yet. Both OnPostLoad and Initialize call it, and a slot that
// is already there is left alone, so a second call changes nothing.
void GameSetup::CreateSlots()
{
    for (int i = 0; i < kSlots; ++i) {
        if (m_slots[i] != nullptr)
            continue;
        char name[16];
        std::snprintf(name, sizeof(name), "playerSlot%d", i);
        m_slots[i] = new PlayerSlotFrame(m_slotTemplate, 0, i, m_itemTemplate, m_slotParent, name, this);
        if (m_slotParent == nullptr) {
            // A screen file without the slots' parent: the slots live on the screen's root.
            if (InterfaceElement* root = Root())
                root->AddChildR(m_slots[i]);
        }
        if (m_slotTemplate != nullptr) {
            Rect_i rect = m_slotTemplate->CalcRectPixels();
            // The slots are stacked downwards from the template: with the template at y 100 and 40
            // high, slot 2 lands at 100 + 2 * 40 = 180.
            rect.y += i * rect.height;
            m_slots[i]->SetRectPixels(rect);
        }
        m_slots[i]->SetParentNewUIScreen(this);
    }
}

// Builds a drop-down entry from the item template, or a plain text item when there is no template
// or its clone is no ListBoxItem. The shown text is kept in m_customDataWString as well, where
// sorting, the rules lookup and the lobby's map name read it. The caller has to insert the entry
// into a list.
ListBoxItem* GameSetup::NewEntry(const char* name, const std::wstring& text)
{
    ListBoxItem* item = m_itemTemplate != nullptr ? dynamic_cast<ListBoxItem*>(m_itemTemplate->clone())
                                                  : new TextListBoxItem(name, text.c_str());
    if (item == nullptr)
        item = new TextListBoxItem(name, text.c_str());
    item->SetName(name);
    MenuSupport::SetElementText(item, text.c_str());
    item->m_customDataWString = text;
    // The clone comes from a template that OnPostLoad hid, so it has to be shown explicitly.
    item->SetVisible(true);
    item->SetEnabled(true);
    return item;
}

// A name the screen file does not have is passed over silently. ShowElement and EnableElement work
// the same way, so callers need no check of their own.
void GameSetup::SetText(const char* element, const std::wstring& text)
{
    if (InterfaceElement* e = FindNamedElement(element))
        MenuSupport::SetElementText(e, text.c_str());
}

void GameSetup::ShowElement(const char* element, bool show)
{
    if (InterfaceElement* e = FindNamedElement(element))
        e->SetVisible(show);
}

void GameSetup::EnableElement(const char* element, bool on)
{
    if (InterfaceElement* e = FindNamedElement(element))
        e->SetEnabled(on);
}

// Numbers a computer player by its zero-based slot: slot 3 with the format "CPU%d" gives "CPU3".
// The name is held to 31 characters.
std::wstring GameSetup::CPUName(int slot) const
{
    std::wstring name = SetupFormatInt(m_fStringCPU.empty() ? L"CPU%d" : m_fStringCPU, slot, 31, GetFileName().c_str(), "fStringCPU");
    return name.substr(0, 31);
}

// The player of a skirmish counts as host, so the host branches of the shared code serve this case
// too. Type and host flag have to be set before Initialize, which chooses its path by them.
void GameSetup::InitializeSkirmish()
{
    m_screenType = 0;
    m_host = true;
    m_announceSession = false;
    m_leaveRequest = false;
    m_leaveReason = 0;
    m_openSlots = -1;
    ShowElement("txtLblIPADDRESS", false);
    Initialize();
}

// Takes over the session and passes it on to a new staging area. Without a session the player
// counts as a peer.
void GameSetup::InitializeMultiplayer(std::unique_ptr<Net::Session> session, unsigned long long lobbyId)
{
    m_screenType = 1;
    // Has to be read before the session is moved into the staging area below, which leaves the
    // local pointer empty.
    m_host = session != nullptr && session->IsHost();
    // Makes the host's first UpdateLobbySession announce the session; later calls change the
    // announced one.
    m_announceSession = m_host;
    m_leaveRequest = false;
    ShowElement("txtLblIPADDRESS", false);
    m_staging.reset();
    m_lobbyId = lobbyId;
    // No player count has been given to the session yet; -1 differs from an ordinary number of
    // open slots, so UpdateLobbySession writes the first one.
    m_openSlots = -1;
    m_staging = std::make_unique<StagingArea>(std::move(session), this, lobbyId);
    Initialize();
    // Registered after Initialize, so that lobby events find the slots and lists already set up.
    if (Lobby* lobby = ApplicationLobby())
        lobby->SetEventCallback(this);
}

// Brings the screen into its starting state for either mode. The order counts: options and level
// list are emptied first, the game types are filled next, and the slots follow, because the number
// of slots depends on the level that is known by then.
void GameSetup::Initialize()
{
    CreateSlots();
    m_hostSettings = StagingArea::HostSettings();
    for (int i = 0; i < kSlots; ++i)
        m_slots[i]->ResetPlayerSettings(i);
    // With -1 the choice of game type 0 further on is seen as new; OnGameTypeSelect ignores an
    // index equal to the current one.
    m_gameType = -1;
    const bool multiplayer = m_screenType == 1;
    ShowElement("frmRootChatBox", multiplayer);
    ShowElement("txtLblPING", multiplayer);
    ShowElement("txtLblOK", multiplayer);
    ShowElement("btnSuppress", multiplayer && m_connectionType == 1);
    ShowElement("txtLblTYPESUPPRESSOPTION", multiplayer && m_connectionType == 1);
    ShowElement("txtBtnLOADGAME", !multiplayer);
    EnableElement("txtBtnLOADGAME", !multiplayer && SaveLoadDialog::DoSavedSkirmishExist());
    const bool recordings = SaveLoadDialog::RecordingsEnabled();
    ShowElement("txtBtnLOADRECORDEDGAME", recordings);
    EnableElement("txtBtnLOADRECORDEDGAME", recordings && SaveLoadDialog::DoSavedRecordedExist());
    ShowElement("txtBtnOPTIONPRESETS", m_host);

    ClearGameOptions();
    if (m_levelList != nullptr)
        m_levelList->ClearListBox();
    // ClearGameOptions has just detached the row, so it goes back into its frame here. The flag
    // must change together with the parent, since the destructor decides by it whether to delete
    // the row.
    if (m_gameTypeFrame != nullptr && m_gameTypeRow != nullptr && m_gameTypeRow->GetParent() == nullptr) {
        m_gameTypeFrame->AddChildR(m_gameTypeRow);
        m_gameTypeRowOwned = false;
        m_gameTypeRow->SetParentNewUIScreen(this);
    }
    FillGameTypeOptions();

    if (multiplayer) {
        SetText("txtLblTITLE", m_titleMultiplayer);
        // Filled once a level is known (UpdateMapName).
        SetText("txtLblSUBTITLE", std::wstring());
        // In multiplayer the controls start locked. OnNetPlayerSettings unlocks them when the
        // record of the local player arrives and that player is the host.
        EnableGameOptions(false);
    } else {
        SetText("txtLblTITLE", m_titleSkirmish);
        SetText("txtLblSUBTITLE", m_subtitleSkirmish);
        EnableGameOptions(true);
    }
    if (m_host)
        InitializePlayersFrame();
    ShowElement("txtBtnSTARTGAME", m_host);
    EnableElement("txtBtnSTARTGAME", m_host);

    m_rulesHash = MD5Hash();
    if (!m_host) {
        // A peer knows the player count from the host's first record only: until then no slot
        // is laid out, and that record always lays them out, whatever count the screen had.
        m_playerCount = 0;
        ResizeMaxPlayers(0);
        if (m_levelList != nullptr) {
            // Gives a peer's list one entry until the host's record comes in;
            // UpdateClientHostSettings then writes the level's name into whichever entry is
            // selected.
            ListBoxItem* entry = NewEntry("level", SetupText("$1207"));
            entry->m_customData3 = 0;
            m_levelList->InsertListBoxItem(entry, false);
        }
        m_levelHash = MD5Hash();
    } else if (multiplayer) {
        // In a skirmish the choice of game type has already filled levels and options. Hosted
        // multiplayer returns early from FillGameTypeOptions, so both are filled here.
        FillLevelListBox();
        if (GameOptions* options = GameOptions::i())
            m_rulesHash = options->GetRules();
        LoadGameOptions();
    }
    // If nothing has been selected so far, the first entry is, so that code reading the selected
    // index finds an entry.
    if (m_levelList != nullptr && m_levelList->ListBox() != nullptr &&
        m_levelList->ListBox()->GetSelectedIndex() < 0 && m_levelList->ListBox()->GetItemCount() > 0)
        m_levelList->SelectItem(0);
}

// In a skirmish the list offers the library's rule sets. In multiplayer the rules are settled with
// the session, so a host sees one locked entry and a peer gets its entry later from
// UpdateClientHostSettings.
void GameSetup::FillGameTypeOptions()
{
    // The mode is set before the level list is read further on; skirmish uses the multiplayer
    // levels as well.
    LevelManager::instance()->SetMode(LevelDesc::Multiplayer);
    if (m_rulesList != nullptr)
        m_rulesList->ClearListBox();
    GameRulesLibrary* library = GameRulesLibrary::Instance();
    if (m_screenType == 1) {
        if (m_host && GameOptions::i() != nullptr && library != nullptr && m_rulesList != nullptr) {
            m_rulesHash = GameOptions::i()->GetRules();
            if (const auto* rules = library->GetDescription(m_rulesHash)) {
                ListBoxItem* entry = NewEntry(rules->fileName.c_str(), rules->displayName);
                m_rulesList->InsertListBoxItem(entry, false);
                m_rulesList->SelectItem(0);
            }
        } else if (!m_host) {
            m_rulesHash = MD5Hash();
        }
        if (m_rulesList != nullptr)
            m_rulesList->SetEnabled(false);
        return;
    }
    if (m_rulesList != nullptr) {
        m_rulesList->SetEnabled(true);
        if (library != nullptr) {
            std::vector<const MD5Hash*> sets;
            library->GetAllGameRuleSets(sets);
            for (const MD5Hash* hash : sets) {
                // A set without a description has no name to show and is left out.
                const auto* rules = library->GetDescription(*hash);
                if (rules == nullptr)
                    continue;
                ListBoxItem* entry = NewEntry(rules->fileName.c_str(), rules->displayName);
                entry->m_clickSignal.Connect(&GameSetup::OnGameTypeSelectHandler);
                m_rulesList->InsertListBoxItem(entry, false);
            }
        }
    }
    const int index = m_gameType < 0 ? 0 : m_gameType;
    if (m_rulesList != nullptr)
        m_rulesList->SelectItem(index);
    // Called outright so that the rules take effect even if SelectItem does not run the click
    // handler. If it did, the index equals m_gameType by now and this call returns at once.
    OnGameTypeSelect(index);
}

// Switches a skirmish to another rule set and rebuilds what depends on it: options, levels and the
// slots' rules and races. A repeated index is ignored, and so are calls in multiplayer, where the
// host's record decides.
void GameSetup::OnGameTypeSelect(int index)
{
    if (m_screenType == 1 || index == m_gameType)
        return;
    GameRulesLibrary* library = GameRulesLibrary::Instance();
    const MD5Hash* hash = nullptr;
    if (m_rulesList != nullptr) {
        ListBoxItem* entry = m_rulesList->ListBox() != nullptr ? m_rulesList->ListBox()->GetListBoxItem(index) : nullptr;
        if (entry == nullptr)
            return;
        // The set is found by the name on display, which NewEntry stored in the entry.
        if (library != nullptr)
            hash = library->GetGuid(entry->m_customDataWString.c_str());
    } else if (library != nullptr) {
        // Without a rules list on the screen the index counts straight into the library's sets;
        // outside their range no hash is found and the current rules stay.
        std::vector<const MD5Hash*> sets;
        library->GetAllGameRuleSets(sets);
        hash = index >= 0 && index < static_cast<int>(sets.size()) ? sets[index] : nullptr;
    }
    // The level list is about to be refilled, and the same index may then mean another level.
    // Without the reset OnMapSelect would take it for a repeat and ignore it.
    m_lastLevel = -1;
    m_gameType = index;
    if (hash != nullptr) {
        m_rulesHash = *hash;
        // Comes before the options and levels are loaded below, as they have to match the new
        // rules.
        GameSettings::Restart(m_rulesHash, true);
    }
    // Destroys the old option rows; the game type row is taken out beforehand and put back right
    // after.
    ClearGameOptions();
    if (m_gameTypeFrame != nullptr && m_gameTypeRow != nullptr && m_gameTypeRow->GetParent() == nullptr) {
        m_gameTypeFrame->AddChildR(m_gameTypeRow);
        m_gameTypeRowOwned = false;
        m_gameTypeRow->SetParentNewUIScreen(this);
    }
    LoadGameOptions();
    FillLevelListBox();
    // The slots come last, when rules and levels are in place.
    for (PlayerSlotFrame* slot : m_slots)
        if (slot != nullptr) {
            slot->RefreshRulesData();
            slot->RefreshRaceData();
        }
}

// Builds one row with a drop-down for each visible choice and selects the value stored in the
// profile, else the default. m_optionLists takes the drop-downs in the order of the visible
// choices. Code that walks the choices later relies on this and steps through the lists only at
// visible ones: with A visible, B hidden and C visible, list 1 belongs to C.
void GameSetup::LoadGameOptions()
{
    GameOptions* options = GameOptions::i();
    if (options == nullptr)
        return;
    PlayerProfile* profile = SetupProfile();
    GameSettings* settings = GameSettings::Instance();
    const std::string rulesName = options->GetRulesName();
    const std::vector<GameOptions::Choice>& choices = options->choices();
    for (uint32_t index = 0; index < choices.size(); ++index) {
        const GameOptions::Choice& choice = choices[index];
        if (!choice.IsVisible())
            continue;
        const std::string rowName = "frameOption_" + choice.GetName();
        // Without a template the row is a bare frame. It contains no drop-down, so the choice gets
        // no entry in m_optionLists.
        InterfaceElement* row = m_optionTemplate != nullptr ? m_optionTemplate->clone() : new NewFrame(nullptr, "");
        row->SetName(rowName.c_str());
        row->SetVisible(true);
        row->SetHelpTip(choice.GetTooltip().c_str());
        if (m_optionFrame != nullptr) {
            // The option frame may be a list box or an ordinary frame. A row enters a list box as
            // an item if it is one, otherwise it becomes a plain child.
            if (auto* list = dynamic_cast<NewListBox*>(m_optionFrame)) {
                auto* item = dynamic_cast<ListBoxItem*>(row);
                if (item != nullptr)
                    list->InsertListBoxItem(item, false);
                else
                    m_optionFrame->AddChildR(row);
            } else {
                m_optionFrame->AddChildR(row);
            }
            row->SetParentNewUIScreen(this);
        }
        if (InterfaceElement* label = row->FindNamedElement("txtLblOptionName"))
            MenuSupport::SetElementText(label, choice.GetLocName().c_str());
        auto* box = dynamic_cast<NewDropDownListBox*>(row->FindNamedElement("ddLstOptionChoices"));
        if (box == nullptr) {
            // With no frame to take the row in, nothing else would free it.
            if (m_optionFrame == nullptr)
                delete row;
            continue;
        }
        m_optionLists.push_back(box);
        for (uint32_t j = 0; j < choice.GetNumOptions(); ++j) {
            const std::string entryName = "itemChoice" + choice.GetOptionValue(j);
            ListBoxItem* entry = NewEntry(entryName.c_str(), choice.GetOptionName(j));
            // The entry carries the index of its choice, the index of its option and the option's
            // value, so that it can be traced back without its text.
            entry->m_customData = index;
            entry->m_customData3 = static_cast<int32_t>(j);
            entry->m_customDataString = choice.GetOptionValue(j);
            box->InsertListBoxItem(entry, false);
        }
        // The default stands unless the profile holds a value that one of the options still has. A
        // stored value that matches none is passed over.
        int selected = choice.GetDefault();
        char stored[256] = {};
        if (profile != nullptr && profile->GetGameSetting(rulesName.c_str(), choice.GetName().c_str(), stored,
                                                          static_cast<int>(sizeof(stored)))) {
            for (uint32_t j = 0; j < choice.GetNumOptions(); ++j)
                if (choice.GetOptionValue(j) == stored) {
                    selected = static_cast<int>(j);
                    // The restored value is written to the live settings too, so that they agree
                    // with what the drop-down shows.
                    if (settings != nullptr)
                        settings->setSetting(choice.GetName().c_str(), stored);
                }
        }
        box->SelectItem(selected);
    }
    // The button for more options appears from eight drop-downs upwards.
    ShowElement("txtBtnMOREOPTIONS", m_optionLists.size() >= 8);
}

// Removes the option rows but keeps the game type row. LoadGameOptions builds new rows afterwards.
void GameSetup::ClearGameOptions()
{
    // The row is detached first, so that emptying the frames below cannot destroy it. While it has
    // no parent the screen owns it.
    if (m_gameTypeRow != nullptr && m_gameTypeRow->GetParent() != nullptr) {
        m_gameTypeRow->GetParent()->RemoveChildR(m_gameTypeRow);
        m_gameTypeRowOwned = true;
    }
    if (auto* list = dynamic_cast<NewListBox*>(m_optionFrame))
        list->ClearListBox();
    else if (m_optionFrame != nullptr)
        m_optionFrame->DestroyAllChildren();
    // The pointers lead into the rows just removed and must not outlive them.
    m_optionLists.clear();
}

// Lists the catalogue's levels sorted by text and selects the one last played. Each entry gets the
// level's file name as its name and its catalogue index in m_customData3, because after sorting
// the place in the list says nothing about the place in the catalogue.
void GameSetup::FillLevelListBox()
{
    if (m_levelList == nullptr)
        return;
    m_levelList->ClearListBox();
    LevelManager* levels = LevelManager::instance();
    std::vector<ListBoxItem*> entries;
    for (uint32_t i = 0; i < levels->GetLevelCount(); ++i) {
        const LevelDesc* level = levels->GetLevel(i, false);
        if (level == nullptr)
            continue;
        const std::wstring format = VRK::Game::GetFixedWideFormat(m_levelString);
        // With the fallback format "%d: %s" a level for four players named Arena reads "4: Arena".
        // The text is cut to 128 characters.
        const std::wstring text = FormatChecked(format.c_str(), {static_cast<int>(level->maxPlayers), LevelDisplayName(*level)},
                                                GetFileName().c_str(), "levelString").substr(0, 128);
        ListBoxItem* entry = NewEntry(level->name.c_str(), text.c_str());
        entry->m_customData3 = static_cast<int32_t>(i);
        entry->m_clickSignal.Connect(&GameSetup::OnMapSelectHandler);
        entries.push_back(entry);
    }
    VRK::StdLib::Sort::sort(entries.begin(), entries.end(), ByText);
    for (ListBoxItem* entry : entries)
        m_levelList->InsertListBoxItem(entry, false);
    MenuSupport::SelectLastLevelFromProfile(m_levelList, m_screenType == 0);
    // Applies the selection even if selecting did not run the click handler; an entry that is
    // already current is ignored by OnMapSelect.
    if (m_levelList->ListBox() != nullptr)
        OnMapSelect(m_levelList->ListBox()->GetSelectedIndex());
}

// Goes from a list position to the level by way of the catalogue index stored in the entry. Null
// means that the entry does not stand for a level, for example because there is no such entry or
// its index is negative.
LevelDesc* GameSetup::LevelOfEntry(int entry) const
{
    if (m_levelList == nullptr || m_levelList->ListBox() == nullptr)
        return nullptr;
    ListBoxItem* item = m_levelList->ListBox()->GetListBoxItem(entry);
    if (item == nullptr || item->m_customData3 < 0)
        return nullptr;
    LevelDesc* level = LevelManager::instance()->GetLevel(static_cast<uint32_t>(item->m_customData3), false);
    // An entry whose catalogue index now names another level is as gone as one past the end.
    return level != nullptr && level->name == item->GetName() ? level : nullptr;
}

// Takes a level chosen from the list. A host whose occupied slots would not fit on the new level
// is asked first, and nothing but the ready states changes until the answer comes.
void GameSetup::OnMapSelect(int entry)
{
    if (entry == m_lastLevel)
        return;
    LevelDesc* level = LevelOfEntry(entry);
    if (level == nullptr)
        return;
    if (m_host && m_screenType == 1) {
        unsigned occupied = 0;
        // People and computers both need a place on the level; open and closed slots do not count.
        for (uint8_t type : m_hostSettings.slotTypes)
            occupied += type == SS_Human || type == SS_Computer ? 1 : 0;
        const unsigned max = static_cast<unsigned>(level->maxPlayers);
        // With five occupied of six slots, a level for four is smaller than both numbers and
        // brings up the question. With three occupied it would be taken without asking.
        if (max < occupied && max < m_playerCount) {
            // The line-up is in doubt now, so everyone has to declare themselves ready again.
            for (unsigned i = 0; i < m_playerCount; ++i)
                m_slots[i]->SetReadyState(false);
            std::wstring text = SetupText("$1050", 4096);
            // The argument is a wide string, so "%s" becomes "%ls". The search goes on three
            // characters later, past the replacement just written.
            for (size_t at = text.find(L"%s"); at != std::wstring::npos; at = text.find(L"%s", at + 3))
                text.replace(at, 2, L"%ls");
            const std::wstring out = FormatChecked(text.c_str(), {LevelDisplayName(*level)}, "locale", "$1050").substr(0, 4096);
            // The dialog's handlers capture nothing and answer later, so the chosen entry waits in
            // this member. m_lastLevel keeps the old entry until then.
            m_pendingLevel = entry;
            MenuSupport::ShowYesNoDialog(
                out.c_str(),
                [](InterfaceElement*) {
                    // Screen and entry are looked up afresh, because either may have changed while
                    // the question was open.
                    if (GameSetup* setup = GameSetup::Find())
                        if (LevelDesc* chosen = setup->LevelOfEntry(setup->m_pendingLevel)) {
                            setup->m_lastLevel = setup->m_pendingLevel;
                            setup->SetLevel(*chosen);
                        }
                },
                [](InterfaceElement*) {
                    if (GameSetup* setup = GameSetup::Find())
                        if (setup->m_levelList != nullptr && setup->m_lastLevel >= 0)
                            setup->m_levelList->SelectItem(setup->m_lastLevel);
                });
            return;
        }
    }
    m_lastLevel = entry;
    SetLevel(*level);
}

// Shows a level's picture, or the default one from the screen file if the path is empty or does
// not load.
void GameSetup::ShowThumbnail(const std::string& path)
{
    InterfaceElement* thumbnail = FindNamedElement("frmMapThumbnail");
    if (thumbnail == nullptr)
        return;
    // The graphic is made at the first use and loaded anew for later levels.
    if (!thumbnail->m_backgroundGraphic)
        thumbnail->m_backgroundGraphic = std::make_shared<Graphic>(nullptr, "thumbnail");
    if (path.empty() || !thumbnail->m_backgroundGraphic->TryLoad(path.c_str()))
        if (!m_defaultThumbnail.empty())
            thumbnail->m_backgroundGraphic->TryLoad(m_defaultThumbnail.c_str());
}

// Makes a level current: hash, picture, subtitle and number of slots. When a host moves to a
// smaller level, people in slots that are about to vanish are first moved into those that stay.
void GameSetup::SetLevel(const LevelDesc& level)
{
    m_levelHash = level.hash;
    ShowThumbnail(level.thumbnail);
    if (m_screenType == 0)
        SetText("txtLblSUBTITLE", m_subtitleSkirmish.empty() ? LevelDisplayName(level) : m_subtitleSkirmish);
    // The count is held between 1 and kSlots, as it serves as a bound for the slot array.
    const unsigned max = static_cast<unsigned>(std::clamp(level.maxPlayers, 1, kSlots));
    if (max == m_playerCount)
        return;
    if (max < m_playerCount && m_host) {
        unsigned occupied = 0;
        for (uint8_t type : m_hostSettings.slotTypes)
            occupied += type == SS_Human || type == SS_Computer ? 1 : 0;
        if (occupied >= 2) {
            // A pass moves the first person beyond the new end to the first kept slot that is open
            // or holds a computer. Going from six slots to four with people in 0, 4 and 5, slot 1
            // open and slot 2 a computer, 4 goes to 1 and 5 to 2. The loop ends because each move
            // leaves one person fewer beyond the end.
            for (;;) {
                int to = -1, from = -1;
                for (unsigned j = 0; j < max && to < 0; ++j)
                    if (m_slots[j]->Type() == SS_Open || m_slots[j]->Type() == SS_Computer)
                        to = static_cast<int>(j);
                for (unsigned k = max; k < m_playerCount && from < 0; ++k)
                    if (m_slots[k]->Type() == SS_Human)
                        from = static_cast<int>(k);
                // Either no one is left outside or no kept slot is free. People still outside in a
                // hosted game are dropped by ResizeMaxPlayers.
                if (to < 0 || from < 0)
                    break;
                MovePlayer(from, to);
            }
        }
    }
    // Changed after the moves, which need the old count to reach the slots that are going away.
    m_playerCount = max;
    ResizeMaxPlayers(max);
}

// Seats the person of one slot in another. The record and name have to be copied before MakeOpen
// gives the old slot up.
void GameSetup::MovePlayer(int from, int to)
{
    StagingArea::PlayerSettings copy = m_slots[from]->GetPlayerSettings();
    // The low three bits of the flags are the slot number: 0x0105 moved to slot 2 becomes 0x0102.
    // The other bits stay.
    copy.flags = static_cast<uint16_t>((copy.flags & ~7u) | (static_cast<unsigned>(to) & 7));
    const std::wstring name = m_slots[from]->PlayerName();
    m_slots[from]->MakeOpen();
    m_slots[from]->EnableHostButtons(true);
    m_slots[from]->EnableLocalButtons(true);
    // OnNetCreatePlayer accepts open slots and nothing else, so a computer has to make way first.
    if (m_slots[to]->Type() == SS_Computer)
        m_slots[to]->MakeOpen();
    // Looks for the first open slot, which is the target, since SetLevel chose the first slot that
    // was open or a computer's. It also resets race, team and colours in the copy.
    OnNetCreatePlayer(copy);
    m_slots[to]->MakeHumanPlayer(name.c_str(), false);
    m_slots[to]->OnNetPlayerSettings(copy, name.c_str(), m_rulesHash);
    // Update sends the records of moved players after the changed host settings and then empties
    // this list.
    m_movedSlots.push_back(to);
}

// Shows the first count slots, hides the rest and tells each slot the new maximum. With 0 no slot
// remains visible.
void GameSetup::ResizeMaxPlayers(unsigned int count)
{
    if (m_screenType == 1 && m_host && m_staging != nullptr)
        for (unsigned i = count; i < kSlots; ++i)
            if (m_slots[i]->PlayerId() != 0)
                m_staging->DropPlayer(m_slots[i]->PlayerId());
    for (unsigned i = 0; i < kSlots; ++i) {
        m_slots[i]->SetPlayerSlotVisible(i < count);
        m_slots[i]->SetMaxPlayers(count);
    }
    // Read back once all slots know the new maximum, so that UpdatePositions does not mistake the
    // result for a choice by a player.
    for (unsigned i = 0; i < kSlots; ++i)
        m_positions[i] = m_slots[i]->GetPlayerPosition();
}

// Keeps the starting positions distinct by swapping. m_positions holds the last settled state, so
// a slot that differs from it has just been changed. If slots 0, 1 and 2 stand at 0, 1 and 2 and
// slot 0 picks 2, slot 2 gets the freed 0 and the result is 2, 1, 0.
void GameSetup::UpdatePositions()
{
    for (unsigned i = 0; i < m_playerCount; ++i) {
        const unsigned p = m_slots[i]->GetPlayerPosition();
        const unsigned r = m_positions[i];
        if (p == r)
            continue;
        m_positions[i] = p;
        for (unsigned j = 0; j < m_playerCount; ++j) {
            if (j == i || m_slots[j]->GetPlayerPosition() != p)
                continue;
            m_slots[j]->SetPlayerPosition(r);
            // The partner's new place is recorded as well, or the loop would take the swap itself
            // for another change.
            m_positions[j] = r;
            break;
        }
    }
}

// While the host is ready, the match settings and the slots not held by people are locked; taking
// the ready state back unlocks them.
void GameSetup::OnHostReady(bool ready)
{
    for (unsigned i = 0; i < m_playerCount; ++i) {
        m_slots[i]->SetHostButtonsEnabled(!ready);
        if (m_slots[i]->Type() != SS_Human)
            m_slots[i]->EnableLocalButtons(!ready);
    }
    EnableGameOptions(!ready);
}

// Covers the option drop-downs, the level list and the presets button. The rules list is not
// included, as FillGameTypeOptions decides about it.
void GameSetup::EnableGameOptions(bool on)
{
    for (NewDropDownListBox* box : m_optionLists)
        box->SetEnabled(on);
    if (m_levelList != nullptr)
        m_levelList->SetEnabled(on);
    EnableElement("txtBtnOPTIONPRESETS", on);
}

// Sets options and slots back to their defaults. People keep their settings and computers are
// reset. An open or closed slot becomes open in multiplayer and a computer in a skirmish.
void GameSetup::OnPresets()
{
    if (GameOptions* options = GameOptions::i()) {
        size_t next = 0;
        for (const GameOptions::Choice& choice : options->choices()) {
            if (!choice.IsVisible())
                continue;
            // Visible choices and drop-downs are stepped through together, in the order
            // LoadGameOptions created them.
            if (next < m_optionLists.size())
                m_optionLists[next++]->SelectItem(choice.GetDefault());
        }
    }
    PlayerProfile* profile = SetupProfile();
    for (unsigned i = 0; i < m_playerCount; ++i) {
        PlayerSlotFrame* slot = m_slots[i];
        switch (slot->Type()) {
        case SS_Human:
            break;
        case SS_Computer:
            // The profile's data for this computer is restored before the emblem is read again
            // below.
            if (profile != nullptr)
                profile->RestoreCPUPlayer(static_cast<int>(i));
            slot->RefreshEmblem();
            slot->SetPlayerDifficulty(0);
            // Team and position both return to the slot's own number, so that no two slots share
            // one.
            slot->SetPlayerTeam(i);
            slot->SetPlayerPosition(i);
            slot->SetPlayerRace("Random");
            break;
        default:
            if (m_screenType == 1)
                slot->MakeOpen();
            else
                slot->MakeCPUPlayer();
            break;
        }
    }
}

// Decides whether the match may start: the slots in play must be ready and at least two teams
// present, and a network game also needs a person. Teams 0, 0 and 1 make two teams and pass, while
// three players on team 3 make one and do not. The button needs the host as well, but the result
// returned does not depend on that.
bool GameSetup::UpdateStartButton(bool network)
{
    bool teams[8] = {};
    int humans = 0;
    bool ready = true;
    for (unsigned i = 0; i < m_playerCount; ++i) {
        PlayerSlotFrame* slot = m_slots[i];
        if (!network)
            slot->GetPlayerSettings();
        if (slot->Type() == SS_Human || slot->Type() == SS_Computer)
            teams[slot->Team() & 7] = true;
        humans += slot->Type() == SS_Human ? 1 : 0;
        ready = ready && slot->Ready();
    }
    int used = 0;
    for (bool team : teams)
        used += team ? 1 : 0;
    const bool enabled = ready && (network ? used >= 2 && humans >= 1 : used > 1);
    m_startEnabled = enabled;
    EnableElement("txtBtnSTARTGAME", enabled && m_host);
    return enabled;
}

// Lays out the slots for a host: all open in multiplayer, otherwise the player in slot 0 and
// computers in the rest. Settings stored in the profile are applied on top.
void GameSetup::InitializePlayersFrame()
{
    LevelManager* levels = LevelManager::instance();
    const LevelDesc* level = m_levelHash.IsValid() ? levels->GetLevel(m_levelHash, false) : nullptr;
    if (level == nullptr) {
        // Without a known level the first in the catalogue is used; with an empty catalogue the
        // screen falls back to two slots.
        level = levels->GetLevel(0, false);
        if (level != nullptr)
            m_levelHash = level->hash;
    }
    m_playerCount = level != nullptr ? static_cast<unsigned>(std::clamp(level->maxPlayers, 1, kSlots)) : 2;
    PlayerProfile* profile = SetupProfile();
    std::wstring chatName;
    // The chat name is preferred, and the profile's own name serves where there is none.
    if (profile != nullptr && (!profile->GetChatName(chatName) || chatName.empty()))
        chatName = profile->GetPlayerName();
    for (int i = 0; i < kSlots; ++i) {
        PlayerSlotFrame* slot = m_slots[i];
        // True in a skirmish. In multiplayer the buttons stay off until OnNetPlayerSettings knows
        // which slot is the local player's.
        const bool host = m_screenType == 0;
        slot->EnableHostButtons(host);
        if (m_screenType == 1)
            slot->MakeOpen();
        else if (i == 0)
            slot->MakeHumanPlayer(chatName.c_str(), true);
        else
            slot->MakeCPUPlayer();
        slot->EnableLocalButtons(host);
        slot->SetPlayerSlotVisible(static_cast<unsigned>(i) < m_playerCount);
        slot->SetMaxPlayers(m_playerCount);
        bool present = false;
        int difficulty = 0, team = i, position = i;
        std::string race;
        if (profile != nullptr && profile->GetPlayerSettings(i, present, difficulty, race, team, position)) {
            // Open and closed slots are stored with an empty race, so an empty one is read back as
            // "Random".
            if (race.empty())
                race = "Random";
            if (present) {
                slot->SetPlayerDifficulty(difficulty);
                slot->SetPlayerRace(race.c_str());
                slot->SetPlayerTeam(static_cast<unsigned>(std::clamp(team, 0, 7)));
                slot->SetPlayerPosition(static_cast<unsigned>(std::max(position, 0)));
            } else {
                // The profile marks a slot that was closed as not present.
                slot->MakeClosed();
            }
        } else {
            slot->SetPlayerRace("Random");
            slot->SetPlayerPosition(static_cast<unsigned>(i));
            slot->SetPlayerTeam(static_cast<unsigned>(i));
        }
        // Starting state for the comparison in UpdatePositions.
        m_positions[i] = slot->GetPlayerPosition();
    }
}

// Packs the slots, options, rules and level as they stand on the screen. Fields not written here,
// such as the random seed, keep the value the caller passed in, so Update starts from a copy of
// the current record.
void GameSetup::FillHostSettings(StagingArea::HostSettings& settings)
{
    for (PlayerSlotFrame* slot : m_slots)
        slot->FillHostSettings(settings);
    if (GameOptions* options = GameOptions::i()) {
        size_t next = 0;
        uint32_t byte = 0;
        for (const GameOptions::Choice& choice : options->choices()) {
            // Ends when the drop-downs or the bytes of the record run out, whichever comes first.
            if (next >= m_optionLists.size() || byte >= sizeof(settings.options))
                break;
            if (choice.IsVisible()) {
                NewListBox* list = m_optionLists[next++]->ListBox();
                const int selected = list != nullptr ? list->GetSelectedIndex() : -1;
                settings.options[byte] = static_cast<uint8_t>(selected >= 0 ? selected : choice.GetDefault());
            }
            // Hidden choices use up a byte as well, so a byte's place equals the choice's index.
            // With A visible, B hidden and C visible, C's value lies in options[2] but comes from
            // list 1. OnNetHostSettings counts the same way and has to be changed together with
            // this.
            ++byte;
        }
        unsigned char rules[16];
        options->GetRules().GetValue(rules);
        std::memcpy(settings.rulesDigest, rules, 16);
    }
    const int entry = m_levelList != nullptr && m_levelList->ListBox() != nullptr
                          ? m_levelList->ListBox()->GetSelectedIndex()
                          : -1;
    const LevelDesc* level = LevelOfEntry(entry);
    // When the selected entry does not lead to a level, the hash set by the last SetLevel is used.
    if (level == nullptr && m_levelHash.IsValid())
        level = LevelManager::instance()->GetLevel(m_levelHash, false);
    if (level != nullptr) {
        unsigned char digest[16];
        level->hash.GetValue(digest);
        std::memcpy(settings.levelDigest, digest, 16);
        settings.levelPlayers = static_cast<uint8_t>(level->maxPlayers);
        // A skirmish comes here from ApplyGameSettings at its start, not from Update's
        // frame-by-frame comparison, so the event marks a start.
        if (m_screenType == 0)
            GorvathRaiseEvent("skirmish_level_started",
                              {GorvathField{GorvathField::Text, "skirmish_level", level->name, 0}});
    }
}

// Carries the screen's choices over to GameSettings. A skirmish packs its record and draws its
// seed here; multiplayer uses the record already exchanged, so the machines work from the same
// data.
void GameSetup::ApplyGameSettings()
{
    if (m_screenType == 0) {
        FillHostSettings(m_hostSettings);
        srand_wincompatible(timeGetTime());
        // The record has room for 16 bits of the seed, and the settings below take the value from
        // the record, not from the generator.
        m_hostSettings.randomSeed = static_cast<uint16_t>(rand_wincompatible());
    }
    GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr)
        return;
    // Clears what an earlier match left behind, so it has to come before the first setting is
    // written.
    settings->reset();
    settings->setMultiplayerType(m_screenType == 1 ? m_connectionType : 0);
    if (GameOptions* options = GameOptions::i()) {
        size_t next = 0;
        const std::vector<GameOptions::Choice>& choices = options->choices();
        for (uint32_t j = 0; j < choices.size() && next < m_optionLists.size(); ++j) {
            if (choices[j].IsVisible()) {
                NewListBox* list = m_optionLists[next++]->ListBox();
                const int selected = list != nullptr ? list->GetSelectedIndex() : -1;
                // Settings are addressed by the index of the choice, not by the drop-down's. A
                // drop-down without a selection counts as the default.
                settings->setSetting(j, static_cast<unsigned>(selected >= 0 ? selected : choices[j].GetDefault()));
            } else {
                settings->setSetting(j, static_cast<unsigned>(choices[j].GetDefault()));
            }
        }
    }
    settings->m_randomSeed = m_hostSettings.randomSeed;
    if (LevelDesc* level = LevelManager::instance()->GetLevel(m_levelHash, true))
        settings->setLevel(*level);
    else
        settings->setLevel(m_levelHash, m_playerCount);
    settings->setMaxPlayers(m_playerCount);
    // Seeds the generator from the record before races are resolved. Machines with the same record
    // start from the same state, so the order of calls from here on matters.
    srand_wincompatible(m_hostSettings.randomSeed);
    const uint64_t slotZeroId = m_slots[0]->PlayerId();
    for (unsigned j = 0; j < m_playerCount; ++j) {
        PlayerSlotFrame* slot = m_slots[j];
        if (slot->Type() != SS_Human && slot->Type() != SS_Computer)
            continue;
        // A starting position beyond the player count is replaced by the slot's own number: with
        // four players, position 3 is kept, but a 6 in slot 1 becomes 1.
        const unsigned position = m_hostSettings.startPositions[j] < m_playerCount ? m_hostSettings.startPositions[j] : j;
        const StagingArea::PlayerSettings& record = slot->GetPlayerSettings();
        // A negative race counts as 0; a random one is turned into a definite race here, for
        // people and computers alike.
        const int race = Race::ResolveRaceIfRandom(static_cast<unsigned long>(record.race < 0 ? 0 : record.race));
        if (slot->Type() == SS_Computer) {
            const std::wstring name = CPUName(static_cast<int>(j));
            // The player is entered under the starting position, while the name is made from the
            // slot number. Slot 1 starting at position 3 is called "CPU1" but is player 3.
            settings->SetCPUPlayer(static_cast<int>(position), race, record.Team(), name.c_str(), slotZeroId,
                                   record.Difficulty());
        } else {
            settings->SetHumanPlayer(static_cast<int>(position), race, record.Team(), slot->PlayerName().c_str(),
                                     record.networkId);
            if (slot->Local())
                settings->setLocalPlayerIndex(static_cast<int32_t>(position));
        }
        settings->SetSubFlagsForPlayerID(position, record.shipSubstitutions);
        if (GamePlayerInfo* info = settings->GetGPInfoFromPlayerID(position)) {
            std::memcpy(info->teamColour, record.teamColour, 3);
            std::memcpy(info->stripeColour, record.stripeColour, 3);
        }
        // A file name that fills the array has no terminator, so the length is limited to the
        // array's size.
        std::string badge(record.badgeFile, strnlen(record.badgeFile, sizeof(record.badgeFile)));
        settings->setPlayerBadge(position, record.badgeFolder, badge);
    }
    settings->setOverrideColors(true);
    settings->setAlliedVictory(true);
}

// Remembers options and slots for the next time the screen opens; LoadGameOptions and
// InitializePlayersFrame read them back.
void GameSetup::GameSetupStoreOptionsInProfile()
{
    PlayerProfile* profile = SetupProfile();
    if (profile == nullptr)
        return;
    if (GameOptions* options = GameOptions::i()) {
        const std::string rules = options->GetRulesName();
        size_t next = 0;
        for (const GameOptions::Choice& choice : options->choices()) {
            // Hidden choices and lists without a selection are stored with the default.
            int index = choice.GetDefault();
            if (choice.IsVisible() && next < m_optionLists.size()) {
                NewListBox* list = m_optionLists[next++]->ListBox();
                if (list != nullptr && list->GetSelectedIndex() >= 0)
                    index = list->GetSelectedIndex();
            }
            // The value is stored, not its index, because LoadGameOptions searches the options for
            // it.
            const std::string value = choice.GetOptionValue(static_cast<unsigned>(index));
            profile->SetGameSetting(rules.c_str(), choice.GetName().c_str(), value.c_str());
        }
    }
    for (unsigned i = 0; i < m_playerCount; ++i) {
        PlayerSlotFrame* slot = m_slots[i];
        if (slot->Type() == SS_Open || slot->Type() == SS_Closed) {
            // The flag is true for an open slot and false for a closed one, so that
            // InitializePlayersFrame closes the latter again. Race and difficulty are stored
            // empty.
            profile->SetPlayerSettings(static_cast<int>(i), slot->Type() == SS_Open, 0, "", static_cast<int>(i),
                                       static_cast<int>(i));
            continue;
        }
        const char* race = slot->RaceId() >= 1 ? Race::GetRaceName(slot->RaceId(), "") : "";
        // Without a definite race id the slot's race name is stored, if it has one.
        if (slot->RaceId() < 1 && !slot->RaceName().empty())
            race = slot->RaceName().c_str();
        profile->SetPlayerSettings(static_cast<int>(i), true, slot->Difficulty(), race, static_cast<int>(slot->Team()),
                                   static_cast<int>(slot->GetPlayerPosition()));
    }
}

// In multiplayer this just asks the staging area to start; the settings are applied in
// OnNetStartGame, and Update leaves the screen once the staging area reports the start. A skirmish
// does everything here, and the settings have to be complete before the application is asked to
// start the game.
void GameSetup::StartGame()
{
    PlayerProfile* profile = SetupProfile();
    if (m_screenType == 1) {
        if (profile != nullptr) {
            profile->SetLastMPLevel(m_levelHash);
            profile->SetLastMPGameRules(m_rulesHash);
        }
        GameSetupStoreOptionsInProfile();
        if (m_staging != nullptr)
            m_staging->StartGame();
        return;
    }
    // Tested again at the click, so that the match does not depend on the button's last state.
    if (!UpdateStartButton(false)) {
        dbTracefAux("GameSetup: the slots use one team; the game is not started");
        return;
    }
    ApplyGameSettings();
    if (profile != nullptr) {
        profile->SetLastSPLevel(m_levelHash);
        profile->SetLastMPGameRules(m_rulesHash);
    }
    GameSetupStoreOptionsInProfile();
    if (profile != nullptr)
        profile->Save();
    if (AppObj* app = AppObj::Instance())
        app->Request(AppObj::Request_StartGame);
}

// Notes the wish to leave, and the next Update carries it out. Requests can come from callbacks
// that the staging area makes during its own Update; destroying it at that moment would pull it
// away beneath the running call.
void GameSetup::LeaveRequest(uint8_t reason)
{
    m_leaveRequest = true;
    m_leaveReason = reason;
}

// One frame of the screen. A request to leave comes first, then a match that has started, and both
// end the frame. Otherwise positions are settled, the network is served and the host's changes are
// sent, before the start button is judged by the result.
void GameSetup::Update(unsigned int elapsedMs)
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (m_leaveRequest) {
        m_leaveRequest = false;
        // Ends the session before the screen changes; the chat lines are saved while the panel
        // still shows them.
        m_staging.reset();
        m_savedChat.clear();
        m_chat->SaveChatMessages(m_savedChat, ChatUI::ChatList_Current);
        if (screens != nullptr) {
            screens->DeactivateScreen(this);
            // Multiplayer returns to the screen it came from, if one is known; a skirmish goes to
            // the main menu.
            if (m_screenType == 1 && !GetPreviousScreen().empty())
                screens->ActivateScreen(GetPreviousScreen().c_str(), ST_Replace);
            else
                screens->ActivateScreen("NewMainMenu", ST_Replace);
        }
        return;
    }
    NewUIScreen::Update(elapsedMs);
    if (m_host)
        UpdateMapName(std::wstring());
    if (m_staging != nullptr && m_staging->started()) {
        if (AppObj* app = AppObj::Instance()) {
            // While the game runs only a lost lobby connection matters: it ends the game.
            if (Lobby* lobby = ApplicationLobby())
                lobby->SetEventCallback(lobby->GetInGameLobbyEvent());
            app->Request(AppObj::Request_StartGame);
        }
        m_gameStarted = true;
        m_staging.reset();
        if (screens != nullptr)
            screens->DeactivateScreen(this);
        return;
    }
    if (m_host)
        UpdatePositions();
    for (PlayerSlotFrame* slot : m_slots)
        if (slot != nullptr && slot->IsVisible())
            slot->RefreshEmblem();
    if (m_staging != nullptr) {
        // A session left without players (the local one included) is over.
        if (m_staging->GetNumberPlayer() == 0) {
            LeaveRequest(2);
            return;
        }
        UpdateChatDestinations();
        // The staging area counts in seconds: 16 ms become 0.016.
        m_staging->Update(static_cast<float>(elapsedMs) / 1000.0f);
        // The call above runs this screen's callbacks, so the pointer is tested again before it is
        // used.
        if (m_staging == nullptr)
            return;
        for (unsigned i = 0; i < m_playerCount; ++i) {
            m_slots[i]->UpdateNetwork(m_staging.get());
            if (m_slots[i]->Type() == SS_Human && !m_slots[i]->Local())
                m_slots[i]->SetPing(m_staging->GetPing(static_cast<int>(i)));
        }
        if (m_host) {
            // Starting from the current record keeps the fields FillHostSettings leaves alone, so
            // these do not show up as differences.
            StagingArea::HostSettings fresh = m_hostSettings;
            FillHostSettings(fresh);
            uint8_t a[StagingArea::HostSettings::kSize], b[StagingArea::HostSettings::kSize];
            fresh.ToBytes(a);
            m_hostSettings.ToBytes(b);
            // The packed bytes are compared, not the structures, whose padding may differ. Without
            // a difference nothing is sent.
            if (std::memcmp(a, b, sizeof(a)) != 0) {
                m_hostSettings = fresh;
                m_staging->UpdateHostSettings(m_hostSettings);
                UpdateLobbySession();
                // The moved players' records follow the host settings that contain their new
                // slots.
                for (int moved : m_movedSlots)
                    m_staging->UpdatePlayerSettings(m_slots[moved]->GetPlayerSettings());
                m_movedSlots.clear();
            }
        }
        UpdateStartButton(true);
    } else {
        UpdateStartButton(false);
    }
}

// Prepares the chat and the level list when the screen opens. Closing it ends the lobby events and
// the session, so the screen cannot be resumed with the same session.
void GameSetup::OnActivate(bool activate)
{
    if (activate) {
        m_chat->Activate(true);
        m_chat->ToggleChatList(false);
        // A peer's list is left alone, as its contents follow the host's record.
        if (m_screenType == 0 || m_host)
            FillLevelListBox();
        m_gameStarted = false;
        if (m_screenType == 0)
            UpdateStartButton(false);
        return;
    }
    StopLobbyEvents();
    m_staging.reset();
    m_chat->Activate(false);
}

// Serves both the input's accept and the send button, and the element tells which of them it was.
// A click on the button is turned into an accept, which leads back here with the input as element
// and then sends.
void GameSetup::OnSendClicked(InterfaceElement* element)
{
    auto* screen = element != nullptr ? dynamic_cast<GameSetup*>(element->GetScreen()) : nullptr;
    if (screen == nullptr)
        return;
    auto* input = dynamic_cast<DestinationTextInput*>(screen->m_chat->Input());
    if (input != nullptr && element != input) {
        // The send button reads a typed "/name>" as the input's accept does; the accept sends.
        input->OnAccept();
        return;
    }
    // Stays 0 if no slot is chosen as destination or the number lies outside the slots.
    unsigned long long to = 0;
    const int slot = screen->ChatDestinationSlot();
    if (slot >= 0 && slot < kSlots && screen->m_slots[slot] != nullptr)
        to = screen->m_slots[slot]->PlayerId();
    screen->m_chat->SendChatNoLobby(screen->m_staging.get(), to);
}

// Gives the slot a message is addressed to, or -1 for none. The input counts the names it was
// given, not the slots, and m_chatSlots translates: with people in slots 0, 3 and 5, name 1 is
// slot 3. A plain input carries the slot in m_customData3.
int GameSetup::ChatDestinationSlot() const
{
    const NewTextInput* plain = m_chat->Input();
    const auto* input = dynamic_cast<const DestinationTextInput*>(plain);
    if (input == nullptr)
        return plain != nullptr ? plain->m_customData3 : -1;
    const int index = input->GetDestinationIndex();
    return index >= 0 && static_cast<size_t>(index) < m_chatSlots.size() ? m_chatSlots[static_cast<size_t>(index)] : -1;
}

// Rebuilds the names that can be addressed from the people now seated. Update calls it each frame
// the session goes on, so joins and departures show up without further notice.
void GameSetup::UpdateChatDestinations()
{
    auto* input = dynamic_cast<DestinationTextInput*>(m_chat->Input());
    if (input == nullptr)
        return;
    input->ClearNames();
    m_chatSlots.clear();
    input->m_commandPrefix = L"/";
    input->m_completionFormat = VRK::Game::GetFixedWideFormat(SetupText("$2849"));
    input->m_completionFormatKey = "$2849";
    input->m_separator = L">";
    for (int i = 0; i < kSlots; ++i) {
        if (m_slots[i] == nullptr || m_slots[i]->Type() != SS_Human || m_slots[i]->PlayerName().empty())
            continue;
        // Name and slot are added in step, because ChatDestinationSlot uses the index of the one
        // to find the other.
        input->PushName(m_slots[i]->PlayerName().c_str());
        m_chatSlots.push_back(i);
    }
}

void GameSetup::AddChatMessages(const std::vector<std::wstring>& lines)
{
    for (const std::wstring& line : lines)
        m_chat->AddMessage(line.c_str(), 0, true);
}

// Clears the callback only if it is still this screen. A handler set by someone else, such as the
// in-game one from Update, stays.
void GameSetup::StopLobbyEvents()
{
    Lobby* lobby = ApplicationLobby();
    if (lobby != nullptr && lobby->GetEventCallback() == this)
        lobby->SetEventCallback(nullptr);
}

// ---- the multiplayer half: the staging area's and the lobby's callbacks ----

void GameSetup::OnNetCreateHost(StagingArea::HostSettings& settings)
{
    // The first record takes the slots' types as they stand and gives each slot the starting
    // position of its own number. A missing slot counts as closed.
    for (int i = 0; i < kSlots; ++i) {
        PlayerSlotFrame* slot = m_slots[i];
        settings.slotTypes[i] = static_cast<uint8_t>(slot != nullptr ? slot->Type() : SS_Closed);
        settings.startPositions[i] = static_cast<uint8_t>(i);
        if (slot != nullptr)
            slot->RefreshRulesData();
    }
    // The real option values follow when Update packs the host's drop-downs.
    std::memset(settings.options, 0, sizeof(settings.options));
}

// Assigns a newcomer to the first open slot by writing it into the record; false means that none
// is open. The slot itself still counts as open afterwards and becomes a person's in
// OnNetPlayerSettings or MovePlayer.
bool GameSetup::OnNetCreatePlayer(StagingArea::PlayerSettings& settings)
{
    for (unsigned i = 0; i < m_playerCount && i < static_cast<unsigned>(kSlots); ++i) {
        if (m_slots[i] == nullptr || m_slots[i]->Type() != SS_Open)
            continue;
        // Slot i, difficulty 0, team i; the high byte (ready) is the player's.
        settings.flags = static_cast<uint16_t>((settings.flags & 0xFF00u) | i | (i << 5));
        settings.race = 0;
        std::memset(settings.teamColour, 0, sizeof(settings.teamColour));
        std::memset(settings.stripeColour, 0, sizeof(settings.stripeColour));
        m_slots[i]->EnableLocalButtons(false);
        return true;
    }
    return false;
}

// Empties the slot of a player who has gone and reports the departure in the chat.
void GameSetup::OnNetDestroyPlayer(int slot)
{
    PlayerSlotFrame* frame = Slot(slot);
    if (frame == nullptr)
        return;
    // A slot the host turned into a computer or closed keeps its new type.
    if (m_hostSettings.slotTypes[slot] != SS_Human && frame->Type() != SS_Human)
        return;
    // Id and name have to be read before MakeOpen clears the slot.
    const uint64_t id = frame->PlayerId();
    if (ApplicationLobby() != nullptr && !frame->PlayerName().empty())
        m_chat->AddMessage((frame->PlayerName() + L" " + SetupText("$1212")).c_str(), 0, true);
    frame->MakeOpen();
    // An empty slot is for the host to manage, so a peer gets no buttons on it.
    frame->EnableHostButtons(m_host);
    frame->EnableLocalButtons(m_host);
    Net::Session* session = m_staging != nullptr ? m_staging->session() : nullptr;
    // RefreshPlayers enters the players of such a session into the chat channel, so they are taken
    // out again here.
    if (session != nullptr && !session->IsSteamSession())
        if (FEChatScreen* chat = FEChatScreen::Find())
            chat->RemovePlayerFromChannel(m_lobbyId, id);
}

// Takes over one player's record. It seats the player if necessary, sets who may use which
// buttons, and then lets the slot show the values.
void GameSetup::OnNetPlayerSettings(const StagingArea::PlayerSettings& settings, const wchar_t* name, bool isLocal,
                                    bool isHost)
{
    PlayerSlotFrame* frame = Slot(settings.Slot());
    if (frame == nullptr)
        return;
    // A record of a slot nobody holds (the staging area sends every slot's) seats no one. The host
    // settings that come first may already have made the slot a human's: whether it is this
    // player's own is only known now.
    const bool seats = frame->Type() != SS_Human && frame->Type() != SS_Computer;
    // The slot is a person's already, but was marked as local or remote wrongly, so it is made
    // again with the right mark.
    const bool ownChanged = frame->Type() == SS_Human && frame->Local() != isLocal;
    if ((seats || ownChanged) && settings.networkId != 0)
        frame->MakeHumanPlayer(name, isLocal);
    if (m_staging != nullptr && m_staging->started()) {
        // The match is on its way: nothing may change any more.
        if (isHost) {
            EnableGameOptions(false);
            for (PlayerSlotFrame* slot : m_slots)
                slot->DisableReadyButton();
        }
    } else if (isLocal) {
        // The local player's record shows which slot is their own: its buttons are enabled and the
        // other slots' are not. Buttons reserved for the host depend on isHost.
        for (int i = 0; i < kSlots; ++i) {
            m_slots[i]->EnableHostButtons(isHost);
            m_slots[i]->EnableLocalButtons(i == settings.Slot());
        }
        if (isHost)
            EnableGameOptions(true);
    }
    frame->OnNetPlayerSettings(settings, name, m_rulesHash);
}

// Takes over the host's record. A peer first brings rules, level and slot count into line, because
// the options below are written into drop-downs which that step may rebuild. If it fails, the
// record is dropped.
void GameSetup::OnNetHostSettings(const StagingArea::HostSettings& settings)
{
    if (!m_host && !UpdateClientHostSettings(settings))
        return;
    for (PlayerSlotFrame* slot : m_slots)
        slot->OnNetHostSettings(settings);
    // The host's own drop-downs are where its options come from: only peers take them over.
    GameOptions* options = m_host ? nullptr : GameOptions::i();
    if (options != nullptr) {
        size_t next = 0;
        size_t byte = 0;
        for (const GameOptions::Choice& choice : options->choices()) {
            if (byte >= sizeof(settings.options))
                break;
            if (choice.IsVisible() && next < m_optionLists.size()) {
                NewDropDownListBox* box = m_optionLists[next++];
                // An index the choice does not have is ignored, and the drop-down stays as it was.
                if (settings.options[byte] < choice.GetNumOptions())
                    box->SelectItem(settings.options[byte]);
            }
            // Counts hidden choices too, to match the layout FillHostSettings writes.
            ++byte;
        }
    }
    m_hostSettings = settings;
    if (m_host)
        UpdateLobbySession();
}

// Brings a peer's rules, options and level to the host's state. False means that this machine does
// not have the rules; the screen then asks to be left, and the caller must not use the record.
bool GameSetup::UpdateClientHostSettings(const StagingArea::HostSettings& settings)
{
    const MD5Hash rules(settings.rulesDigest);
    GameRulesLibrary* library = GameRulesLibrary::Instance();
    if (library == nullptr || library->GetDescription(rules) == nullptr) {
        LeaveRequest(0);
        return false;
    }
    // Rebuilding is needed just when the rules differ or none are set yet; otherwise the present
    // lists remain.
    if (MD5Compare(rules, m_rulesHash) != 0 || !m_rulesHash.IsValid()) {
        m_rulesHash = rules;
        GameSettings::Restart(m_rulesHash, false);
        if (m_rulesList != nullptr) {
            m_rulesList->ClearListBox();
            const std::wstring display = library->GetDescription(rules)->displayName;
            m_rulesList->InsertListBoxItem(NewEntry("rules", display), false);
            m_rulesList->SelectItem(0);
            m_rulesList->SetEnabled(false);
        }
        ClearGameOptions();
        LoadGameOptions();
        // A peer sees the options but cannot change them.
        for (NewDropDownListBox* box : m_optionLists)
            box->SetEnabled(false);
        FillLevelListBox();
    }
    // Fetched after the level list may have been refilled, since that replaces the entries and
    // would leave an older pointer dangling.
    ListBoxItem* selected = nullptr;
    if (m_levelList != nullptr && m_levelList->ListBox() != nullptr)
        selected = m_levelList->ListBox()->GetListBoxItem(m_levelList->ListBox()->GetSelectedIndex());
    const MD5Hash levelHash(settings.levelDigest);
    LevelManager* levels = LevelManager::instance();
    const LevelDesc* level = levels != nullptr ? levels->GetLevel(levelHash, false) : nullptr;
    if (level != nullptr) {
        if (selected != nullptr) {
            const std::wstring text = LevelDisplayName(*level).substr(0, 128);
            // The host's level is written into the selected entry instead of another one being
            // selected, so the entry's text and its catalogue index need not belong together on a
            // peer.
            selected->m_customDataWString = text;
            MenuSupport::SetElementText(selected, text.c_str());
        }
        // Has to come before SetLevel, which overwrites m_levelHash. On another level players must
        // confirm that they are ready again.
        if (MD5Compare(level->hash, m_levelHash) != 0)
            for (unsigned i = 0; i < m_playerCount; ++i)
                m_slots[i]->SetReadyState(false);
        SetLevel(*level);
        UpdateMapName(SetupWiden(level->name));
        return true;
    }
    // A level this installation lacks: the host's name for it is not known either.
    m_levelHash = levelHash;
    if (selected != nullptr) {
        const std::wstring text = SetupText("$1207", 128);
        selected->m_customDataWString = text;
        MenuSupport::SetElementText(selected, text.c_str());
    }
    // Without the level the count comes from the record. It is used as a bound for the slots, so
    // values outside 1 to kSlots are not taken.
    if (settings.levelPlayers >= 1 && settings.levelPlayers <= kSlots && settings.levelPlayers != m_playerCount) {
        m_playerCount = settings.levelPlayers;
        ResizeMaxPlayers(m_playerCount);
    } else if (settings.levelPlayers > kSlots) {
        dbTracefAux("GameSetup: the host's player count %u is above %d; ignored", settings.levelPlayers, kSlots);
    }
    // The empty path brings up the default picture.
    ShowThumbnail(std::string());
    return true;
}

// Writes the subtitle with the level and, in multiplayer, the session. A peer passes the level's
// file name in; the host and a skirmish go by the selected entry and call with an empty name.
void GameSetup::UpdateMapName(const std::wstring& levelFile)
{
    if (m_screenType == 1 && !m_host && !levelFile.empty()) {
        SetText("txtLblSUBTITLE",
                FormatTexts(SetupText(m_subtitleJoinId), {SessionName().substr(0, 80), SetupLocalised(levelFile)}, 4096));
        return;
    }
    ListBoxItem* selected = nullptr;
    if (m_levelList != nullptr && m_levelList->ListBox() != nullptr)
        selected = m_levelList->ListBox()->GetListBoxItem(m_levelList->ListBox()->GetSelectedIndex());
    // An entry that does not stand for a level in the catalogue leaves the subtitle as it is.
    if (selected == nullptr || LevelOfEntry(m_levelList->ListBox()->GetSelectedIndex()) == nullptr)
        return;
    const std::wstring level = SetupLocalised(selected->m_customDataWString);
    if (m_screenType == 1)
        SetText("txtLblSUBTITLE", m_host ? FormatTexts(SetupText(m_subtitleHostId), {SessionName().substr(0, 32), level}, 4096)
                                         : std::wstring());
    else
        SetText("txtLblSUBTITLE", m_subtitleSkirmish.empty() ? level : FormatTexts(m_subtitleSkirmish, {level}, 4096));
}

// Asks the session first and the lobby second; if neither has a name, the result is empty.
std::wstring GameSetup::SessionName() const
{
    Net::Session* session = m_staging != nullptr ? m_staging->session() : nullptr;
    Net::SessionDescription description;
    if (session != nullptr && session->GetDescription(description))
        return description.sessionName;
    // A session that keeps no description of its own (a Steam client's) is named by the lobby.
    LobbySessionDesc hosted;
    if (Lobby* lobby = ApplicationLobby()) {
        if (m_host) {
            lobby->GetHostLobbySessionDesc(hosted);
        } else if (m_lobbyId != 0) {
            lobby->SessionGetDescription(m_lobbyId, hosted);
        }
    }
    const wchar_t* name = hosted.FindParam("name");
    return name != nullptr ? name : L"";
}

// Keeps the lobby's entry for this session up to date. It does nothing on a peer, without a lobby
// or without a staging area.
void GameSetup::UpdateLobbySession()
{
    Lobby* lobby = ApplicationLobby();
    if (!m_host || lobby == nullptr || m_staging == nullptr)
        return;
    LobbySessionDesc description;
    if (!m_announceSession)
        lobby->GetHostLobbySessionDesc(description);
    const LobbySessionDesc params = LobbyParameters();
    for (unsigned long i = 0; i < params.GetParamCount(); ++i)
        description.SetParam(params.GetName(i), params.GetValue(i));
    Net::Session* session = m_staging->session();
    // The first call announces the session and the later ones change it; the flag must drop only
    // after the announcement.
    if (m_announceSession) {
        lobby->SessionHost(session, description);
        m_announceSession = false;
    } else {
        lobby->SessionChangeSettings(description, session);
    }
    int players = 0, maximum = 0;
    params.FindIntParam("numplayers", players);
    params.FindIntParam("maxplayers", maximum);
    // Closed slots are not in the maximum: with four usable slots and three taken, one is open.
    const int open = maximum - players;
    if (open == m_openSlots || session == nullptr)
        return;
    m_openSlots = open;
    // A peer can join only while an open slot remains.
    Net::SessionDescription own;
    if (session->GetDescription(own)) {
        // The session counts connected people, not computers. With two people, one computer and
        // one open slot the limit is 2 + 1 = 3, which leaves room for exactly one more.
        own.maxPlayers = session->GetNumberPlayer() + static_cast<uint32_t>(std::max(open, 0));
        session->SetDescription(own);
    }
}

// Collects what the lobby shows about the match. The slots are counted from the exchanged record,
// not from the slot frames.
LobbySessionDesc GameSetup::LobbyParameters() const
{
    LobbySessionDesc d;
    std::wstring map;
    if (m_levelList != nullptr && m_levelList->ListBox() != nullptr)
        if (ListBoxItem* item = m_levelList->ListBox()->GetListBoxItem(m_levelList->ListBox()->GetSelectedIndex()))
            map = item->m_customDataWString;
    d.SetParam("map", map.c_str());
    int players = 0, maximum = 0;
    for (unsigned i = 0; i < m_playerCount && i < static_cast<unsigned>(kSlots); ++i) {
        const uint8_t type = m_hostSettings.slotTypes[i];
        players += type == SS_Human || type == SS_Computer ? 1 : 0;
        maximum += type != SS_Closed ? 1 : 0;
    }
    // At least one player is reported, even if the record does not show a person yet.
    d.SetParam("numplayers", std::max(players, 1));
    d.SetParam("maxplayers", maximum);
    wchar_t version[16];
    // Gives "v2.1".
    std::swprintf(version, 16, L"v%d.%d", 2, 1);
    d.SetParam("version", version);
    if (GameOptions* options = GameOptions::i()) {
        size_t next = 0;
        for (const GameOptions::Choice& choice : options->choices()) {
            if (!choice.IsVisible())
                continue;
            std::wstring value;
            if (next < m_optionLists.size()) {
                NewListBox* list = m_optionLists[next]->ListBox();
                const int selected = list != nullptr ? list->GetSelectedIndex() : -1;
                if (selected >= 0 && static_cast<uint32_t>(selected) < choice.GetNumOptions())
                    value = choice.GetOptionName(static_cast<unsigned>(selected));
            }
            // Advances for a visible choice even when its list is missing, so that the following
            // ones are not matched with the wrong list.
            ++next;
            // A choice named "speed" is sent as "opt_speed". The value is the name on display, and
            // it is empty when nothing valid is selected.
            d.SetParam(("opt_" + choice.GetName()).substr(0, 256).c_str(), value.c_str());
        }
    }
    std::wstring mode;
    if (GameRulesLibrary* library = GameRulesLibrary::Instance())
        if (const auto* rules = library->GetDescription(MD5Hash(m_hostSettings.rulesDigest)))
            mode = rules->displayName;
    d.SetParam("gamemode", mode.c_str());
    return d;
}

// Called when the staging area starts the match. The seed and positions come from the record in
// m_hostSettings, so no new seed is drawn here.
void GameSetup::OnNetStartGame() { ApplyGameSettings(); }

// Hands a line from the session to the chat window. The speaker's name comes from the slot, and a
// slot that is empty or out of range gives "Unknown".
void GameSetup::OnNetChat(int slot, unsigned long long sender, const wchar_t* text)
{
    std::wstring name;
    if (slot >= 0 && slot < kSlots && m_slots[slot] != nullptr)
        name = m_slots[slot]->PlayerName();
    if (name.empty())
        name = L"Unknown";
    FEChatScreen::ReceiveChat(LobbyChat_Channel, 0, sender, name.c_str(), text != nullptr ? text : L"", false);
}

// The match does not go on under a new host: dialogs above the screen are closed and the screen is
// left. The error screen is disconnected so that a button there cannot call back into a setup that
// is already ending.
void GameSetup::OnNetHostMigration(SessionDisconnectReason reason)
{
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        if (screens->IsActive(PlayerSetup::NAME))
            screens->DeactivateScreen(PlayerSetup::NAME);
    if (ErrorMessage* error = ErrorMessage::GetScreen())
        error->DisconnectSlots();
    LeaveRequest(static_cast<uint8_t>(reason));
}

void GameSetup::OnLocalPlayerDropped() { LeaveRequest(2); }

void GameSetup::OnLobbyPlayerConnect(const wchar_t* name, bool) { m_chat->LobbyPlayerConnect(name); }

void GameSetup::OnLobbyPlayerDisconnect(const wchar_t* name) { m_chat->LobbyPlayerDisconnect(name); }

void GameSetup::OnLobbyPlayerChanged(const wchar_t* name) { m_chat->LobbyPlayerChanged(name); }

void GameSetup::OnLobbyChat(LobbyChatType type, unsigned long long lobby, unsigned long long sender, const wchar_t* from,
                            const wchar_t* text)
{
    // The panel shows the line as the chat window does: its kind and message read from the wire,
    // a private line only to its target and its sender. The line's lobby is where it was said, not
    // a game to offer: the panel's line is no link.
    FEChatScreen::WireLine wire;
    if (FEChatScreen::ReadWireLine(type, sender, text, wire) && FEChatScreen::ConcernsLocalPlayer(wire, sender)) {
        const std::wstring other = wire.isPrivate ? FEChatScreen::OtherPartyName(wire.target) : std::wstring();
        m_chat->ReceiveMessage(wire.type, from, other.c_str(), wire.message.c_str(), 0, false);
    }
    // The chat window gets the line in addition to the panel, and unfiltered, provided it is open.
    if (LobbyChatScreenShown())
        FEChatScreen::ReceiveChat(type, lobby, sender, from != nullptr ? from : L"", text != nullptr ? text : L"", true);
}

// Takes the network away from the lobby and shows the reason. The screen is left once the player
// accepts the message, and Update then goes to the previous screen set here.
void GameSetup::OnLobbyDisconnected(const wchar_t* text)
{
    if (Lobby* lobby = ApplicationLobby())
        lobby->SetNetwork(nullptr);
    SetPreviousScreen("ConnectionType");
    if (ErrorMessage* error = ErrorMessage::GetScreen()) {
        // Removes handlers from an earlier use of the shared error screen, so that the accept
        // reaches just the one connected next.
        error->DisconnectSlots();
        error->ConnectOnAccept(&GameSetup::OnErrorClicked);
    }
    ErrorMessage::Show(text != nullptr ? text : L"", ErrorMessage::BTN_Accept | ErrorMessage::BTN_Text, nullptr, nullptr);
}

void GameSetup::OnErrorClicked(InterfaceElement*)
{
    if (ErrorMessage* error = ErrorMessage::GetScreen())
        error->DisconnectSlots();
    // The clicked element belongs to the error screen, so the setup has to be found by name.
    if (GameSetup* setup = Find())
        setup->LeaveRequest(0);
}

// True without a session as well. Callers that go on after a false can therefore use m_staging and
// its session without testing them.
bool GameSetup::IsSteamSession() const
{
    Net::Session* session = m_staging != nullptr ? m_staging->session() : nullptr;
    return session == nullptr || session->IsSteamSession();
}

// The lobby id is not used: the line goes to the session's own players, with 0 for no particular
// recipient.
void GameSetup::SendChatMessage(unsigned long long, const wchar_t* text)
{
    if (!IsSteamSession())
        m_staging->SendChatMessage(text, 0);
}

// Gives 0 while there is no session.
unsigned long long GameSetup::GetLocalPlayerID() const
{
    Net::Session* session = m_staging != nullptr ? m_staging->session() : nullptr;
    return session != nullptr ? session->GetLocalPlayerID() : 0;
}

std::wstring GameSetup::GetPlayerName(unsigned long long id) const
{
    Net::Session* session = m_staging != nullptr ? m_staging->session() : nullptr;
    return session != nullptr ? session->GetPlayerName(id) : std::wstring();
}

// Enters the session's players into the chat window's channel for this lobby. Steam sessions are
// skipped, and so is the case without a session.
void GameSetup::RefreshPlayers(unsigned long long lobbyId)
{
    if (IsSteamSession())
        return;
    Net::Session* session = m_staging->session();
    std::vector<uint64_t> ids;
    session->GetPlayerList(std::back_inserter(ids));
    FEChatScreen* chat = FEChatScreen::Find();
    for (uint64_t id : ids)
        if (chat != nullptr)
            chat->AddPlayerToChannel(lobbyId, id, session->GetPlayerName(id).c_str(), 0);
}

// ---- element handlers ----

namespace {

// Prefers the screen the element sits on; for an element without a setup screen it falls back to
// the registered one, which may be null.
GameSetup* SetupOwner(InterfaceElement* element)
{
    auto* setup = element != nullptr ? dynamic_cast<GameSetup*>(element->GetScreen()) : nullptr;
    return setup != nullptr ? setup : GameSetup::Find();
}

// The entry's place in its list, or -1 if the element is no list item.
int EntryIndex(InterfaceElement* entry)
{
    auto* item = dynamic_cast<ListBoxItem*>(entry);
    return item != nullptr ? item->m_index : -1;
}

}  // namespace

void GameSetup::OnGameTypeSelectHandler(InterfaceElement* entry)
{
    if (GameSetup* setup = SetupOwner(entry))
        setup->OnGameTypeSelect(EntryIndex(entry));
}

void GameSetup::OnMapSelectHandler(InterfaceElement* entry)
{
    if (GameSetup* setup = SetupOwner(entry))
        setup->OnMapSelect(EntryIndex(entry));
}

// A changed option needs no action here: Update and ApplyGameSettings read the drop-downs
// themselves.
void GameSetup::OnOptionSelectHandler(InterfaceElement*) {}

void GameSetup::OnGameInfoClicked(InterfaceElement*)
{
    // Passes the rules in force, or null when no options are loaded.
    GameTypeInfo::Show(GameOptions::i() != nullptr ? &GameOptions::i()->GetRules() : nullptr);
}

void GameSetup::OnLoadGameClicked(InterfaceElement*) { SaveLoadDialog::Show(SaveLoadDialog::Type_LoadSkirmish, 0, ""); }

void GameSetup::OnLoadRecordedGameClicked(InterfaceElement*)
{
    SaveLoadDialog::Show(SaveLoadDialog::Type_LoadRecorded, 0, "");
}

void GameSetup::OnPresetsClicked(InterfaceElement* element)
{
    if (GameSetup* setup = SetupOwner(element))
        setup->OnPresets();
}

void GameSetup::OnBackClicked(InterfaceElement* element)
{
    if (GameSetup* setup = SetupOwner(element)) {
        setup->LeaveRequest(0);
        // Forgets the level, so that the same entry counts as a new choice when the screen is used
        // again.
        setup->m_lastLevel = -1;
    }
}

void GameSetup::OnStartGameClicked(InterfaceElement* element)
{
    if (GameSetup* setup = SetupOwner(element))
        setup->StartGame();
}

}  // namespace UI
