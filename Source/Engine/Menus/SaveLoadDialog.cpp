/*
 * Runs one dialog that loads, saves and deletes skirmish, campaign and recorded games. Show stores
 * the type and campaign, and OnActivate derives the folder, list, title and visible button from
 * them. Each list item carries its file's alias path and its title as custom data, which the click
 * handlers read back. The handlers are static and reach the dialog through ms_saveLoadDialog. When
 * a question must be answered first, the target is kept in the dialog's members until the accept
 * handler runs.
 */
#include "Source/Engine/Menus/SaveLoadDialog.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/mainScreen.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Saveable.h"
#include "Source/Engine/recorder.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Platform/CmdLine.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/TextInput.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// Indexed by dialog type, the three loads before the three saves. The order must match the type's
// values, because OnActivate uses the type as an index into the titles and buttons.
const char* const kTitleKeys[6] = {"Load_Skirmish_Title_Text", "Load_Campaign_Title_Text", "Load_Recorded_Title_Text",
                                   "Save_Skirmish_Title_Text", "Save_Campaign_Title_Text", "Save_Recorded_Title_Text"};
// The one button of each type, then the delete button.
const char* const kButtons[7] = {"m_btnLoadSkirmish", "m_btnLoadCampaign", "m_btnLoadRecorded", "m_btnSaveSkirmish",
                                 "m_btnSaveCampaign", "m_btnSaveRecorded", "m_btnDelete"};

// A game counts as running while the main screen has a main region.
bool DialogGameRunning() { return MainScreen::MainRegion() != nullptr; }

// Encodes the text as UTF-8, one to three bytes per wchar_t. For example U+00E9 becomes C3 A9 and
// U+20AC becomes E2 82 AC.
std::string DialogNarrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | ((c >> 12) & 0x0F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        // Tested after each character, so the result is at most 4096 bytes however long the input
        // is.
        if (out.size() > 4096) {
            out.resize(4096);
            break;
        }
    }
    return out;
}

// Compares without regard to case, so a file is recognised whether its extension is in upper or
// lower case.
bool DialogEndsWith(const std::string& text, const std::string& end)
{
    if (text.size() < end.size())
        return false;
    // The casts to unsigned char are needed because tolower is undefined for negative values other
    // than EOF, which a plain char can hold for bytes above 0x7F.
    for (size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) !=
            std::tolower(static_cast<unsigned char>(end[i])))
            return false;
    return true;
}

}  // namespace

// LoadGame asks through this pointer; when it is null, no game counts as running and the load goes
// ahead without a question.
bool (*SaveLoadDialog::s_gameRunning)() = &DialogGameRunning;
// Saves other than recordings are written through this pointer; when it is null, the save counts
// as failed.
bool (*SaveLoadDialog::s_saveFile)(const char*, const wchar_t*, bool) = &SaveLoadDialog::SaveFile;
SaveLoadDialog* SaveLoadDialog::ms_saveLoadDialog = nullptr;

// The dialog constructed last is the one the static functions use.
SaveLoadDialog::SaveLoadDialog(const char* name) : NewUIScreen(name) { ms_saveLoadDialog = this; }

SaveLoadDialog::~SaveLoadDialog()
{
    // Only the registered dialog clears the pointer, so destroying an older one does not
    // unregister a newer one.
    if (ms_saveLoadDialog == this)
        ms_saveLoadDialog = nullptr;
}

// The campaign matters only for the two campaign types; \"alpha\" gives the campaign path followed
// by \"alpha/\". The result must end in a separator, because callers append a file name or pattern
// directly.
std::string SaveLoadDialog::FolderOf(SaveLoadDialogType type, const std::string& campaign)
{
    switch (type) {
    case Type_LoadCampaign:
    case Type_SaveCampaign:
        return std::string(SAVEGAMEPATH_CAMPAIGN) + campaign + "/";
    case Type_LoadRecorded:
    case Type_SaveRecorded:
        return SAVEGAMEPATH_RECORDED;
    default:
        return SAVEGAMEPATH_SKIRMISH;
    }
}

