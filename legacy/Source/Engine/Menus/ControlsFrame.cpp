// This edition's members of the controls frame: building it from the options screen's layout,
// filling the list from "data:ui/newui/controlstab.lua", the key buttons' text and the capture of
// a combination through the legacy element's key callbacks. A capturing button flashes. The
// capture's end, the key-release rule, the assignment and the dialogs' answers are both editions'
// (Source/Engine/Menus/ControlsFrame_answers.cpp).
#include "Source/Engine/Menus/ControlsFrame.h"
#include "Source/Engine/Menus/ControlsFrameParts.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/OptionsScreen.h"
#include "Source/Platform/PlatInterfaces.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/LuaUserInterface.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Port/Corvask/Private/Corvask.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// Message flags: an accept button and the text.
constexpr unsigned int kControlsMessageFlags = ErrorMessage::BTN_Accept | ErrorMessage::BTN_Text;
// The longest text a key message holds, in characters.
constexpr size_t kKeyMessageLength = 510;
// The longest group title, in characters.
constexpr uint32_t kTitleLength = 511;
// The localised name of one key, in characters.
constexpr int kKeyNameLength = 350;

// A flash count above zero is the mark of a running flash; SetKeyButtonText reads it to choose the
// prompt text.
bool Flashing(const TextButton& button) { return button.m_flashCount > 0; }

// The timer is reset just for a button at rest, so a flash already under way keeps its phase. The
// count is the largest int32, so the flash in practice lasts until StopFlash, which
// ReleaseKeyButton calls.
void StartFlash(TextButton& button)
{
    if (!Flashing(button))
        button.m_flashTimer = 0;
    button.m_flashCount = std::numeric_limits<int32_t>::max();
}

std::wstring KeyName(int key)
{
    // The buffer starts zeroed, so without an input interface the name comes back empty rather
    // than undefined.
    wchar_t name[kKeyNameLength] = {};
    if (InputInterface* input = InputInterface::i())
        input->GetKeyLocalizedName(key, name, kKeyNameLength);
    return name;
}

// A key message: the string-table format of `id` filled with two texts.
std::wstring KeyMessage(const char* id, const std::wstring& first, const std::wstring& second)
{
    const std::wstring format = VRK::Game::GetFixedWideFormat(ControlsFrameParts::InterfaceString(id));
    return FormatTexts(format, {first, second}, kKeyMessageLength);
}

}  // namespace

namespace ControlsFrameParts {

bool Held(int key)
{
    // Without an input interface no key counts as held.
    InputInterface* input = InputInterface::i();
    return input != nullptr && input->keyIsDown(key);
}

std::wstring Filled(const char* id, const std::wstring& first, const std::wstring& second)
{
    return KeyMessage(id, first, second);
}

void ShowControlsMessage(const std::wstring& text) { ErrorMessage::Show(text.c_str(), kControlsMessageFlags, nullptr); }

bool ShowsComboWhileAsking() { return true; }

// Through the application's way in to the options screens, so that the front end's programs link
// the frame without the application object.
void RestoreDefaultBindings(ControlsFrame& frame)
{
    const OptionsScreenApp& app = g_optionsScreenApp;
    // Both hooks and the list itself must exist before anything is restored, so a program without
    // the application object leaves the frame as it was.
    if (app.restoreDefaultKeyBindings == nullptr || app.keyBindings == nullptr || app.keyBindings() == nullptr) {
        dbTracefAux("controls: no application to restore the default keys from");
        return;
    }
    app.restoreDefaultKeyBindings();
    // The list is asked for again after the restore instead of being kept from the test above, so
    // Refresh copies the bindings as they stand now.
    frame.Refresh(*app.keyBindings());
}

void ConnectClick(NewButton& button, void (*handler)(InterfaceElement*))
{
    button.m_buttonClickedCallbacks.push_back(handler);
}

// Undoes what OnKeyButtonClicked set up on the button: both key callbacks and the flash. It leaves
// ms_btnWaitingKeyInput alone, so the caller has to clear that itself, as Refresh does. The button
// must not be null.
void ReleaseKeyButton(TextButton* button)
{
    button->m_keyPressedCallbacks.Disconnect(&ControlsFrame::OnKeyButtonKeyPressed);
    button->m_keyReleasedCallbacks.Disconnect(&ControlsFrame::OnKeyButtonKeyReleased);
    button->StopFlash();
}

}  // namespace ControlsFrameParts

