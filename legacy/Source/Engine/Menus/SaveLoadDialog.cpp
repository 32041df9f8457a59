// This program's save and load dialog (SaveLoadDialog.h). Files are listed and named by their
// file names; the name check is both editions' (SaveLoadDialog_validate.cpp).
#include "Source/Engine/Menus/SaveLoadDialog.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "Source/Engine/GameIO.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/GameMenus.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Saveable.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHDRaw.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/TextInput.h"
#include "Source/Util/StringUtil.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

namespace {

// Size of every table indexed by dialog type. OnActivate compares these indices with the
// SaveLoadDialogType value itself, so the tables and the enum must agree in both size and order.
constexpr int kTypes = 6;
constexpr uint32_t kNameMax = 4096;

// Each position is a type's numeric value: index 0 belongs to SLD_LoadSkirmish, and the load types
// come before the save types. A name moved here without its partner in kActions and the handler
// table would show one type's frame with another type's button.
const char* const kFrames[kTypes] = {"m_frmLoadSkirmish", "m_frmLoadCampaign", "m_frmLoadRecorded",
                                     "m_frmSaveSkirmish", "m_frmSaveCampaign", "m_frmSaveRecorded"};
const char* const kActions[kTypes] = {"m_btnLoadSkirmish", "m_btnLoadCampaign", "m_btnLoadRecorded",
                                      "m_btnSaveSkirmish", "m_btnSaveCampaign", "m_btnSaveRecorded"};

// Default for s_saveGame. It fixes the save type so that the hook needs a path alone, and passes
// on the result, where SaveFile takes 0 as success.
int DialogSaveGame(const char* path) { return GameIO::saveGame(path, SaveType_Full); }

// The name as UTF-8, at most kNameMax bytes; empty when it does not convert.
std::string DialogUtf8(const wchar_t* name)
{
    // One element more than the limit, all zero, so the text stays terminated even at full length.
    std::vector<char> out(kNameMax + 1, '\0');
    if (name == nullptr || !UTF8ConvertFromUnicode(name, out.data(), kNameMax + 1))
        return std::string();
    return std::string(out.data());
}

std::wstring DialogWide(const std::string& text)
{
    std::vector<wchar_t> out(kNameMax + 1, L'\0');
    // When the bytes do not convert, each one is widened by itself, so a file with an odd name
    // still gets some text in the list rather than none.
    if (!UTF8ConvertToUnicode(text.c_str(), out.data(), kNameMax + 1))
        return std::wstring(text.begin(), text.end());
    return std::wstring(out.data());
}

// The string table's text of `key`, or the key itself.
std::wstring DialogText(const char* key)
{
    std::wstring text;
    if (StringTable* table = StringTable::i())
        if (table->GetString(key, text))
            return text;
    const std::string name = key;
    return std::wstring(name.begin(), name.end());
}

void ShowError(const char* key) { ErrorMessage::ShowFromStringTable(key, 3); }

// Adds the handler once even if the screen's post-load step runs again; a second entry would make
// one click ask or save twice. A button absent from the layout is passed over.
void Connect(NewButton* button, NewButton::ClickedCallback handler)
{
    if (button == nullptr)
        return;
    std::vector<NewButton::ClickedCallback>& callbacks = button->m_buttonClickedCallbacks;
    if (std::find(callbacks.begin(), callbacks.end(), handler) == callbacks.end())
        callbacks.push_back(handler);
}

// Loading is left to the application through a hook: the dialog hands over the path and does not
// learn the outcome. With no hook set, the request ends as a trace message.
void RequestLoad(const std::string& path)
{
    if (SaveLoadDialog::s_requestLoad != nullptr)
        SaveLoadDialog::s_requestLoad(path);
    else
        dbTracefAux("SaveLoadDialog: no application to load %s", path.c_str());
}

}  // namespace