// The extension has no dot; callers add it themselves.
const char* SaveLoadDialog::ExtensionOf(SaveLoadDialogType type)
{
    return type == Type_LoadRecorded || type == Type_SaveRecorded ? RECGAMEFILEEXTENSION : SAVEGAMEFILEEXTENSION;
}

// Null means there is nothing to report, which covers every status not listed here.
const char* SaveLoadDialog::RecordingMessage(int status)
{
    switch (status) {
    case Recorder::Status_LengthMismatch:
        return "RecErrorSize";
    case Recorder::Status_WrongTag:
        return "RecErrorVersion";
    case Recorder::Status_CannotOpen:
        return "RecErrorFilename";
    case Recorder::Status_LoadedUnended:
        return "RecErrorNoSize";
    default:
        return nullptr;
    }
}

// Reads the six titles from the screen's configuration. A missing key leaves that title unchanged.
void SaveLoadDialog::OnLoad(LuaConfig& config)
{
    for (int i = 0; i < 6; ++i) {
        std::string id;
        if (!config.GetString(kTitleKeys[i], id))
            continue;
        wchar_t text[257] = {};
        // An identifier that cannot be localized is shown as it stands, widened character by
        // character.
        if (Localizer::ConvertLocIDToLocalized(id.c_str(), text, 257))
            m_titles[i] = text;
        else
            m_titles[i] = std::wstring(id.begin(), id.end());
    }
}

void SaveLoadDialog::OnPostLoad()
{
    m_listGames = dynamic_cast<NewListBox*>(FindNamedElement("m_listGames"));
    m_itemTemplate = FindNamedElement("m_listBoxItemToClone");
    // The template is only a model for clones, so it is hidden here and FillList makes each clone
    // visible.
    if (m_itemTemplate != nullptr)
        m_itemTemplate->SetVisible(false);
    m_window = FindNamedElement("dialogWindow");
    m_txtInput = dynamic_cast<NewTextInput*>(FindNamedElement("m_txtInput"));
    void (*const handlers[7])(InterfaceElement*) = {&OnLoadSkirmishClicked, &OnLoadCampaignClicked,
                                                    &OnLoadRecordedClicked, &OnSaveSkirmishClicked,
                                                    &OnSaveCampaignClicked, &OnSaveRecordedClicked, &OnDeleteClicked};
    for (int i = 0; i < 7; ++i) {
        m_buttons[i] = dynamic_cast<NewButton*>(FindNamedElement(kButtons[i]));
        // The Contains test keeps a handler from being connected twice if the screen is loaded
        // again; otherwise one click would save or load twice.
        if (m_buttons[i] != nullptr && !m_buttons[i]->m_clickSignal.Contains(handlers[i]))
            m_buttons[i]->m_clickSignal.Connect(handlers[i]);
    }
    if (auto* cancel = dynamic_cast<NewButton*>(FindNamedElement("m_btnCancel")))
        if (!cancel->m_clickSignal.Contains(&OnCancelClicked))
            cancel->m_clickSignal.Connect(&OnCancelClicked);
}

void SaveLoadDialog::Show(SaveLoadDialogType type, int transition, const char* campaignName)
{
    SaveLoadDialog* dialog = ms_saveLoadDialog;
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (dialog == nullptr || screens == nullptr)
        return;
    // Clears the neighbouring screens left from an earlier use.
    dialog->SetNextScreen("");
    dialog->SetPreviousScreen("");
    if (dialog->Root() != nullptr)
        dialog->Root()->SetEnabled(true);
    // The campaign and type must be stored before ActivateScreen, since OnActivate chooses the
    // folder, title and button from them. A null name becomes an empty one.
    dialog->m_campaign = campaignName != nullptr ? campaignName : "";
    dialog->m_type = type;
    screens->ActivateScreen(dialog, static_cast<ScreenTransitionType>(transition));
}

