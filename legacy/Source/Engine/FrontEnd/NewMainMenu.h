// The legacy main menu, the screen "NewMainMenu" (type "MainMenu"): the campaign, the tutorial,
// the skirmish set up on the game-setup screen, and the quick skirmish on the level chosen in its
// drop-down list "listLevels" (the level catalogue's multiplayer levels in catalogue order, the
// profile's last single-player level selected). The version line comes from its file. Game
// thread only.
#pragma once

#include <cstdint>

#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

class NewDropDownListBox;

class NewMainMenu : public NewUIScreen {
public:
    explicit NewMainMenu(const char* name) : NewUIScreen(name) {}

    void OnActivate(bool) override {}
    void OnPostLoad() override;
    // Rubric 2 (skirmish) and the catalogue's first multiplayer level, when there is one, as the
    // game's level.
    void SetDefaultLevel();
    // One item per multiplayer level (copies of "m_levelListBoxItem" when the screen has one),
    // named after the level and holding its id; the profile's last level selected.
    void FillLevelListBox();
    NewDropDownListBox* LevelList() const { return m_levelList; }

    static void CampaignClicked(InterfaceElement* element);
    static void TutorialClicked(InterfaceElement* element);
    static void PlayerVsCPUClicked(InterfaceElement* element);
    // `list` is the drop-down's list; the item at `index` holds the level id.
    static void LevelSelected(InterfaceElement* list, int index);

    // The level id (of the level manager) of the level chosen in the list; 0 while none is.
    static int32_t ms_selectedLevel;

private:
    NewDropDownListBox* m_levelList = nullptr;
};

}  // namespace UI
