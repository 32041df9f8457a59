// The save and load dialog, "SaveLoadDialog": saves the running game, loads a saved game, loads a
// recorded game or keeps the recording just made. One screen serves six purposes (its dialog
// type). Saves are listed by the titles their footers carry; recordings carry no footer and are
// listed by file name (without ".rec") and loaded by that name. It confirms overwriting and loading
// over a running game, and deletes files. Game thread only.
#pragma once

#include <string>

#include "Source/Engine/Menus/SaveLoadDialogFiles.h"
#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

class NewButton;
class NewListBox;
class NewTextInput;

class SaveLoadDialog : public NewUIScreen {
public:
    enum SaveLoadDialogType : int32_t {
        Type_LoadSkirmish = 0,
        Type_LoadCampaign = 1,
        Type_LoadRecorded = 2,
        Type_SaveSkirmish = 3,
        Type_SaveCampaign = 4,
        Type_SaveRecorded = 5,
    };
    static constexpr const char* NAME = "SaveLoadDialog";

    explicit SaveLoadDialog(const char* name);
    ~SaveLoadDialog() override;

    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;
    void OnActivate(bool activate) override;

    static void Show(SaveLoadDialogType type, int transition, const char* campaignName);
    void FillList(const char* folder, const char* extension);
    // Requests the load of a saved game (asking first over a running game).
    static void LoadGame(const char* path);
    static void SaveGame(const wchar_t* typedName);
    static bool SaveFile(const char* path, const wchar_t* title, bool uniqueName);
    // Loads a recording by its name in the playback folder; its status message when it fails.
    static void LoadRecording(const wchar_t* name);

    static bool DoSavedCampaignExist(const char* campaignName);
    static bool DoSavedSkirmishExist();
    static bool DoSavedRecordedExist();
    // Whether recorded games may be played (the option "enablerecord").
    static bool RecordingsEnabled();

    // The folder and extension of a dialog type.
    static std::string FolderOf(SaveLoadDialogType type, const std::string& campaign);
    static const char* ExtensionOf(SaveLoadDialogType type);
    // The string-table key of a recording load's status (-5 .. -2); null for the others.
    static const char* RecordingMessage(int status);

    // Whether a game is running (loading over it asks first). Tests replace it.
    static bool (*s_gameRunning)();
    // What writes a save (SaveFile); tests replace it.
    static bool (*s_saveFile)(const char* path, const wchar_t* title, bool uniqueName);

    SaveLoadDialogType Type() const { return m_type; }
    const std::string& Folder() const { return m_folder; }
    const std::string& TargetPath() const { return m_targetPath; }
    const std::wstring& TargetTitle() const { return m_targetTitle; }
    bool Overwrite() const { return m_overwrite; }
    NewListBox* List() const { return m_listGames; }
    NewTextInput* Input() const { return m_txtInput; }

    static SaveLoadDialog* ms_saveLoadDialog;

    static void OnLoadSkirmishClicked(InterfaceElement* element);
    static void OnLoadCampaignClicked(InterfaceElement* element);
    static void OnLoadRecordedClicked(InterfaceElement* element);
    static void OnSaveSkirmishClicked(InterfaceElement* element);
    static void OnSaveCampaignClicked(InterfaceElement* element);
    static void OnSaveRecordedClicked(InterfaceElement* element);
    static void OnDeleteClicked(InterfaceElement* element);
    static void OnCancelClicked(InterfaceElement* element);
    static void OnItemDoubleClicked(InterfaceElement* element);
    static void OnLoadItemDoubleClicked(InterfaceElement* element, int x, int y, unsigned int buttons);
    static void DeleteAccept(InterfaceElement* element);
    static void VerifyLoadAccept(InterfaceElement* element);
    static void VerifyLoadCancel(InterfaceElement* element);
    static void OverwriteGameAccept(InterfaceElement* element);
    static void OverwriteGameCancel(InterfaceElement* element);

private:
    static bool AnyFile(const std::string& folder, const char* extension);
    // Asks through the yes/no dialog; false when it is missing.
    static bool Ask(const char* key, void (*accept)(InterfaceElement*), void (*cancel)(InterfaceElement*));
    std::wstring InputText() const;
    void SelectedLoad();

    NewListBox* m_listGames = nullptr;
    InterfaceElement* m_itemTemplate = nullptr;
    SaveLoadDialogType m_type = Type_LoadSkirmish;
    std::string m_campaign;
    InterfaceElement* m_window = nullptr;
    std::wstring m_titles[6];
    NewButton* m_buttons[7] = {};
    NewTextInput* m_txtInput = nullptr;
    std::string m_folder;
    std::string m_targetPath;
    std::wstring m_targetTitle;
    bool m_overwrite = false;
};

}  // namespace UI
