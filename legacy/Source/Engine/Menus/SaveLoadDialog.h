// The save and load dialog, "SaveLoadDialog": one screen that saves and loads skirmish games,
// campaign games and recorded games (its dialog type). It lists the files of one folder by file
// name, in the order the folder gives them, takes a name in its text field, asks before saving
// over a file or loading over a running game, deletes files, and reports bad names and failures
// with the interface string table's messages. One instance at a time. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Source/Engine/Menus/SaveLoadDialogFiles.h"
#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

class ListBoxItem;
class NewListBox;
class NewTextInput;

enum SaveLoadDialogType : int32_t {
    SLD_LoadSkirmish = 0,
    SLD_LoadCampaign = 1,
    SLD_LoadRecorded = 2,
    SLD_SaveSkirmish = 3,
    SLD_SaveCampaign = 4,
    SLD_SaveRecorded = 5,
};

class SaveLoadDialog : public NewUIScreen {
public:
    static constexpr const char* NAME = "SaveLoadDialog";

    explicit SaveLoadDialog(const char* name);
    ~SaveLoadDialog() override;

    // The type and the fourteen elements forgotten.
    void InitData();
    void OnPostLoad() override;
    // On activation: the input emptied and focused, the type's folder listed, the type's frame
    // and action button alone shown.
    void OnActivate(bool active) override;

    static void Show(SaveLoadDialogType type, int transition, const char* campaignName);
    void FillList(const char* folder, const char* extension);

    // The typed name checked and looked for in the folder: loaded at once, or asked first over a
    // running game.
    void LoadGame(const wchar_t* name);
    // The typed name checked: saved at once, or asked first over an existing file.
    void SaveGame(const wchar_t* name);
    // The game saved to `path` with the universe paused as the game menu found it; true when saved.
    bool SaveFile(const char* path);

    static void OnLoadSkirmishClicked(InterfaceElement* element);
    static void OnLoadCampaignClicked(InterfaceElement* element);
    static void OnLoadRecordedClicked(InterfaceElement* element);
    static void OnSaveSkirmishClicked(InterfaceElement* element);
    static void OnSaveCampaignClicked(InterfaceElement* element);
    static void OnSaveRecordedClicked(InterfaceElement* element);
    static void OnDeleteClicked(InterfaceElement* element);
    static void OnCancelClicked(InterfaceElement* element);
    // A click on a listed file (the name goes into the input).
    static void OnItemDoubleClicked(InterfaceElement* element);
    // A double click on a listed file, in the load types.
    static void OnLoadItemDoubleClicked(InterfaceElement* element, int x, int y, unsigned int buttons);
    static void DeleteAccept(InterfaceElement* element);
    static void VerifyLoadAccept(InterfaceElement* element);
    static void VerifyLoadCancel(InterfaceElement* element);
    static void OverwriteGameAccept(InterfaceElement* element);
    static void OverwriteGameCancel(InterfaceElement* element);

    // Whether a game is running (loading over it asks first): the application's interface
    // start-up installs it (none: no game); tests replace it.
    static bool (*s_gameRunning)();
    // What writes a save (GameIO::saveGame's 0 is a save); tests replace it.
    static int (*s_saveGame)(const char* path);
    // What asks the application to load a saved game: the application's interface start-up
    // installs it (none: nothing loads, traced); tests replace it.
    static void (*s_requestLoad)(const std::string& path);

    static SaveLoadDialog* ms_saveLoadDialog;

    SaveLoadDialogType Type() const;
    const std::string& CampaignName() const;
    const std::string& Folder() const;
    const std::string& PendingPath() const;
    NewListBox* List() const;
    NewTextInput* Input() const;
    // The full path (folder and file name) a listed item stands for; empty for another element.
    std::string PathOf(const InterfaceElement* item) const;

private:
    struct Data;
    std::unique_ptr<Data> m_data;
};

}  // namespace UI