using namespace ControlsFrameParts;

// ---- building the list ----

void ControlsFrame::Refresh(const KeyBindingList& list)
{
    // The rows go with the list, the capturing button among them: it is forgotten, not restored.
    if (ms_btnWaitingKeyInput != nullptr)
        ReleaseKeyButton(ms_btnWaitingKeyInput);
    // The pointer is dropped before ClearListBox takes the rows away; kept any longer, it could
    // name a button that is gone.
    ms_btnWaitingKeyInput = nullptr;
    g_awaitingReplaceAnswer = false;
    ClearCombo(m_combo);
    if (m_listControls != nullptr)
        m_listControls->ClearListBox();
    // The working copy is taken before the rows are built because InsertControlItem looks its
    // bindings up there. It is also taken when the frame has no list box.
    list.makeCopy(m_working);
    if (m_listControls == nullptr)
        return;
    LuaConfig groups("controlstab");
    if (!groups.LoadFile(kGroupsFile) || groups.GetType("KeyBindingList") != LuaConfig::LT_Table) {
        dbTracefAux("Error loading key controls into options screen");
        return;
    }
    LoadGroups(groups);
}

// Adds one group: its header row, then a row for each pair in "keys", a flat list of binding id
// and editable flag. Keys of {12, 1, 15, 0} would give an editable row for 12 and a fixed one for
// 15. A group without a "keys" table returns false, but its header is already in the list by then.
bool ControlsFrame::LoadKeyGroup(LuaConfig& config)
{
    int title = 0;
    config.GetInt("title", title);
    wchar_t text[kTitleLength + 1] = {};
    Localizer::GetString(text, kTitleLength + 1, title);
    InsertHeaderItem(text);
    if (config.GetType("keys") != LuaConfig::LT_Table)
        return false;
    std::vector<int> numbers;
    config.PushTable("keys");
    // Lua arrays count from 1, and the first entry that is not a number ends the list, so whatever
    // follows a gap is not read.
    for (int index = 1;; ++index) {
        const std::string key = std::to_string(index);
        if (config.GetType(key.c_str()) != LuaConfig::LT_Number)
            break;
        int value = 0;
        config.GetInt(key.c_str(), value);
        numbers.push_back(value);
    }
    // The loop leaves by its break, so this one pop matches the push above.
    config.PopTable();
    // Testing i + 1 drops an unpaired last number: of three numbers just the first two make a row.
    for (size_t i = 0; i + 1 < numbers.size(); i += 2)
        InsertControlItem(numbers[i], numbers[i + 1] != 0);
    return true;
}

void ControlsFrame::InsertHeaderItem(const wchar_t* title)
{
    if (m_headerListBoxItemToClone == nullptr || m_listControls == nullptr)
        return;
    // The header is a copy of a model item from the layout and is made visible explicitly, so the
    // model itself may stay hidden.
    auto* header = static_cast<ListBoxItem*>(m_headerListBoxItemToClone->clone());
    header->SetVisible(true);
    if (auto* label = dynamic_cast<NewTextLabel*>(header->FindNamedElement("m_lblHeaderTitle")))
        label->SetText(title != nullptr ? title : L"", false);
    m_listControls->InsertListBoxItem(header, false);
}

