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
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/renderer.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/WindowManage.h"
#include "VRK3/Public/Emu/Win/VRK.MMSystem.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/Table.h"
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
    g_dwLastUpdateTime = now;
}

uint32_t GetNumberOfShipsInSelection(const Selection& selection)
{
    uint32_t ships = 0;
    for (Ent* ent : selection)
        if (ent != nullptr && ent->getEntType() == EntType::Ship)
            ++ships;
    return ships;
}

void DisablePanning()
{
    if (MainUI* ui = MainUI::i())
        ui->enablePanning(false);
}

void ReEnablePanning()
{
    MainUI* ui = MainUI::i();
    PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile();
    if (ui != nullptr && profile != nullptr)
        ui->enablePanning(profile->GetGameOptions().GetGameplayOptions().enablePan);
}

void ScrollTrackDisablePanPressed(UI::InterfaceElement*, int, int, unsigned int) { DisablePanning(); }

void ScrollTrackEnablePanReleased(UI::InterfaceElement*, int, int, unsigned int) { ReEnablePanning(); }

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

UI::UIDialog* LoadYesNoDialog()
{
    // The dialog of the loaded screens, else loaded from its file; none without an interface or
    // without the file.
    UI::NewUIScreenManager* manager = UI::NewUIScreenManager::i();
    if (manager == nullptr || !manager->IsCreated())
        return nullptr;
    auto* dialog = dynamic_cast<UI::UIDialog*>(manager->FindScreen("YesNoDialog", false));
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
        if (screen == nullptr)
            continue;
        if (activate)
            screens->ActivateScreen(screen, UI::ST_Add);
        else
            screens->DeactivateScreen(screen);
    }
}

void AddModRowToTable(UI::Table* table, const wchar_t* left, bool leftMissing, const wchar_t* right, bool rightMissing,
                      const Color_4b& colour)
{
    if (table == nullptr)
        return;
    UI::TableRow* row = table->InsertRow(new UI::TableRow(table, nullptr), table->GetRowCount(), true);
    if (row == nullptr)
        return;
    const struct {
        const wchar_t* text;
        bool missing;
    } cells[] = {{left, leftMissing}, {right, rightMissing}};
    for (unsigned int column = 0; column < 2; ++column) {
        auto* cell = new UI::TextTableCell(table);
        row->ResetCell(cell, column);
        if (UI::TextButton* button = cell->Button()) {
            button->SetText(cells[column].text != nullptr ? cells[column].text : L"", false);
            if (cells[column].missing)
                button->m_normalTextColor = colour;
        }
    }
}

void OnErrorUnmatchingModsAccept(UI::InterfaceElement*)
{
    UI::ErrorMessage* box = UI::ErrorMessage::GetScreen();
    if (box == nullptr)
        return;
    if (UI::InterfaceElement* frame = box->GetMoreInfoChild("codename_frameMods")) {
        box->RemoveMoreInfo(frame);
        delete frame;
    }
}

void ErrorUnmatchingMods(const std::vector<std::wstring>& localMods, const std::vector<std::wstring>& hostMods)
{
    // 1.
    UI::ErrorMessage* box = UI::ErrorMessage::GetScreen();
    if (box == nullptr)
        return;
    // 2. The table's frame from its file.
    LuaConfig file("");
    const char* const path = "data:ui/newui/unmatchingmodstable.lua";
    UI::InterfaceElement* frame = nullptr;
    UI::Table* table = nullptr;
    std::wstring missing = L"";
    Color_4b missingColour{0xFF, 0x00, 0x00, 0xFF};
    if (file.LoadFile(path) && file.GetType("UnmatchingModsTable") == LuaConfig::LT_Table) {
        file.PushTable("UnmatchingModsTable");
        frame = UI::InterfaceElement::NewCreate(file, "Frame");
        // 3. The missing side's text and colour.
        std::string reference;
        if (file.GetString("MissingText", reference)) {
            wchar_t text[257] = L"";
            Localizer::ConvertLocIDToLocalized(reference.c_str(), text, 257);
            missing = text;
        }
        int rgba[4] = {0xFF, 0x00, 0x00, 0xFF};
        if (file.GetType("MissingModColor") == LuaConfig::LT_Table && file.GetIntArray("MissingModColor", rgba, 4) == 4)
            missingColour = Color_4b{static_cast<uint8_t>(rgba[0]), static_cast<uint8_t>(rgba[1]),
                                     static_cast<uint8_t>(rgba[2]), static_cast<uint8_t>(rgba[3])};
        file.PopTable();
    } else {
        dbTracefAux("MenuSupport -- %s does not load: the mods are not listed", path);
    }
    if (frame != nullptr) {
        frame->SetName("codename_frameMods");
        table = dynamic_cast<UI::Table*>(frame->FindNamedElement("tableMods"));
    }
    // 4 to 6. Matched mods, then this program's the host lacks, then the host's this one lacks.
    const Color_4b normal{0xFF, 0xFF, 0xFF, 0xFF};
    std::vector<std::wstring> listed;
    auto isListed = [&](const std::wstring& name) {
        return std::find(listed.begin(), listed.end(), name) != listed.end();
    };
    for (const std::wstring& local : localMods) {
        for (const std::wstring& host : hostMods) {
            if (local == host && !isListed(local)) {
                AddModRowToTable(table, local.c_str(), false, host.c_str(), false, normal);
                listed.push_back(local);
            }
        }
    }
    for (const std::wstring& local : localMods) {
        if (!isListed(local))
            AddModRowToTable(table, local.c_str(), false, missing.c_str(), true, missingColour);
    }
    for (const std::wstring& host : hostMods) {
        if (!isListed(host))
            AddModRowToTable(table, missing.c_str(), true, host.c_str(), false, missingColour);
    }
    // 7.
    if (frame != nullptr)
        box->AddMoreInfo(frame);
    box->DisconnectSlots();
    box->ConnectOnAccept(&OnErrorUnmatchingModsAccept);
    std::wstring text;
    if (UI::StringTable::i() == nullptr || !UI::StringTable::i()->GetString("ModNotFound", text))
        text = L"ModNotFound";
    UI::ErrorMessage::Show(text.c_str(), 7, "unmatchingmods", nullptr);
}

}  // namespace MenuSupport
