/*
 * Finds the property grid and element editor of the development screens once they are loaded, and
 * lets a DeveloperScreen with a grid update only while something is selected in the game.
 */
#include "Source/Engine/Menus/Developer/DeveloperScreens.h"

#include "Source/Engine/MainUI.h"
#include "Source/Engine/Selector.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/IEEditor.h"

namespace UI {

bool DeveloperScreen::HoldsUpdate() const
{
    if (m_grid == nullptr)
        return false;
    // Without a main UI there is no selection to edit, so the update is held too.
    MainUI* ui = MainUI::i();
    return ui == nullptr || ui->selector().getSelected().empty();
}

void DeveloperScreen::Update(unsigned int ms)
{
    if (HoldsUpdate())
        return;
    NewUIScreen::Update(ms);
}

GameBalanceScreen::~GameBalanceScreen() { SetActive(false); }

void GameBalanceScreen::OnPostLoad() { m_grid = dynamic_cast<PropertyGrid*>(FindNamedElement("PropertyGrid")); }

void PropertyEditorScreen::OnPostLoad()
{
    m_grid = dynamic_cast<PropertyGrid*>(FindNamedElement("PropertyGrid"));
    // A repeated load keeps the first editor instead of adding another.
    if (Root() != nullptr && m_editor == nullptr)
        m_editor = new IEEditor(Root(), "EditorWidget");
}

}  // namespace UI