void SaveLoadDialog::OnActivate(bool activate)
{
    if (!activate)
        return;
    if (m_txtInput != nullptr) {
        MenuSupport::SetElementText(m_txtInput, L"");
        // Drops the path that OnItemDoubleClicked stored with the input during an earlier opening.
        m_txtInput->m_customDataString.clear();
        if (NewUIScreenManager* screens = NewUIScreenManager::i())
            screens->SetFocus(m_txtInput);
    }
    // The folder is kept as a member because SaveGame later builds its target path from it.
    m_folder = FolderOf(m_type, m_campaign);
    FillList(m_folder.c_str(), ExtensionOf(m_type));
    if (m_window != nullptr)
        MenuSupport::SetElementText(m_window, m_titles[m_type].c_str());
    // Load types hide the input but still use it: clicking an item writes its title there, and
    // LoadRecording takes the name from it.
    if (m_txtInput != nullptr)
        m_txtInput->SetVisible(m_type >= Type_SaveSkirmish);
    // Shows only the button whose index equals the type. The loop stops at 6, so the delete button
    // at index 6 keeps its visibility.
    for (int i = 0; i < 6; ++i)
        if (m_buttons[i] != nullptr)
            m_buttons[i]->SetVisible(i == m_type);
}

// Lists the folder's files that match the extension. Files whose path cannot be resolved, or whose
// title cannot be read, are left out.
void SaveLoadDialog::FillList(const char* folder, const char* extension)
{
    if (m_listGames == nullptr)
        return;
    m_listGames->ClearListBox();
    const bool recordings = std::strcmp(extension, RECGAMEFILEEXTENSION) == 0;
    const std::string pattern = std::string(folder) + "*." + extension;
    char name[kStreamNameMax + 1] = {};
    FilePath::FindState state;
    for (bool found = FilePath::FindFirst(pattern.c_str(), name, &state); found;
         found = FilePath::FindNext(name, &state)) {
        std::string base = name;
        // Any folder part is cut off, so \"dir/duel.sav\" becomes \"duel.sav\" before the folder
        // alias is put in front.
        const size_t slash = base.find_last_of("/\\:");
        if (slash != std::string::npos)
            base = base.substr(slash + 1);
        const std::string alias = std::string(folder) + base;
        // The buffer is zeroed and one longer than the copy limit, so strncpy always leaves it
        // terminated. The conversion then replaces the alias with the real path in place.
        std::vector<char> disk(kStreamNameMax + 1, '\0');
        std::strncpy(disk.data(), alias.c_str(), kStreamNameMax);
        if (!FilePath::ConvertFromAlias(disk.data(), SM_Read, false))
            continue;
        // The upper-cased path serves only as the item's help tip.
        std::string upper = disk.data();
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::wstring title;
        if (recordings) {
            // A recording has no footer: it is listed, and loaded, by its file name.
            if (!DialogEndsWith(base, std::string(".") + extension))
                continue;
            // Removes the dot and the extension: with a three-letter extension, an eight-character
            // \"duel.xyz\" keeps 8 - 3 - 1 = 4 characters, \"duel\".
            const std::string stem = base.substr(0, base.size() - std::strlen(extension) - 1);
            title.assign(stem.begin(), stem.end());
        } else {
            // The footer is read through the path as the file system gives it: on a file system
            // that tells cases apart the upper-cased path would name no file.
            wchar_t saved[kSaveTitleMax + 1] = {};
            if (!SaveGameData::getReadableName(disk.data(), saved))
                continue;
            title = saved;
        }
        ListBoxItem* item = m_itemTemplate != nullptr ? dynamic_cast<ListBoxItem*>(m_itemTemplate->clone()) : nullptr;
        // Without a usable template a plain text item is made, so the games can still be listed.
        if (item == nullptr)
            item = new TextListBoxItem(base.c_str(), title.c_str());
        // Only the three load types act on a double click; in a save dialog an item just supplies
        // its title.
        if (m_type <= Type_LoadRecorded)
            item->MouseSignalOf(MS_DoubleClicked).Connect(&OnLoadItemDoubleClicked);
        // The alias path is what SelectedLoad and DeleteAccept later work with, not the title the
        // user sees.
        item->m_customDataString = alias;
        item->SetHelpTip(std::wstring(upper.begin(), upper.end()).c_str());
        MenuSupport::SetElementText(item, title.c_str());
        item->m_customDataWString = title;
        item->SetVisible(true);
        item->SetEnabled(true);
        // This handler is connected to the single click despite its name, so one click already
        // copies the title into the input.
        item->m_clickSignal.Connect(&OnItemDoubleClicked);
        m_listGames->InsertListBoxItem(item, false);
    }
}