// State of the one dialog. Show sets the type and campaign name, OnActivate derives the folder and
// the list from them, and the button handlers work on the result. The element pointers are looked
// up by name in OnPostLoad and stay null where the layout lacks the element or has another kind,
// which is why they are tested before use.
struct SaveLoadDialog::Data {
    NewListBox* listGames = nullptr;
    InterfaceElement* listBoxItemToClone = nullptr;
    SaveLoadDialogType type = SLD_LoadSkirmish;
    std::string campaignName;
    InterfaceElement* frames[kTypes] = {};
    NewButton* actions[kTypes] = {};
    NewButton* btnDelete = nullptr;
    NewButton* btnCancel = nullptr;
    NewTextInput* txtInput = nullptr;
    std::string folder;
    // Carries the chosen path across a yes/no question, since the answer callbacks receive an
    // element and no path. LoadGame and SaveGame both set it before asking.
    std::string pendingPath;
    // Each listed item with the full path it stands for, in list order.
    std::vector<std::pair<const InterfaceElement*, std::string>> paths;
};

// Left null, this counts as no game running, and LoadGame then loads without asking.
bool (*SaveLoadDialog::s_gameRunning)() = nullptr;
int (*SaveLoadDialog::s_saveGame)(const char*) = &DialogSaveGame;
void (*SaveLoadDialog::s_requestLoad)(const std::string&) = nullptr;
// The static button and question callbacks reach the dialog through this pointer. They test it for
// null because the dialog may be gone by the time an answer arrives.
SaveLoadDialog* SaveLoadDialog::ms_saveLoadDialog = nullptr;

SaveLoadDialog::SaveLoadDialog(const char* name) : NewUIScreen(name), m_data(std::make_unique<Data>())
{
    ms_saveLoadDialog = this;
    InitData();
}

SaveLoadDialog::~SaveLoadDialog()
{
    // A dialog built later has already taken over the pointer; destroying the earlier one must not
    // clear it.
    if (ms_saveLoadDialog == this)
        ms_saveLoadDialog = nullptr;
}

// Resets the type and the element pointers; the campaign name, folder, pending path and item paths
// are left as they are.
void SaveLoadDialog::InitData()
{
    Data& d = *m_data;
    d.type = SLD_LoadSkirmish;
    d.listGames = nullptr;
    d.listBoxItemToClone = nullptr;
    d.txtInput = nullptr;
    for (int i = 0; i < kTypes; ++i) {
        d.frames[i] = nullptr;
        d.actions[i] = nullptr;
    }
    d.btnDelete = nullptr;
    d.btnCancel = nullptr;
}

SaveLoadDialogType SaveLoadDialog::Type() const { return m_data->type; }
const std::string& SaveLoadDialog::CampaignName() const { return m_data->campaignName; }
const std::string& SaveLoadDialog::Folder() const { return m_data->folder; }
const std::string& SaveLoadDialog::PendingPath() const { return m_data->pendingPath; }
NewListBox* SaveLoadDialog::List() const { return m_data->listGames; }
NewTextInput* SaveLoadDialog::Input() const { return m_data->txtInput; }

// Compares addresses without dereferencing them, so an unknown item simply gives an empty path.
std::string SaveLoadDialog::PathOf(const InterfaceElement* item) const
{
    for (const auto& entry : m_data->paths)
        if (entry.first == item)
            return entry.second;
    return std::string();
}

void SaveLoadDialog::OnPostLoad()
{
    Data& d = *m_data;
    d.listGames = dynamic_cast<NewListBox*>(FindNamedElement("m_listGames"));
    d.listBoxItemToClone = FindNamedElement("m_listBoxItemToClone");
    d.txtInput = dynamic_cast<NewTextInput*>(FindNamedElement("m_txtInput"));
    // Same order as kFrames and kActions: entry i is connected to the button named at i.
    void (*const handlers[kTypes])(InterfaceElement*) = {&OnLoadSkirmishClicked, &OnLoadCampaignClicked,
                                                         &OnLoadRecordedClicked, &OnSaveSkirmishClicked,
                                                         &OnSaveCampaignClicked, &OnSaveRecordedClicked};
    for (int i = 0; i < kTypes; ++i) {
        d.frames[i] = FindNamedElement(kFrames[i]);
        d.actions[i] = dynamic_cast<NewButton*>(FindNamedElement(kActions[i]));
        Connect(d.actions[i], handlers[i]);
    }
    d.btnDelete = dynamic_cast<NewButton*>(FindNamedElement("m_btnDelete"));
    Connect(d.btnDelete, &OnDeleteClicked);
    d.btnCancel = dynamic_cast<NewButton*>(FindNamedElement("m_btnCancel"));
    Connect(d.btnCancel, &OnCancelClicked);
}

