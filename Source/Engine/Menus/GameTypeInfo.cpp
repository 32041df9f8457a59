/*
 * Fills the information dialog with a rule set's name and description, centres it and activates it
 * on top. OnPostLoad must have found the elements first; a missing one is skipped, and the dialog
 * still opens with the rest.
 */
#include "Source/Engine/Menus/GameTypeInfo.h"

#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace UI {

void GameTypeInfo::OnPostLoad()
{
    m_title = FindNamedElement("TitleText");
    m_description = FindNamedElement("lblDescription");
    m_root = FindNamedElement("m_frmDialogRoot");
}

void GameTypeInfo::Show(const GameRulesLibrary::GameRulesDescription* rules)
{
    GameTypeInfo* dialog = ms_instance;
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (dialog == nullptr || screens == nullptr || rules == nullptr)
        return;
    if (dialog->m_title != nullptr)
        MenuSupport::SetElementText(dialog->m_title, rules->displayName.c_str());
    if (dialog->m_description != nullptr)
        MenuSupport::SetElementText(dialog->m_description, rules->description.c_str());
    if (dialog->m_root != nullptr) {
        // Centred on the screen whatever its last position.
        InterfaceElement* parent = dialog->m_root->GetParent();
        const Vector_2i area = parent != nullptr ? parent->CalcSizePixels() : Vector_2i{0, 0};
        const Vector_2i size = dialog->m_root->CalcSizePixels();
        // Half the free space goes on each side: a 600 by 400 dialog in a 1920 by 1080 parent
        // lands at 660, 340.
        dialog->m_root->SetPosPixels(Vector_2i{(area.x - size.x) / 2, (area.y - size.y) / 2});
    }
    screens->ActivateScreen(dialog, ST_Add);
}

}  // namespace UI