// Stops at the first matching file name and does not read its title, unlike FillList.
bool SaveLoadDialog::AnyFile(const std::string& folder, const char* extension)
{
    const std::string pattern = folder + "*." + extension;
    char name[kStreamNameMax + 1] = {};
    FilePath::FindState state;
    return FilePath::FindFirst(pattern.c_str(), name, &state);
}

bool SaveLoadDialog::DoSavedCampaignExist(const char* campaignName)
{
    return AnyFile(FolderOf(Type_LoadCampaign, campaignName != nullptr ? campaignName : ""), SAVEGAMEFILEEXTENSION);
}

bool SaveLoadDialog::DoSavedSkirmishExist() { return AnyFile(SAVEGAMEPATH_SKIRMISH, SAVEGAMEFILEEXTENSION); }
bool SaveLoadDialog::DoSavedRecordedExist() { return AnyFile(SAVEGAMEPATH_RECORDED, RECGAMEFILEEXTENSION); }
bool SaveLoadDialog::RecordingsEnabled() { return CmdLine::Exist("enablerecord"); }

// A missing table or key leaves the text empty, and the dialog is still requested. Returns whether
// one was opened.
bool SaveLoadDialog::Ask(const char* key, void (*accept)(InterfaceElement*), void (*cancel)(InterfaceElement*))
{
    std::wstring text;
    if (StringTable* table = StringTable::i())
        table->GetString(key, text);
    return MenuSupport::ShowYesNoDialog(text.c_str(), accept, cancel) != nullptr;
}

// Loads at once when no game is running; otherwise it asks first and VerifyLoadAccept sends the
// request.
void SaveLoadDialog::LoadGame(const char* path)
{
    if (path == nullptr || !FilePath::FileExists(path)) {
        ErrorMessage::ShowFromStringTable("LoadErrorFilename", 3);
        return;
    }
    if (s_gameRunning != nullptr && s_gameRunning()) {
        // Stored before the question is shown, because the accept handler receives no path and
        // reads it from here.
        if (ms_saveLoadDialog != nullptr)
            ms_saveLoadDialog->m_targetPath = path;
        Ask("LoadVerify", &VerifyLoadAccept, &VerifyLoadCancel);
        return;
    }
    if (AppObj* app = AppObj::Instance())
        app->Request(AppObj::Request_LoadGame, path);
}

// Takes a bare name without folder or extension. The name is validated before the extension is
// added, and the recorder receives only the file name.
void SaveLoadDialog::LoadRecording(const wchar_t* name)
{
    const std::string narrow = DialogNarrow(name != nullptr ? name : L"");
    if (!ValidateFilename(narrow.c_str())) {
        ErrorMessage::ShowFromStringTable("LoadErrorFilename", 3);
        return;
    }
    Recorder* recorder = Recorder::i();
    if (recorder == nullptr)
        return;
    const std::string file = narrow + "." + RECGAMEFILEEXTENSION;
    // A message appears only for the statuses RecordingMessage knows; any other result ends
    // quietly.
    if (const char* message = RecordingMessage(recorder->loadRecordedGame(file.c_str(), false)))
        ErrorMessage::ShowFromStringTable(message, 3);
}