void SaveLoadDialog::Show(SaveLoadDialogType type, int transition, const char* campaignName)
{
    NewUIScreenManager* screens = NewUIScreenManager::Existing();
    if (screens == nullptr || !screens->IsCreated())
        return;
    // The dialog's screen loads the first time it is wanted, in the front end or in a game.
    if (ms_saveLoadDialog == nullptr)
        FindOrLoadScreen(NAME, "SaveLoadDialog");
    // Read again here because loading the screen runs the constructor, which sets the pointer.
    SaveLoadDialog* dialog = ms_saveLoadDialog;
    if (dialog == nullptr) {
        dbWarningfAux(0, "SaveLoadDialog: the dialog's screen is missing");
        return;
    }
    dialog->SetNextScreen("");
    dialog->SetPreviousScreen("");
    if (dialog->Root() != nullptr)
        dialog->Root()->SetEnabled(true);
    // Type and campaign must be stored before the activation below, as OnActivate builds the
    // folder and layout from them. A null name becomes an empty string, since a std::string cannot
    // be assigned from null.
    dialog->m_data->campaignName = campaignName != nullptr ? campaignName : "";
    dialog->m_data->type = type;
    // A load over a running game leaves the dialog open into the game it starts (its screens are
    // not the game's); shown again, it lists and lays out the type asked now, not the old one.
    if (dialog->IsActive())
        screens->DeactivateScreen(dialog);
    screens->ActivateScreen(dialog, static_cast<ScreenTransitionType>(transition));
}

// Prepares the dialog for the stored type each time it opens: empties and focuses the name box,
// picks folder and extension, refills the list, then shows the frame and action button whose index
// equals the type and hides the others.
void SaveLoadDialog::OnActivate(bool active)
{
    if (!active)
        return;
    Data& d = *m_data;
    if (d.txtInput != nullptr) {
        d.txtInput->SetText(L"", false);
        NewUIScreenManager::SetFocus(d.txtInput);
    }
    const char* extension = SAVEGAMEFILEEXTENSION;
    switch (d.type) {
    case SLD_LoadCampaign:
    case SLD_SaveCampaign:
        // The slash is needed because file names are appended directly to the folder: campaign
        // "Alpha" and file "one" end in "Alpha/one" plus the extension.
        d.folder = std::string(SAVEGAMEPATH_CAMPAIGN) + d.campaignName + "/";
        break;
    case SLD_LoadRecorded:
    case SLD_SaveRecorded:
        d.folder = SAVEGAMEPATH_RECORDED;
        extension = RECGAMEFILEEXTENSION;
        break;
    default:
        d.folder = SAVEGAMEPATH_SKIRMISH;
        break;
    }
    FillList(d.folder.c_str(), extension);
    for (int i = 0; i < kTypes; ++i) {
        if (d.frames[i] != nullptr)
            d.frames[i]->m_visible = i == d.type;
        if (d.actions[i] != nullptr)
            d.actions[i]->m_visible = i == d.type;
    }
}

