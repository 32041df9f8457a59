// The dialog's cancel button, both editions' (SaveLoadDialog.h).
#include "Source/Engine/Menus/SaveLoadDialog.h"

#include <string>

#include "Source/UserInterface/NewUIScreenManager.h"

namespace UI {

void SaveLoadDialog::OnCancelClicked(InterfaceElement*)
{
    SaveLoadDialog* dialog = ms_saveLoadDialog;
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (dialog == nullptr || screens == nullptr)
        return;
    // The name is copied before the dialog is deactivated, so it stays valid whatever deactivation
    // does to the dialog. With an empty name the dialog just closes and no other screen is
    // activated.
    const std::string previous = dialog->GetPreviousScreen();
    screens->DeactivateScreen(dialog);
    if (!previous.empty())
        screens->ActivateScreen(previous.c_str(), ST_Add);
}

}  // namespace UI