// Works out the target file from the typed name, then either saves at once or asks before
// overwriting. Path, title and overwrite flag are stored in the dialog, where OverwriteGameAccept
// finds them.
void SaveLoadDialog::SaveGame(const wchar_t* typedName)
{
    SaveLoadDialog* dialog = ms_saveLoadDialog;
    if (dialog == nullptr)
        return;
    const std::string name = DialogNarrow(typedName != nullptr ? typedName : L"");
    if (!ValidateFilename(name.c_str())) {
        ErrorMessage::ShowFromStringTable("SaveErrorFilename", 3);
        return;
    }
    const char* extension = ExtensionOf(dialog->m_type);
    dialog->m_targetPath = dialog->m_folder + name + "." + extension;
    dialog->m_targetTitle = typedName;
    dialog->m_overwrite = false;
    char existing[kStreamNameMax + 1] = {};
    // A save that already has this title is the one to overwrite, even under another file name: if
    // \"Duel\" is stored in \"old.sav\", the target becomes \"old.sav\" in the same folder.
    // Recordings have no stored title, so for them only the file name counts.
    if (dialog->m_type != Type_SaveRecorded &&
        SaveGameData::getFileFromReadableName(dialog->m_folder.c_str(), extension, typedName, existing)) {
        dialog->m_targetPath = dialog->m_folder + existing;
    } else if (!FilePath::FileExists(dialog->m_targetPath.c_str())) {
        // Nothing would be overwritten, so the accept handler is called directly; it ignores its
        // element, which makes null fine here.
        OverwriteGameAccept(nullptr);
        return;
    }
    // Must be set before asking, since OverwriteGameAccept passes its opposite as the unique-name
    // argument.
    dialog->m_overwrite = true;
    Ask("SaveVerify", &OverwriteGameAccept, &OverwriteGameCancel);
}

bool SaveLoadDialog::SaveFile(const char* path, const wchar_t* title, bool uniqueName)
{
    // GameIO reports failure as true.
    return !GameIO::saveGame(path, SaveType_Full, false, uniqueName, title);
}

std::wstring SaveLoadDialog::InputText() const
{
    return m_txtInput != nullptr ? m_txtInput->GetRealText() : std::wstring();
}

// Loads by the selected item's path and ignores the input's text. Without a selected item it does
// nothing.
void SaveLoadDialog::SelectedLoad()
{
    if (m_listGames == nullptr)
        return;
    ListBoxItem* item = m_listGames->GetListBoxItem(m_listGames->GetSelectedIndex());
    if (item == nullptr)
        return;
    LoadGame(item->m_customDataString.c_str());
}

void SaveLoadDialog::OnLoadSkirmishClicked(InterfaceElement*)
{
    if (ms_saveLoadDialog != nullptr)
        ms_saveLoadDialog->SelectedLoad();
}

void SaveLoadDialog::OnLoadCampaignClicked(InterfaceElement*)
{
    if (ms_saveLoadDialog != nullptr)
        ms_saveLoadDialog->SelectedLoad();
}

// Unlike the other two loads, this one goes by the input's text, not by the selected item.
void SaveLoadDialog::OnLoadRecordedClicked(InterfaceElement*)
{
    if (ms_saveLoadDialog != nullptr)
        LoadRecording(ms_saveLoadDialog->InputText().c_str());
}

void SaveLoadDialog::OnSaveSkirmishClicked(InterfaceElement*)
{
    if (ms_saveLoadDialog != nullptr)
        SaveGame(ms_saveLoadDialog->InputText().c_str());
}

// Campaign and recorded saves can share the skirmish handler because SaveGame takes folder and
// extension from the dialog's type.
void SaveLoadDialog::OnSaveCampaignClicked(InterfaceElement* element) { OnSaveSkirmishClicked(element); }
void SaveLoadDialog::OnSaveRecordedClicked(InterfaceElement* element) { OnSaveSkirmishClicked(element); }

// Asks only when an item is selected and the question's text is found. DeleteAccept then looks up
// the selection again.
void SaveLoadDialog::OnDeleteClicked(InterfaceElement*)
{
    SaveLoadDialog* dialog = ms_saveLoadDialog;
    if (dialog == nullptr || dialog->m_listGames == nullptr || dialog->m_listGames->GetSelectedIndex() < 0)
        return;
    std::wstring text;
    if (StringTable::i() == nullptr || !StringTable::i()->GetString("DeleteVerify", text))
        return;
    MenuSupport::ShowYesNoDialog(text.c_str(), &DeleteAccept, nullptr);
}

