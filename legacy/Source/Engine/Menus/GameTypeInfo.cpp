// This edition's dialog: a title label above the description, shown where its file places it.
#include "Source/Engine/Menus/GameTypeInfo.h"

#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace UI {

namespace {

// A null element, or one that is not a text label, is passed over, so a dialog file may lack
// either label.
void ShowText(InterfaceElement* element, const std::wstring& text)
{
    if (auto* label = dynamic_cast<NewTextLabel*>(element))
        label->SetText(text.c_str(), false);
}

}  // namespace

void GameTypeInfo::OnPostLoad()
{
    m_title = FindNamedElement("lblTitle");
    m_description = FindNamedElement("lblDescription");
    m_root = FindNamedElement("m_frmDialogRoot");
}

void GameTypeInfo::Show(const GameRulesLibrary::GameRulesDescription* rules)
{
    GameTypeInfo* dialog = ms_instance;
    NewUIScreenManager* screens = NewUIScreenManager::i();
    // Everything is checked before the first label changes, so a refused call leaves the dialog as
    // it was.
    if (dialog == nullptr || screens == nullptr || rules == nullptr)
        return;
    // Both texts are replaced before activation, so the previous rules' texts are not shown.
    ShowText(dialog->m_title, rules->displayName);
    ShowText(dialog->m_description, rules->description);
    screens->ActivateScreen(dialog, ST_Add);
}

}  // namespace UI