void SaveLoadDialog::FillList(const char* folder, const char* extension)
{
    Data& d = *m_data;
    // Old entries go first, even when there is no list box, so that PathOf cannot match an item of
    // an earlier listing.
    d.paths.clear();
    if (d.listGames == nullptr)
        return;
    d.listGames->ClearListBox();
    const std::string pattern = std::string(folder) + "*." + extension;
    char found[kStreamNameMax + 1] = {};
    FilePath::FindState state;
    for (bool more = FilePath::FindFirst(pattern.c_str(), found, &state); more;
         more = FilePath::FindNext(found, &state)) {
        std::string file = found;
        // The search may return a name with folders or an alias in front; what follows the last
        // separator is kept, so "a:b/one.sav" becomes "one.sav".
        const size_t slash = file.find_last_of("/\\:");
        if (slash != std::string::npos)
            file = file.substr(slash + 1);
        ListBoxItem* item = nullptr;
        // Items are copies of the layout's template. A copy that is not a list item is deleted at
        // once, and a plain text item takes its place when the template is missing or unsuitable,
        // so the item is non-null from there on.
        if (d.listBoxItemToClone != nullptr) {
            InterfaceElement* copy = d.listBoxItemToClone->clone();
            item = dynamic_cast<ListBoxItem*>(copy);
            if (item == nullptr)
                delete copy;
        }
        if (item == nullptr)
            item = new TextListBoxItem(file.c_str(), L"");
        // Relies on the load types having the lowest enum values. In the save types a double-click
        // has no handler of its own here, so it cannot start a load.
        if (d.type <= SLD_LoadRecorded) {
            item->m_mouseDoubleClickedCallbacks.push_back(&OnLoadItemDoubleClicked);
            item->m_allowDoubleClicks = true;
        }
        const std::string path = std::string(folder) + file;
        d.paths.emplace_back(item, path);
        // std::string::copy writes no terminator; the zero-filled extra element supplies it.
        std::vector<char> real(kStreamNameMax + 1, '\0');
        path.copy(real.data(), kStreamNameMax);
        // A path whose alias cannot be resolved gives an empty tip instead of a half-converted
        // one.
        if (!FilePath::ConvertFromAlias(real.data(), SM_Read))
            real.assign(kStreamNameMax + 1, '\0');
        std::string tip = real.data();
        // The cast to unsigned char matters: toupper is undefined for the negative values that
        // bytes above 127 have where char is signed.
        for (char& c : tip)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        item->SetHelpTip(std::wstring(tip.begin(), tip.end()).c_str());
        // The shown name is the file's without its dot and extension.
        const std::string stem = file.size() > 4 ? file.substr(0, file.size() - 4) : std::string();
        // Four characters, a dot and three letters, were cut: "alpha.sav" has nine and shows as
        // "alpha". A name of four or fewer shows as empty text.
        item->SetText(DialogWide(stem).c_str(), false);
        item->SetVisible(true);
        // Despite its name, this handler runs on a plain click and copies the item's text into the
        // name box. Loading and saving read the box and not the selection, so a double-click load
        // depends on this copy having been made.
        item->m_buttonClickedCallbacks.push_back(&OnItemDoubleClicked);
        d.listGames->InsertListBoxItem(item, false);
    }
}

// The cursor goes to the end and the box takes the focus, so the player can go on typing from the
// chosen name.
void SaveLoadDialog::OnItemDoubleClicked(InterfaceElement* element)
{
    SaveLoadDialog* dialog = ms_saveLoadDialog;
    auto* item = dynamic_cast<TextListBoxItem*>(element);
    if (dialog == nullptr || item == nullptr || dialog->m_data->txtInput == nullptr)
        return;
    NewTextInput* input = dialog->m_data->txtInput;
    input->SetText(item->Text().GetText().c_str(), false);
    input->SetCursorPositionToEnd();
    NewUIScreenManager::SetFocus(input);
}

// Loads the name now in the box; the clicked item itself is not consulted.
void SaveLoadDialog::OnLoadItemDoubleClicked(InterfaceElement* element, int, int, unsigned int)
{
    SaveLoadDialog* dialog = ms_saveLoadDialog;
    if (dialog == nullptr)
        return;
    switch (dialog->m_data->type) {
    case SLD_LoadSkirmish:
    case SLD_LoadCampaign:
        if (dialog->m_data->txtInput != nullptr)
            dialog->LoadGame(dialog->m_data->txtInput->GetRealText().c_str());
        break;
    case SLD_LoadRecorded:
        OnLoadRecordedClicked(element);
        break;
    default:
        break;
    }
}

// Builds the path from the typed name, so a file can be loaded without being selected. A bad name
// and a missing file give the same message. With a game running, the load waits for the player's
// answer in VerifyLoadAccept; otherwise it is requested straight away.
void SaveLoadDialog::LoadGame(const wchar_t* name)
{
    const std::string file = DialogUtf8(name);
    if (!ValidateFilename(file.c_str())) {
        ShowError("LoadErrorFilename");
        return;
    }
    const std::string path = m_data->folder + file + "." + SAVEGAMEFILEEXTENSION;
    if (!FilePath::FileExists(path.c_str())) {
        ShowError("LoadErrorFilename");
        return;
    }
    if (s_gameRunning != nullptr && s_gameRunning()) {
        m_data->pendingPath = path;
        MenuSupport::ShowYesNoDialog(DialogText("LoadVerify").c_str(), &VerifyLoadAccept, &VerifyLoadCancel);
        return;
    }
    RequestLoad(path);
}

