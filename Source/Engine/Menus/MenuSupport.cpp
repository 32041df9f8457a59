/*
 * Gives the menus shared helpers: redraws during a long load, the count of ships in a selection,
 * the wired yes/no dialog, text setting and the switching of two game screens. The redraw helper
 * keeps its state in two globals, a switch and the time of the last redraw. The dialog and the
 * screens are looked up by name on each call, and elements are told apart by dynamic_cast, so a
 * missing or differently typed one is skipped.
 */
#include "Source/Engine/Menus/MenuSupport.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/Selection.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/renderer.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/WindowManage.h"
#include "VRK3/Public/Emu/Win/VRK.MMSystem.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/UIDialog.h"

namespace MenuSupport {

bool g_bUpdateDuringLoading = false;
uint32_t g_dwLastUpdateTime = 0;

void SetUpdateDuringLoading(bool on) { g_bUpdateDuringLoading = on; }

void UpdateDuringLoading()
{
    if (!g_bUpdateDuringLoading)
        return;
    const uint32_t now = timeGetTime();
    // The unsigned difference stays right when the millisecond counter wraps to 0. With a last
    // redraw at 1000, a call at 1019 returns and one at 1020 draws.
    if (now - g_dwLastUpdateTime < 20)
        return;
    // The window's messages are served (it would otherwise stop answering during a long load)
    // and the mouse is shown over it.
    if (WindowInterface* window = WindowInterface::i()) {
        window->refreshWindow();
        window->showMouse(true);
    }
    if (g_pCursor != nullptr)
        g_pCursor->setVisible(true);
    DrawNow();
    // Stores the time taken before drawing, so the 20 ms count from the start of the redraw and
    // include its cost.
    g_dwLastUpdateTime = now;
}

uint32_t GetNumberOfShipsInSelection(const Selection& selection)
{
    uint32_t ships = 0;
    // Null entries are skipped, so the result can be smaller than the selection.
    for (Ent* ent : selection)
        if (ent != nullptr && ent->getEntType() == EntType::Ship)
            ++ships;
    return ships;
}

// The dialog's answer buttons end the dialog they are in.
void AnswerYes(UI::InterfaceElement* button)
{
    // The dialog is found from the button, so one handler serves whichever dialog holds it.
    if (auto* dialog = dynamic_cast<UI::UIDialog*>(button->GetScreen()))
        dialog->Accept();
}

void AnswerNo(UI::InterfaceElement* button)
{
    if (auto* dialog = dynamic_cast<UI::UIDialog*>(button->GetScreen()))
        dialog->Cancel();
}

void Wire(UI::UIDialog& dialog, const char* name, void (*answer)(UI::InterfaceElement*))
{
    auto* button = dynamic_cast<UI::NewButton*>(dialog.FindNamedElement(name));
    // LoadYesNoDialog wires the same dialog again on each call; without the Contains test one
    // click would answer several times.
    if (button != nullptr && !button->m_clickSignal.Contains(answer))
        button->m_clickSignal.Connect(answer);
}

const char* const kYesNoDialogFile = "data:UI\\NewUI\\YesNoDialog.lua";

UI::UIDialog* LoadYesNoDialog()
{
    // The dialog of the loaded screens, else loaded from its file; none without an interface or
    // without the file.
    UI::NewUIScreenManager* manager = UI::NewUIScreenManager::i();
    if (manager == nullptr || !manager->IsCreated())
        return nullptr;
    auto* dialog = dynamic_cast<UI::UIDialog*>(manager->FindScreen("YesNoDialog", false));
    // The second search tells "no such screen" from "a screen of that name that is no dialog".
    // Just the first case loads the file, so an existing screen never gets a namesake.
    if (dialog == nullptr && manager->FindScreen("YesNoDialog", false) == nullptr)
        dialog = dynamic_cast<UI::UIDialog*>(manager->LoadScreen(kYesNoDialogFile, "YesNoDialog", "UIDialog", true));
    if (dialog == nullptr)
        return nullptr;
    Wire(*dialog, "m_btnAccept", &AnswerYes);
    Wire(*dialog, "m_btnCancel", &AnswerNo);
    return dialog;
}

void SetElementText(UI::InterfaceElement* element, const wchar_t* text)
{
    // Null text clears the element.
    if (auto* label = dynamic_cast<UI::NewTextLabel*>(element))
        label->SetText(text != nullptr ? text : L"", false);
    else if (auto* button = dynamic_cast<UI::TextButton*>(element))
        button->SetText(text != nullptr ? text : L"", false);
}

void ActivateResourceUnitsMenu(bool activate)
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    if (screens == nullptr)
        return;
    for (const char* name : {"ResourceMenu", "UnitsMenu"}) {
        UI::NewUIScreen* screen = screens->FindScreen(name, false);
        // One screen missing does not keep the other from being switched.
        if (screen == nullptr)
            continue;
        if (activate)
            screens->ActivateScreen(screen, UI::ST_Add);
        else
            screens->DeactivateScreen(screen);
    }
}

}  // namespace MenuSupport
