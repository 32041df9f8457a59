#include "Source/Engine/Menus/MenuSupport.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/Selection.h"

#include <cstring>

#include "Source/Engine/SelTarg.h"
#include "Source/Engine/StandIn.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/UIDialog.h"

namespace MenuSupport {

// stand-in: qv_frontend
void ShowPauseScreen(bool show) { StandIn::record("MenuSupport::ShowPauseScreen", show ? 1 : 0); }

void DisableQV2Interface() { StandIn::record("MenuSupport::DisableQV2Interface"); }

void EnableQV2Interface() { StandIn::record("MenuSupport::EnableQV2Interface"); }

YesNoDialog& LastYesNoDialog()
{
    static YesNoDialog dialog;
    return dialog;
}

// The dialog's answer buttons end the dialog they are in.
void AnswerYes(UI::InterfaceElement* button)
{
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
    if (button != nullptr && !button->m_clickSignal.Contains(answer))
        button->m_clickSignal.Connect(answer);
}

const char* const kYesNoDialogFile = "data:UI\\NewUI\\YesNoDialog.lua";

// stand-in: qv_frontend
UI::UIDialog* LoadYesNoDialog()
{
    // The dialog of the loaded screens, else loaded from its file; none without an interface or
    // without the file.
    UI::NewUIScreenManager* manager = UI::NewUIScreenManager::i();
    if (!manager->IsCreated())
        return nullptr;
    auto* dialog = dynamic_cast<UI::UIDialog*>(manager->FindScreen("YesNoDialog", false));
    if (dialog == nullptr)
        dialog = dynamic_cast<UI::UIDialog*>(manager->LoadScreen(kYesNoDialogFile, "YesNoDialog", "UIDialog", true));
    if (dialog == nullptr)
        return nullptr;
    Wire(*dialog, "m_btnAccept", &AnswerYes);
    Wire(*dialog, "m_btnCancel", &AnswerNo);
    return dialog;
}

// stand-in: qv_frontend
UI::NewUIScreen* ShowYesNoDialog(const wchar_t* text, DialogCallback yes, DialogCallback no)
{
    StandIn::record("MenuSupport::ShowYesNoDialog");
    YesNoDialog& record = LastYesNoDialog();
    record.text = text != nullptr ? text : L"";
    record.yes = yes;
    record.no = no;
    // Without an interface (or without the file) a screen of that name that nobody shows.
    UI::UIDialog* dialog = LoadYesNoDialog();
    if (dialog == nullptr) {
        static UI::NewUIScreen screen("YesNoDialog");
        return &screen;
    }
    dialog->DisconnectSlots();
    // The answers go to this caller alone: commands a script gave the dialog when it last showed
    // it would otherwise run as well.
    dialog->m_acceptScript.clear();
    dialog->m_cancelScript.clear();
    if (yes != nullptr)
        dialog->m_acceptCallbacks.push_back(yes);
    if (no != nullptr)
        dialog->m_cancelCallbacks.push_back(no);
    dialog->UseCancelTimer(-1.0f);
    if (auto* title = dynamic_cast<UI::NewTextLabel*>(dialog->FindNamedElement("m_lblTitle")))
        title->SetText(record.text.c_str(), true);
    UI::NewUIScreenManager::i()->ActivateScreen(dialog, UI::ST_Add);
    return dialog;
}

// stand-in: qv_frontend
void DrawToTarget(const vector2&, const SelTarg& target, float, const vector4&, float, bool)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &target.m_screenSize, 4);
    StandIn::record("MenuSupport::DrawToTarget", bits);
}

void ActivateResourceUnitsMenu(bool activate)
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    if (screens == nullptr)
        return;
    for (const char* name : {"ResourceMenu", "UnitsMenu"}) {
        UI::NewUIScreen* screen = screens->FindScreen(name, false);
        if (screen == nullptr)
            continue;
        if (activate)
            screens->ActivateScreen(screen, UI::ST_Add);
        else
            screens->DeactivateScreen(screen);
    }
}

// stand-in: qv_frontend
uint32_t GetNumberOfShipsInSelection(const Selection& selection)
{
    uint32_t ships = 0;
    for (Ent* ent : selection)
        if (ent != nullptr && ent->getShipPtr() != nullptr)
            ++ships;
    return ships;
}

// stand-in: qv_frontend
void ScrollTrackDisablePanPressed(UI::InterfaceElement*, int, int, unsigned int)
{
    StandIn::record("MenuSupport::ScrollTrackDisablePanPressed");
}

// stand-in: qv_frontend
void ScrollTrackEnablePanReleased(UI::InterfaceElement*, int, int, unsigned int)
{
    StandIn::record("MenuSupport::ScrollTrackEnablePanReleased");
}

}  // namespace MenuSupport

// stand-in: qv_frontend
void MenuSupport::UpdateDuringLoading() {}