// Clones the editable or the fixed model row and fills it from the binding in m_working. The id
// goes into the custom data of both the row and its button, so that code handed either element can
// get back to the binding.
void ControlsFrame::InsertControlItem(int id, bool editable)
{
    ListBoxItem* model = editable ? m_editableListBoxItemToClone : m_nonEditableListBoxItemToClone;
    if (model == nullptr || m_listControls == nullptr)
        return;
    auto* row = static_cast<ListBoxItem*>(model->clone());
    auto* name = dynamic_cast<NewTextLabel*>(row->FindNamedElement("m_lblKeyName"));
    auto* button = dynamic_cast<TextButton*>(row->FindNamedElement("m_btnKey"));
    row->SetVisible(true);
    row->m_customData = static_cast<uint64_t>(id);
    if (button != nullptr) {
        button->m_customData = static_cast<uint64_t>(id);
        button->m_buttonClickedCallbacks.push_back(&OnKeyButtonClicked);
        button->m_focusLostCallbacks.push_back(&OnKeyButtonLoseFocus);
    }
    const KeyBinding* binding = m_working.findBindId(id);
    // The row has not joined the list yet, so it is still this method's to delete. An id in the
    // groups file without a binding costs that one row, not the group.
    if (binding == nullptr) {
        dbTracefAux("binding for hotkeyId:%d not found", id);
        delete row;
        return;
    }
    if (name != nullptr)
        name->SetText(BindingName(*binding).c_str(), false);
    SetKeyButtonText(button, binding->keyComboText);
    m_listControls->InsertListBoxItem(row, false);
}

// ---- the key buttons ----

void ControlsFrame::SetKeyButtonText(TextButton* button, const std::wstring& text)
{
    if (button == nullptr)
        return;
    // An empty text means two things: on a flashing button it is the prompt for a key, on a
    // resting one it says that no key is assigned. The flash state must therefore be right before
    // this is called.
    if (Flashing(*button) && text.empty())
        button->SetText(InterfaceString("EnterKey").c_str(), false);
    else if (!text.empty())
        button->SetText(text.c_str(), false);
    else
        button->SetText(InterfaceString("KeyUnassiged").c_str(), false);
}

void ControlsFrame::OnKeyButtonClicked(InterfaceElement* element)
{
    auto* button = dynamic_cast<TextButton*>(element);
    ControlsFrame* frame = Live();
    if (button == nullptr || frame == nullptr)
        return;
    // A click during a capture just ends that capture, whichever key button was clicked; starting
    // on another button takes a second click.
    if (ms_btnWaitingKeyInput != nullptr) {
        CancelWaitingForInput();
        return;
    }
    // The flash starts before the empty text is set at the end, or the button would read as
    // unassigned instead of asking for a key. Focus moves while ms_btnWaitingKeyInput is still
    // null, so a focus-lost callback run by that move finds no capture in progress.
    StartFlash(*button);
    NewUIScreenManager::SetFocus(button);
    button->m_keyPressedCallbacks.Connect(&OnKeyButtonKeyPressed);
    button->m_keyReleasedCallbacks.Connect(&OnKeyButtonKeyReleased);
    ms_btnWaitingKeyInput = button;
    ClearCombo(frame->m_combo);
    frame->SetKeyButtonText(button, std::wstring());
}

void ControlsFrame::OnKeyButtonKeyPressed(InterfaceElement* element, UIKeyCode key, int)
{
    // The wheel's and the double click's pseudo-keys never join a combination.
    if (key == 3 || key == 5 || key == 6 || key == 7 || key == 248)
        return;
    // A press counts only for the button that is waiting, in a frame that is capturing; a late
    // callback from another button is ignored.
    auto* button = dynamic_cast<TextButton*>(element);
    ControlsFrame* frame = CapturingFrame();
    if (button == nullptr || frame == nullptr || button != ms_btnWaitingKeyInput)
        return;
    // The combination is rebuilt from the modifiers held at this moment, so one released since the
    // last press does not linger in it.
    frame->ResetComboToHeldModifiers();
    // These codes cannot be bound. The capture is cancelled before the message opens, so the
    // dialog does not appear over a button still waiting for a key. The name is passed twice
    // because KeyMessage fills two places.
    if (key == 91 || key == 92 || key == 93 || key == 192 || key > 254) {
        CancelWaitingForInput();
        const std::wstring name = KeyName(key);
        ErrorMessage::Show(KeyMessage("KeyUnavailable", name, name).c_str(), kControlsMessageFlags, nullptr);
        return;
    }
    // A modifier alone does not finish the capture: the partial combination is shown and the
    // button goes on waiting. Another accepted key goes to PlaceCapturedKey.
    if (IsModifier(key)) {
        frame->ShowCombo();
        return;
    }
    frame->PlaceCapturedKey(key);
}

}  // namespace UI
