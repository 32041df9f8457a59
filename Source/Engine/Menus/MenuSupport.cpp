#include "Source/Engine/Menus/MenuSupport.h"

#include <cstring>

#include "Source/Engine/SelTarg.h"
#include "Source/Engine/StandIn.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace MenuSupport {

// stand-in: qv_frontend
void ShowPauseScreen(bool show) { StandIn::record("MenuSupport::ShowPauseScreen", show ? 1 : 0); }

YesNoDialog& LastYesNoDialog()
{
    static YesNoDialog dialog;
    return dialog;
}

// stand-in: qv_frontend
UI::NewUIScreen* ShowYesNoDialog(const wchar_t* text, DialogCallback yes, DialogCallback no)
{
    static UI::NewUIScreen screen("YesNoDialog");
    StandIn::record("MenuSupport::ShowYesNoDialog");
    YesNoDialog& dialog = LastYesNoDialog();
    dialog.text = text != nullptr ? text : L"";
    dialog.yes = yes;
    dialog.no = no;
    return &screen;
}

// stand-in: qv_frontend
void DrawToTarget(const vector2&, const SelTarg& target, float, const vector4&, float, bool)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &target.m_screenSize, 4);
    StandIn::record("MenuSupport::DrawToTarget", bits);
}

}  // namespace MenuSupport

// stand-in: qv_frontend
void MenuSupport::UpdateDuringLoading() {}
