// The message that the host runs other mods than this program: the table of the mods on either
// side, built from its file and shown in the message box's more-information part.
#include "Source/Engine/Menus/MenuSupport.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/Table.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace MenuSupport {

// Adds the row at the end of the table. A null table is accepted and ignored, which lets
// ErrorUnmatchingMods go through its lists even when the table could not be built.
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
            // Only a cell marked missing is coloured; the name beside it keeps the button's own
            // colour. Matched rows mark neither cell, so their colour argument is not applied.
            if (cells[column].missing)
                ShowModCellInColour(*button, colour);
        }
    }
}

// Runs when the message is accepted and takes down the table that ErrorUnmatchingMods put into the
// box, finding it by the name given there. The two names must stay the same.
void OnErrorUnmatchingModsAccept(UI::InterfaceElement*)
{
    UI::ErrorMessage* box = UI::ErrorMessage::GetScreen();
    if (box == nullptr)
        return;
    if (UI::InterfaceElement* frame = box->GetMoreInfoChild("codename_frameMods")) {
        // The box lets go of the frame first, so it is not left holding a deleted element.
        box->RemoveMoreInfo(frame);
        delete frame;
    }
}

// Builds the table, hands it to the message box, connects the clean-up on accept and shows the
// message last. If the table's file does not load, the message still appears, only without the
// list.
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
    // Opaque red stands unless the file gives a full array of four numbers.
    Color_4b missingColour{0xFF, 0x00, 0x00, 0xFF};
    if (file.LoadFile(path) && file.GetType("UnmatchingModsTable") == LuaConfig::LT_Table) {
        file.PushTable("UnmatchingModsTable");
        frame = UI::InterfaceElement::NewCreate(file, "Frame");
        // 3. The missing side's text and colour.
        std::string reference;
        // Without this entry the missing side's cells stay empty, though their colour is still
        // set.
        if (file.GetString("MissingText", reference)) {
            wchar_t text[257] = L"";
            Localizer::ConvertLocIDToLocalized(reference.c_str(), text, 257);
            missing = text;
        }
        int rgba[4] = {0xFF, 0x00, 0x00, 0xFF};
        // Each number is cut to a byte, so the file should keep to 0 to 255: 256 would become 0.
        if (file.GetType("MissingModColor") == LuaConfig::LT_Table && file.GetIntArray("MissingModColor", rgba, 4) == 4)
            missingColour = Color_4b{static_cast<uint8_t>(rgba[0]), static_cast<uint8_t>(rgba[1]),
                                     static_cast<uint8_t>(rgba[2]), static_cast<uint8_t>(rgba[3])};
        // Balances the PushTable above, on the one path that pushed.
        file.PopTable();
    } else {
        dbTracefAux("MenuSupport -- %s does not load: the mods are not listed", path);
    }
    if (frame != nullptr) {
        frame->SetName("codename_frameMods");
        // Stays null when the element is absent or is no table; the rows below are then skipped.
        table = dynamic_cast<UI::Table*>(frame->FindNamedElement("tableMods"));
    }
    // 4 to 6. Matched mods, then this program's the host lacks, then the host's this one lacks.
    const Color_4b normal{0xFF, 0xFF, 0xFF, 0xFF};
    // Holds the names already shown as matched. With local mods A and B and host mods B and C, the
    // first pass lists B on both sides, the second A against the missing text, the third the
    // missing text against C.
    std::vector<std::wstring> listed;
    auto isListed = [&](const std::wstring& name) {
        return std::find(listed.begin(), listed.end(), name) != listed.end();
    };
    for (const std::wstring& local : localMods) {
        for (const std::wstring& host : hostMods) {
            // A name that occurs twice on either side still gets one matched row. The later passes
            // do not add to the list, so a repeated unmatched name is shown each time.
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
    // Old connections go first, so that accepting runs this message's handler and not one left by
    // an earlier message.
    box->DisconnectSlots();
    box->ConnectOnAccept(&OnErrorUnmatchingModsAccept);
    std::wstring text;
    // Without a string table or the entry, the key itself is shown.
    if (UI::StringTable::i() == nullptr || !UI::StringTable::i()->GetString("ModNotFound", text))
        text = L"ModNotFound";
    ShowUnmatchingModsMessage(text.c_str());
}

}  // namespace MenuSupport