void SaveLoadDialog::VerifyLoadAccept(InterfaceElement*)
{
    if (ms_saveLoadDialog != nullptr)
        RequestLoad(ms_saveLoadDialog->m_data->pendingPath);
}

// Nothing to undo: the pending path is overwritten before the next question.
void SaveLoadDialog::VerifyLoadCancel(InterfaceElement*) {}

void SaveLoadDialog::OnLoadSkirmishClicked(InterfaceElement*)
{
    SaveLoadDialog* dialog = ms_saveLoadDialog;
    if (dialog != nullptr && dialog->m_data->txtInput != nullptr)
        dialog->LoadGame(dialog->m_data->txtInput->GetRealText().c_str());
}

// The skirmish handler serves here too, because the folder already follows the dialog's type.
void SaveLoadDialog::OnLoadCampaignClicked(InterfaceElement* element) { OnLoadSkirmishClicked(element); }

// Recorded games bypass LoadGame: the recorder gets the file name with its extension but without
// the folder, and reports problems by code. No question is asked about a running game.
void SaveLoadDialog::OnLoadRecordedClicked(InterfaceElement*)
{
    SaveLoadDialog* dialog = ms_saveLoadDialog;
    if (dialog == nullptr || dialog->m_data->txtInput == nullptr)
        return;
    const std::wstring& typed = dialog->m_data->txtInput->GetRealText();
    std::string name;
    for (wchar_t c : typed)
        name += static_cast<char>(c);
    if (!ValidateFilename(name.c_str())) {
        ShowError("LoadErrorFilename");
        return;
    }
    name += std::string(".") + RECGAMEFILEEXTENSION;
    // Codes -5 to -2 each have their own message; other results show none.
    switch (Recorder::i()->loadRecordedGame(name.c_str(), false)) {
    case -5:
        ShowError("RecErrorSize");
        break;
    case -4:
        ShowError("RecErrorVersion");
        break;
    case -3:
        ShowError("RecErrorFilename");
        break;
    case -2:
        ShowError("RecErrorNoSize");
        break;
    default:
        break;
    }
}

// Checks the name, stores the full path and asks before replacing an existing file. A new file
// goes directly to OverwriteGameAccept, which ignores its argument, so both routes share the same
// writing code.
void SaveLoadDialog::SaveGame(const wchar_t* name)
{
    Data& d = *m_data;
    const std::string file = DialogUtf8(name);
    if (!ValidateFilename(file.c_str())) {
        ShowError("SaveErrorFilename");
        return;
    }
    d.pendingPath = d.folder + file + "." + (d.type == SLD_SaveRecorded ? RECGAMEFILEEXTENSION : SAVEGAMEFILEEXTENSION);
    if (FilePath::FileExists(d.pendingPath.c_str())) {
        MenuSupport::ShowYesNoDialog(DialogText("SaveVerify").c_str(), &OverwriteGameAccept, &OverwriteGameCancel);
        return;
    }
    OverwriteGameAccept(nullptr);
}

void SaveLoadDialog::OnSaveSkirmishClicked(InterfaceElement*)
{
    SaveLoadDialog* dialog = ms_saveLoadDialog;
    if (dialog != nullptr && dialog->m_data->txtInput != nullptr)
        dialog->SaveGame(dialog->m_data->txtInput->GetRealText().c_str());
}

// SaveGame takes folder and extension from the dialog's state, so one handler can serve the three
// save buttons.
void SaveLoadDialog::OnSaveCampaignClicked(InterfaceElement* element) { OnSaveSkirmishClicked(element); }
void SaveLoadDialog::OnSaveRecordedClicked(InterfaceElement* element) { OnSaveSkirmishClicked(element); }