void SaveLoadDialog::DeleteAccept(InterfaceElement*)
{
    SaveLoadDialog* dialog = ms_saveLoadDialog;
    if (dialog == nullptr || dialog->m_listGames == nullptr)
        return;
    ListBoxItem* item = dialog->m_listGames->GetListBoxItem(dialog->m_listGames->GetSelectedIndex());
    if (item == nullptr)
        return;
    // The path is copied before the item leaves the list, so it does not depend on the item
    // outliving its removal.
    const std::string path = item->m_customDataString;
    dialog->m_listGames->RemoveListBoxItem(item);
    if (dialog->m_txtInput != nullptr)
        MenuSupport::SetElementText(dialog->m_txtInput, L"");
    if (!FilePath::RemoveFile(path.c_str()))
        ErrorMessage::ShowFromStringTable("DeleteErrorGeneral", 3);
}

// Copies the item's title and path into the input and puts the cursor behind the text, ready for
// editing.
void SaveLoadDialog::OnItemDoubleClicked(InterfaceElement* element)
{
    SaveLoadDialog* dialog = ms_saveLoadDialog;
    auto* item = dynamic_cast<ListBoxItem*>(element);
    if (dialog == nullptr || item == nullptr || dialog->m_txtInput == nullptr)
        return;
    MenuSupport::SetElementText(dialog->m_txtInput, item->m_customDataWString.c_str());
    dialog->m_txtInput->m_customDataString = item->m_customDataString;
    dialog->m_txtInput->SetCursorPositionToEnd();
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->SetFocus(dialog->m_txtInput);
}

void SaveLoadDialog::OnLoadItemDoubleClicked(InterfaceElement* element, int, int, unsigned int)
{
    SaveLoadDialog* dialog = ms_saveLoadDialog;
    if (dialog == nullptr)
        return;
    // The input must be filled first, because the recorded load right after it reads the name from
    // there.
    OnItemDoubleClicked(element);
    if (dialog->m_type == Type_LoadRecorded)
        OnLoadRecordedClicked(element);
    else if (dialog->m_type <= Type_LoadCampaign)
        dialog->SelectedLoad();
}

// Sends the load request that LoadGame put off, with the path it stored.
void SaveLoadDialog::VerifyLoadAccept(InterfaceElement*)
{
    if (ms_saveLoadDialog == nullptr)
        return;
    if (AppObj* app = AppObj::Instance())
        app->Request(AppObj::Request_LoadGame, ms_saveLoadDialog->m_targetPath);
}

// Declining needs no work: no request was sent, and the next load or save replaces the stored
// path.
void SaveLoadDialog::VerifyLoadCancel(InterfaceElement*) {}

// Writes the game to the stored target, reached either after the user agrees or directly from
// SaveGame. The dialog closes only on success; a failure shows a message and leaves it open for
// another try.
void SaveLoadDialog::OverwriteGameAccept(InterfaceElement*)
{
    SaveLoadDialog* dialog = ms_saveLoadDialog;
    if (dialog == nullptr)
        return;
    bool saved = false;
    if (dialog->m_type == Type_SaveRecorded) {
        Recorder* recorder = Recorder::i();
        // A missing recorder counts as a failed save, so the user gets the same message.
        saved = recorder != nullptr && recorder->saveRecordedGameAs(dialog->m_targetPath.c_str());
    } else {
        saved = s_saveFile != nullptr &&
                s_saveFile(dialog->m_targetPath.c_str(), dialog->m_targetTitle.c_str(), !dialog->m_overwrite);
    }
    if (!saved) {
        ErrorMessage::ShowFromStringTable("SaveErrorGeneral", 3);
        return;
    }
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->DeactivateScreen(dialog);
}

// Declining leaves the file untouched and the dialog open, so another name can be typed.
void SaveLoadDialog::OverwriteGameCancel(InterfaceElement*) {}

}  // namespace UI
