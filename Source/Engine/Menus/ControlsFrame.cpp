/*
 * Fills the key list of the controls tab and runs the first half of a capture. Refresh copies the
 * given bindings into the working list and reads the groups file, from which header rows and
 * command rows are cloned out of the layout's templates. A click makes one button the capturing
 * one and connects it to the key signals. A key press then rebuilds the combination from the held
 * modifiers, and the first ordinary key passes it on to PlaceCapturedKey. The small functions at
 * the top are steps that the frame's shared members call.
 */
#include "Source/Engine/Menus/ControlsFrame.h"
#include "Source/Engine/Menus/ControlsFrameParts.h"

#include <cwchar>
#include <vector>

#include "Port/Corvask/Private/Corvask.h"
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/CoreInput.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/Localizer/CheckedFormat.h"

namespace UI {

namespace {

// Message flags: an accept button and the text.
constexpr unsigned int kControlsMessageFlags = ErrorMessage::BTN_Accept | ErrorMessage::BTN_Text;

}  // namespace

namespace ControlsFrameParts {

// Without an input object no key counts as held, so a combination then gets no modifiers.
bool Held(int key)
{
    CoreInput* input = CoreInput::i();
    return input != nullptr && input->KeyStateGet(key).down;
}

// The format text comes from data, so it is filled by the checked formatter; the result is cut to
// kMessageLength characters.
std::wstring Filled(const char* id, const std::wstring& first, const std::wstring& second)
{
    const std::wstring format = VRK::Game::GetFixedWideFormat(InterfaceString(id));
    return FormatChecked(format.c_str(), {first, second}, STRINGTABLE_FILENAME, id).substr(0, kMessageLength);
}

void ShowControlsMessage(const std::wstring& text)
{
    ErrorMessage::Show(text.c_str(), kControlsMessageFlags, nullptr, nullptr);
}

// While the question is open the button keeps its last text: after Control and then a letter it
// still shows only Control.
bool ShowsComboWhileAsking() { return false; }

// The refill must follow the restore, because Refresh copies the list it is given; changes in the
// working list that were not yet accepted are lost.
void RestoreDefaultBindings(ControlsFrame& frame)
{
    AppObj::Instance()->RestoreDefaultKeyBindings();
    frame.Refresh(AppObj::Instance()->GetKeyBindingList());
}

void ConnectClick(NewButton& button, void (*handler)(InterfaceElement*)) { button.m_clickSignal.Connect(handler); }

// Takes off the same two handlers that OnKeyButtonClicked connects; keep both places in step.
void ReleaseKeyButton(TextButton* button)
{
    button->KeySignalOf(KS_Pressed).Disconnect(&ControlsFrame::OnKeyButtonKeyPressed);
    button->KeySignalOf(KS_Released).Disconnect(&ControlsFrame::OnKeyButtonKeyReleased);
}

}  // namespace ControlsFrameParts

using namespace ControlsFrameParts;

// ---- building the list ----

void ControlsFrame::Refresh(const KeyBindingList& list)
{
    // The capture ends while its button's row still exists, since ending it redraws that button
    // and the list is cleared below.
    CancelWaitingForInput();
    ms_btnWaitingKeyInput = nullptr;
    list.makeCopy(m_working);
    if (m_listControls == nullptr)
        return;
    LuaConfig groups("controlstab");
    // Checked before the list is cleared, so a failed load leaves the rows standing.
    if (!groups.LoadFile(kGroupsFile) || groups.GetType("KeyBindingList") != LuaConfig::LT_Table) {
        dbTracefAux("Error loading key controls into options screen");
        return;
    }
    // Layout is held back while the rows go in and then run once for the whole list.
    m_listControls->m_layoutDeferred = true;
    m_listControls->ClearListBox();
    LoadGroups(groups);
    m_listControls->m_layoutDeferred = false;
    m_listControls->RunListBoxLayout();
}

// The "keys" table is a flat run of pairs, a binding id and then an editable flag: 12, 1, 30, 0
// gives an editable row for 12 and a fixed row for 30. A group without "keys" returns false, but
// its header is already in the list by then.
bool ControlsFrame::LoadKeyGroup(LuaConfig& config)
{
    int title = 0;
    if (config.GetInt("title", title))
        InsertHeaderItem(Localizer::GetString(title).c_str());
    if (config.GetType("keys") != LuaConfig::LT_Table)
        return false;
    int pairs[256] = {};
    config.PushTable("keys");
    uint32_t count = 0;
    // Stops at the first missing id or when the array is full, after 128 pairs. An absent flag
    // stays 0, so that row is not editable.
    for (int index = 1; count + 1 < 256; index += 2) {
        int id = 0, editable = 0;
        const std::string first = std::to_string(index), second = std::to_string(index + 1);
        if (config.GetType(first.c_str()) != LuaConfig::LT_Number)
            break;
        config.GetInt(first.c_str(), id);
        config.GetInt(second.c_str(), editable);
        pairs[count++] = id;
        pairs[count++] = editable;
    }
    config.PopTable();
    // With this switch on the command line the flags in the file are ignored and every row is
    // editable.
    const bool everyEditable = CmdLine::Exist("infiniteRemaps");
    for (uint32_t i = 0; i + 1 < count; i += 2)
        InsertControlItem(pairs[i], everyEditable || pairs[i + 1] != 0);
    return true;
}

void ControlsFrame::InsertHeaderItem(const wchar_t* title)
{
    if (m_headerListBoxItemToClone == nullptr || m_listControls == nullptr)
        return;
    auto* header = static_cast<ListBoxItem*>(m_headerListBoxItemToClone->clone());
    header->SetVisible(true);
    // LoadGroups passes over rows that cannot be selected, so the first selection lands on a
    // command and not on a title.
    header->m_selectable = false;
    if (auto* label = dynamic_cast<NewTextLabel*>(header->FindNamedElement("m_lblHeaderTitle")))
        label->SetText(title != nullptr ? title : L"", false);
    m_listControls->InsertListBoxItem(header, false);
}

void ControlsFrame::InsertControlItem(int id, bool editable)
{
    ListBoxItem* model = editable ? m_editableListBoxItemToClone : m_nonEditableListBoxItemToClone;
    if (model == nullptr || m_listControls == nullptr)
        return;
    // The row is built from the working list; an id without a binding there is logged and gets no
    // row.
    const KeyBinding* binding = m_working.findBindId(id);
    if (binding == nullptr) {
        dbTracefAux("binding for hotkeyId:%d not found", id);
        return;
    }
    auto* row = static_cast<ListBoxItem*>(model->clone());
    row->SetVisible(true);
    row->m_customData = static_cast<uint64_t>(id);
    if (auto* label = dynamic_cast<NewTextLabel*>(row->FindNamedElement("m_lblKeyName")))
        label->SetText(BindingName(*binding).c_str(), false);
    if (auto* button = dynamic_cast<TextButton*>(row->FindNamedElement("m_btnKey"))) {
        // Row and button both carry the id: GetKeyButtonWithBindingId compares the two, and the
        // captured binding is found through the button's.
        button->m_customData = static_cast<uint64_t>(id);
        button->m_clickSignal.Connect(&OnKeyButtonClicked);
        button->PlainSignalOf(PS_FocusLost).Connect(&OnKeyButtonLoseFocus);
        // The enabled state also serves as the mark of an editable command; PlaceCapturedKey
        // offers to take keys over only from an enabled button.
        button->SetEnabled(editable);
        SetKeyButtonText(button, binding->keyComboText);
    }
    m_listControls->InsertListBoxItem(row, false);
}

// ---- buttons ----

void ControlsFrame::SetKeyButtonText(TextButton* button, const std::wstring& text)
{
    if (button == nullptr)
        return;
    // An empty text means two things: the capturing button asks for a key, any other one reads as
    // unassigned.
    if (button == ms_btnWaitingKeyInput && text.empty())
        button->SetText(InterfaceString("EnterKey").c_str(), false);
    else if (!text.empty())
        button->SetText(text.c_str(), false);
    else
        button->SetText(InterfaceString("KeyUnassiged").c_str(), false);
}

// ---- capturing ----

void ControlsFrame::OnKeyButtonClicked(InterfaceElement* element)
{
    ControlsFrame* frame = Live();
    auto* button = dynamic_cast<TextButton*>(element);
    if (frame == nullptr || button == nullptr)
        return;
    // A click during a running capture only ends it; a further click is needed to start another.
    if (ms_btnWaitingKeyInput != nullptr) {
        CancelWaitingForInput();
        return;
    }
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->SetFocusElement(button);
    button->KeySignalOf(KS_Pressed).Connect(&OnKeyButtonKeyPressed);
    button->KeySignalOf(KS_Released).Connect(&OnKeyButtonKeyReleased);
    // Set before the text below, because an empty text gives the prompt for a key only on the
    // capturing button.
    ms_btnWaitingKeyInput = button;
    ClearCombo(frame->m_combo);
    frame->SetKeyButtonText(button, std::wstring());
}

void ControlsFrame::OnKeyButtonKeyPressed(InterfaceElement* element, UIKeyCode key, int)
{
    ControlsFrame* frame = CapturingFrame();
    if (frame == nullptr || element != ms_btnWaitingKeyInput)
        return;
    // The wheel and double clicks never join a combination.
    if (key == 3 || key == 5 || key == 6 || key == 7 || key == 248 || key == 0x800000 || key == 0x800001)
        return;
    // Starting afresh at each press drops modifiers let go in the meantime: with Control held, key
    // 83 finds {17} here and becomes {17, 83} in PlaceCapturedKey.
    frame->ResetComboToHeldModifiers();
    // A modifier alone never completes a combination; it is shown and the capture goes on.
    if (IsModifier(key)) {
        frame->ShowCombo();
        return;
    }
    // These keys are refused whether or not a command uses them, and the capture ends before the
    // message appears.
    if (key == 91 || key == 92 || key == 93 || key == 192) {
        CancelWaitingForInput();
        const std::wstring description = ComboText(ComboOf(1, &key));
        ErrorMessage::Show(Filled("KeyUnavailable", description, description).c_str(), kControlsMessageFlags, nullptr,
                           nullptr);
        return;
    }
    frame->PlaceCapturedKey(key);
}

}  // namespace UI