// Writes to the pending path. On failure the dialog stays open with the typed name, so another
// attempt is possible; on success it closes.
void SaveLoadDialog::OverwriteGameAccept(InterfaceElement*)
{
    SaveLoadDialog* dialog = ms_saveLoadDialog;
    if (dialog == nullptr)
        return;
    const std::string& path = dialog->m_data->pendingPath;
    // The recorder writes recordings itself, so the folder creation and pause handling in SaveFile
    // apply to the other save types alone.
    const bool saved = dialog->m_data->type == SLD_SaveRecorded ? Recorder::i()->saveRecordedGameAs(path.c_str())
                                                                 : dialog->SaveFile(path.c_str());
    if (!saved) {
        ShowError("SaveErrorGeneral");
        return;
    }
    dbTracefAux("SaveLoadDialog: saved %s", path.c_str());
    if (NewUIScreenManager* screens = NewUIScreenManager::Existing())
        screens->DeactivateScreen(dialog);
}

void SaveLoadDialog::OverwriteGameCancel(InterfaceElement*) {}

bool SaveLoadDialog::SaveFile(const char* path)
{
    // A campaign's folder is made with its first save: a save into a folder not there yet would
    // be refused.
    std::vector<char> real(kStreamNameMax + 1, '\0');
    std::string(path != nullptr ? path : "").copy(real.data(), kStreamNameMax);
    if (FilePath::ConvertFromAlias(real.data(), SM_Write)) {
        std::string disk = real.data();
        std::replace(disk.begin(), disk.end(), '/', '\\');
        // A failure here is traced and the save is still tried; its own result decides what the
        // player sees.
        if (!FilePathHDRaw::UnaliasedDirCreate(disk.c_str()))
            dbTracefAux("SaveLoadDialog: the folder of %s could not be made", path);
    }
    // The save keeps the game as it was before the menu paused it.
    const bool wasPaused = universe != nullptr && universe->isPaused();
    // The pause state is swapped for the duration of the save. If the game was running when the
    // menu paused it, the universe is unpaused here, written that way, and paused again
    // afterwards.
    if (universe != nullptr)
        universe->pauseUniverse(GameMenu::ms_isGamePaused);
    // The result is held so that the pause state is restored after a failed save as well. A null
    // hook counts as failure.
    const bool saved = s_saveGame != nullptr && s_saveGame(path) == 0;
    if (universe != nullptr)
        universe->pauseUniverse(wasPaused);
    return saved;
}

// With no item selected there is nothing to confirm, so no question appears.
void SaveLoadDialog::OnDeleteClicked(InterfaceElement*)
{
    SaveLoadDialog* dialog = ms_saveLoadDialog;
    if (dialog == nullptr || dialog->m_data->listGames == nullptr ||
        dialog->m_data->listGames->GetListBoxItem(dialog->m_data->listGames->GetSelectedIndex()) == nullptr)
        return;
    MenuSupport::ShowYesNoDialog(DialogText("DeleteVerify").c_str(), &DeleteAccept, nullptr);
}

void SaveLoadDialog::DeleteAccept(InterfaceElement*)
{
    SaveLoadDialog* dialog = ms_saveLoadDialog;
    if (dialog == nullptr || dialog->m_data->listGames == nullptr)
        return;
    Data& d = *dialog->m_data;
    // The selection is looked up again, since it may have changed or vanished while the question
    // was open.
    ListBoxItem* item = d.listGames->GetListBoxItem(d.listGames->GetSelectedIndex());
    if (item == nullptr)
        return;
    // Fetched before the entry is erased below, as the path is stored nowhere else.
    const std::string path = dialog->PathOf(item);
    // A file that stays (a deletion refused) stays listed.
    if (!FilePath::RemoveFile(path.c_str())) {
        ShowError("DeleteErrorGeneral");
        return;
    }
    // The entry is keyed by the item's address, so it goes before the item is freed; a later item
    // could be given the same address and match a stale path.
    d.paths.erase(std::remove_if(d.paths.begin(), d.paths.end(),
                                 [item](const std::pair<const InterfaceElement*, std::string>& entry) {
                                     return entry.first == item;
                                 }),
                  d.paths.end());
    // The item is freed once the list has let go of it; if the removal is refused, the list may
    // still hold the pointer.
    if (d.listGames->RemoveListBoxItem(item))
        delete item;
}

}  // namespace UI
