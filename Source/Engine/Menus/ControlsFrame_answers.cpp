// The controls frame's members that both editions share: ending a capture, the key-release rule,
// giving combinations to bindings and taking them away, the dialogs' answers, clearing the selected
// command's keys and restoring the defaults (ControlsFrame.h). Each edition builds, fills and
// captures in its own ControlsFrame.cpp.
#include "Source/Engine/Menus/ControlsFrame.h"
#include "Source/Engine/Menus/ControlsFrameParts.h"

#include <vector>

#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/StringTable.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace ControlsFrameParts {

ControlsFrame* g_liveControlsFrame = nullptr;
bool g_awaitingReplaceAnswer = false;

std::wstring InterfaceString(const char* id)
{
    std::wstring text;
    if (StringTable::i() != nullptr)
        StringTable::i()->GetString(id, text);
    return text;
}

// False without a string table as well as for an unknown id; the callers then ask no question and
// change nothing.
bool HasInterfaceString(const char* id, std::wstring& text)
{
    return StringTable::i() != nullptr && StringTable::i()->GetString(id, text);
}

std::wstring ComboText(const KeyCombo& combo)
{
    std::wstring text;
    MakeKeyComboString(combo, text);
    return text;
}

std::wstring BindingName(const KeyBinding& binding)
{
    wchar_t out[256] = {};
    Localizer::ConvertLocIDToLocalized(binding.displayText, out, 256);
    return out;
}

void ClearCombo(KeyCombo& combo) { combo.erase(combo.begin(), combo.end()); }
void AppendKey(KeyCombo& combo, int key) { combo.insert(combo.end(), key); }

// Reads the id that InsertControlItem stored; the element must not be null.
int BindingIdOf(const InterfaceElement* element) { return static_cast<int>(element->m_customData); }

ListBoxItem* FindTemplate(InterfaceElement& frame, const char* name)
{
    auto* item = dynamic_cast<ListBoxItem*>(frame.FindNamedElement(name));
    if (item == nullptr)
        dbWarningfAux(0, "ControlsFrame: the layout has no list item \"%s\"", name);
    return item;
}

}  // namespace ControlsFrameParts

using namespace ControlsFrameParts;

const char* const ControlsFrame::kGroupsFile = "data:ui/newui/controlstab.lua";
TextButton* ControlsFrame::ms_btnWaitingKeyInput = nullptr;

// The base copy brings the layout's children along, so the lookups below find this frame's own
// elements. Elements that are missing stay null, and the members test for that before use. The
// handlers are static and reach the frame through g_liveControlsFrame, which is set last.
ControlsFrame::ControlsFrame(InterfaceElement* parent, const char* name, const NewFrame& layout) : NewFrame(layout)
{
    SetName(name);
    SetVisible(true);
    SetEnabled(true);
    if (parent != nullptr)
        parent->AddChildR(this);
    m_listControls = dynamic_cast<NewListBox*>(FindNamedElement("m_listControls"));
    if (m_listControls == nullptr)
        dbWarningfAux(0, "ControlsFrame: the layout has no list \"m_listControls\"");
    m_headerListBoxItemToClone = FindTemplate(*this, "m_headerListBoxItemToClone");
    m_editableListBoxItemToClone = FindTemplate(*this, "m_editableListBoxItemToClone");
    m_nonEditableListBoxItemToClone = FindTemplate(*this, "m_nonEditableListBoxItemToClone");
    m_btnRestoreDefaults = dynamic_cast<NewButton*>(FindNamedElement("m_btnRestoreDefaults"));
    m_btnReset = dynamic_cast<NewButton*>(FindNamedElement("m_btnReset"));
    if (m_btnRestoreDefaults != nullptr)
        ConnectClick(*m_btnRestoreDefaults, &OnRestoreDefaultsClicked);
    if (m_btnReset != nullptr)
        ConnectClick(*m_btnReset, &OnResetKeyClicked);
    if (m_listControls != nullptr)
        m_listControls->m_itemSelectedSignal.Connect(&OnListBoxItemSelect);
    g_liveControlsFrame = this;
}

ControlsFrame::~ControlsFrame()
{
    // Cleared only if it still names this frame, so a frame created later stays registered when an
    // older one goes.
    if (g_liveControlsFrame == this)
        g_liveControlsFrame = nullptr;
    ms_btnWaitingKeyInput = nullptr;
}

ControlsFrame* ControlsFrame::Live() { return g_liveControlsFrame; }

// The key handlers start here: null means that no capture is running or no frame is left to take
// the key.
ControlsFrame* ControlsFrame::CapturingFrame()
{
    ControlsFrame* frame = Live();
    return frame != nullptr && ms_btnWaitingKeyInput != nullptr ? frame : nullptr;
}

// ---- the groups ----

void ControlsFrame::LoadGroups(LuaConfig& groups)
{
    // The caller must have checked that this table and the list exist. Each PushTable needs its
    // PopTable, or the next group would be looked up inside the previous one.
    groups.PushTable("KeyBindingList");
    // Groups are numbered from 1 without gaps; with 1, 2 and 4 in the file, 4 is not read. A group
    // that LoadKeyGroup finds unusable does not stop the ones after it.
    for (int index = 1;; ++index) {
        const std::string key = std::to_string(index);
        if (groups.GetType(key.c_str()) != LuaConfig::LT_Table)
            break;
        groups.PushTable(key.c_str());
        LoadKeyGroup(groups);
        groups.PopTable();
    }
    groups.PopTable();
    for (ListBoxItem* item : m_listControls->Items())
        if (item->m_selectable) {
            m_listControls->SelectItem(item->m_index);
            break;
        }
}

// ---- buttons ----

TextButton* ControlsFrame::GetKeyButtonWithBindingId(int id) const
{
    if (m_listControls == nullptr)
        return nullptr;
    // The row, its button and the button's id must all match, so a row without a key button is
    // passed over.
    for (ListBoxItem* item : m_listControls->Items())
        if (item->m_customData == static_cast<uint64_t>(id))
            if (auto* button = dynamic_cast<TextButton*>(item->FindNamedElement("m_btnKey")))
                if (BindingIdOf(button) == id)
                    return button;
    return nullptr;
}

// An id without a binding shows as unassigned, and one without a button does nothing.
void ControlsFrame::ShowBindingText(int id)
{
    const KeyBinding* binding = m_working.findBindId(id);
    SetKeyButtonText(GetKeyButtonWithBindingId(id), binding != nullptr ? binding->keyComboText : std::wstring());
}

// With no modifier held the text is empty, which brings back the prompt for a key.
void ControlsFrame::ShowCombo() { SetKeyButtonText(ms_btnWaitingKeyInput, ComboText(m_combo)); }

void ControlsFrame::ResetComboToHeldModifiers()
{
    ClearCombo(m_combo);
    // The order is fixed, whichever key went down first: Shift and then Control still gives {17,
    // 16}.
    for (int modifier : {kControl, kAlt, kShift})
        if (Held(modifier))
            AppendKey(m_combo, modifier);
}

// Null when no capture runs and also when the button's id has no binding in the working list.
KeyBinding* ControlsFrame::CapturedBinding() const
{
    return ms_btnWaitingKeyInput != nullptr ? m_working.findBindId(BindingIdOf(ms_btnWaitingKeyInput)) : nullptr;
}

// ---- placing a captured key ----

void ControlsFrame::PlaceCapturedKey(int key)
{
    // From OnKeyButtonKeyPressed the combination holds three modifiers at most, so the key always
    // fits as the fourth.
    if (m_combo.size() < 5)
        AppendKey(m_combo, key);
    KeyBinding* edited = CapturedBinding();
    if (edited == nullptr) {
        CancelWaitingForInput();
        return;
    }
    // Pressing the keys the command already has is no conflict; without this test the search would
    // find the command itself as a user.
    if (!KeyCombosEqual(m_combo, edited->keys)) {
        std::vector<KeyBinding*> users;
        m_working.findBindKeyCombos(m_combo, users);
        if (!users.empty()) {
            const KeyBinding& other = *users.front();
            TextButton* otherButton = GetKeyButtonWithBindingId(other.uniqueId);
            // Keys can be taken over only from a command whose button is enabled. A combination
            // ending in Escape is never taken from another command, though an unused one can still
            // be assigned.
            if (otherButton != nullptr && otherButton->GetEnabled() && key != kEscape) {
                // Asked before the question, so that the user is not offered a change that would
                // be refused afterwards. The check has then already ended the capture and shown
                // its message.
                if (IsBindedToKeyUpEvent(m_combo, *edited, m_working))
                    return;
                if (ShowsComboWhileAsking())
                    SetKeyButtonText(ms_btnWaitingKeyInput, ComboText(m_combo));
                // The capture stays until the answer.
                g_awaitingReplaceAnswer = true;
                // Without the question there is no answer to wait for.
                if (MenuSupport::ShowYesNoDialog(Filled("KeyTaken", other.keyComboText, BindingName(other)).c_str(),
                                                 &ReplaceKeyCombo_Yes, &ReplaceKeyCombo_No) == nullptr)
                    CancelWaitingForInput();
                return;
            }
            // The keys belong to a command that cannot give them up: the capture ends, the button
            // shows its old keys again and the message names the owner.
            const std::wstring message = Filled("KeyUnavailable", other.keyComboText, BindingName(other));
            CancelWaitingForInput();
            ShowControlsMessage(message);
            return;
        }
    }
    if (IsBindedToKeyUpEvent(m_combo, *edited, m_working))
        return;
    // Both are copies because AssignKeyCombo takes references and still needs the old keys for its
    // redraw after this binding has changed.
    const KeyCombo current = edited->keys;
    const KeyCombo captured = m_combo;
    AssignKeyCombo(current, captured);
    CancelWaitingForInput();
}

void ControlsFrame::OnKeyButtonKeyReleased(InterfaceElement* element, UIKeyCode key, int)
{
    ControlsFrame* frame = CapturingFrame();
    // Only modifiers matter on release: letting go of Shift while Control is held leaves just
    // Control on the button.
    if (frame == nullptr || element != ms_btnWaitingKeyInput || !IsModifier(key))
        return;
    frame->ResetComboToHeldModifiers();
    frame->ShowCombo();
}

// ---- ending a capture ----

void ControlsFrame::CancelWaitingForInput()
{
    // Kept in a local because the shared pointer is cleared before the redraw; otherwise a command
    // without keys would go on showing the prompt instead of the unassigned text.
    TextButton* button = ms_btnWaitingKeyInput;
    if (button == nullptr)
        return;
    g_awaitingReplaceAnswer = false;
    ReleaseKeyButton(button);
    ms_btnWaitingKeyInput = nullptr;
    if (ControlsFrame* frame = Live()) {
        // Nothing was written to the bindings during the capture, so drawing the binding's text is
        // enough to undo what the button showed.
        ClearCombo(frame->m_combo);
        frame->ShowBindingText(BindingIdOf(button));
    }
}

void ControlsFrame::OnKeyButtonLoseFocus(InterfaceElement* element)
{
    // Losing the focus ends the capture, except while the replace question is open, since that
    // dialog takes the focus itself.
    if (element != nullptr && element == ms_btnWaitingKeyInput && !g_awaitingReplaceAnswer)
        CancelWaitingForInput();
}

void ControlsFrame::OnListBoxItemSelect(InterfaceElement* list, int index)
{
    auto* listBox = dynamic_cast<NewListBox*>(list);
    if (listBox == nullptr || ms_btnWaitingKeyInput == nullptr)
        return;
    ListBoxItem* row = listBox->GetListBoxItem(index);
    // Selecting the capturing button's own row leaves the capture running; any other selection
    // ends it.
    if (row != nullptr && row->FindNamedElement("m_btnKey") == ms_btnWaitingKeyInput)
        return;
    CancelWaitingForInput();
}

// More than a test: when it returns true the capture has ended and the message is up, so callers
// just return. Example: a command on {70} shares that key with a release command; {17, 83} is
// refused for it, while {83} alone passes.
bool ControlsFrame::IsBindedToKeyUpEvent(const KeyCombo& combo, const KeyBinding& binding, const KeyBindingList& list)
{
    if (combo.size() < 2 || binding.keys.empty())
        return false;
    std::vector<KeyBinding*> sharing;
    // The search goes by the binding's present keys, not the new ones, and so covers the binding
    // itself as well as those sharing its keys.
    list.findBindKeyCombos(binding.keys, sharing);
    bool releaseCommand = false;
    for (const KeyBinding* other : sharing)
        releaseCommand = releaseCommand || other->event == KeyUp;
    if (!releaseCommand)
        return false;
    CancelWaitingForInput();
    std::wstring name;
    // The message names the command if the binding has one, and otherwise its display text.
    if (!binding.command.empty())
        name = Localizer::String2LocString(binding.command);
    else
        name = BindingName(binding);
    ShowControlsMessage(Filled("KeyUpSequence", name, name));
    return true;
}

// ---- assigning ----

void ControlsFrame::AssignKeyCombo(const KeyCombo& oldCombo, const KeyCombo& newCombo)
{
    // Collects the ids to redraw; an id may appear twice, which only repeats the drawing.
    std::vector<int> touched;
    if (!oldCombo.empty()) {
        std::vector<KeyBinding*> users;
        m_working.findBindKeyCombos(oldCombo, users);
        // Bindings that share the old keys move together, so a press command and a release command
        // on {70} both end up on the new combination. The users are gathered before the first one
        // changes.
        for (KeyBinding* binding : users) {
            binding->ResetKeyCombo(newCombo);
            touched.push_back(binding->uniqueId);
        }
    } else if (KeyBinding* binding = CapturedBinding()) {
        binding->ResetKeyCombo(newCombo);
        touched.push_back(binding->uniqueId);
        // The release half of a command has the next id. If 40 is being captured and 41 is a
        // release binding without keys, both get the combination; a 41 that has keys of its own
        // keeps them.
        KeyBinding* twin = m_working.findBindId(binding->uniqueId + 1);
        if (twin != nullptr && twin->keys.empty() && twin->event == KeyUp) {
            twin->ResetKeyCombo(newCombo);
            touched.push_back(twin->uniqueId);
        }
    }
    // Every command on the old or the new keys shows its keys again.
    for (const KeyCombo* combo : {&oldCombo, &newCombo}) {
        // An empty combination stands for no keys, so there are no users to look up.
        if (combo->empty())
            continue;
        std::vector<KeyBinding*> users;
        m_working.findBindKeyCombos(*combo, users);
        for (KeyBinding* binding : users)
            touched.push_back(binding->uniqueId);
    }
    // The capturing button is left out because CancelWaitingForInput draws it when the capture
    // ends.
    for (int id : touched)
        if (GetKeyButtonWithBindingId(id) != nullptr && GetKeyButtonWithBindingId(id) != ms_btnWaitingKeyInput)
            ShowBindingText(id);
}

void ControlsFrame::ReplaceKeyCombo_Yes(InterfaceElement*)
{
    // The frame may have gone while the question was open, so it is looked up again.
    ControlsFrame* frame = Live();
    if (frame == nullptr)
        return;
    KeyBinding* edited = frame->CapturedBinding();
    if (edited == nullptr) {
        ms_btnWaitingKeyInput = nullptr;
        return;
    }
    // A copy, since ending the capture clears the frame's combination.
    const KeyCombo captured = frame->m_combo;
    // Every command on the captured keys loses them, then the edited one takes them.
    frame->AssignKeyCombo(captured, KeyCombo());
    const KeyCombo current = edited->keys;
    // With no old keys to search by, AssignKeyCombo finds the command through the capturing
    // button, so the capture must run until after this step. Example: {17, 83} belongs to another
    // command and the edited one is on {70}; the other loses its keys, then the bindings on {70}
    // move to {17, 83}.
    if (current.empty())
        frame->AssignKeyCombo(KeyCombo(), captured);
    else
        frame->AssignKeyCombo(current, captured);
    CancelWaitingForInput();
}

// No binding has changed yet, so ending the capture is all that is needed; the button shows its
// former keys.
void ControlsFrame::ReplaceKeyCombo_No(InterfaceElement*) { CancelWaitingForInput(); }

// ---- clearing and restoring ----

void ControlsFrame::OnResetKeyClicked(InterfaceElement*)
{
    std::wstring question;
    if (Live() == nullptr || !HasInterfaceString("ResetKey", question))
        return;
    // No handler is given for the answer no, which leaves the bindings as they are.
    MenuSupport::ShowYesNoDialog(question.c_str(), &ControlsFrameOnReset_Yes, nullptr);
}

void ControlsFrame::ControlsFrameOnReset_Yes(InterfaceElement*)
{
    if (ControlsFrame* frame = Live())
        frame->ResetSelectedKey();
}

void ControlsFrame::ResetSelectedKey()
{
    ListBoxItem* row = m_listControls != nullptr ? m_listControls->GetListBoxItem(m_listControls->GetSelectedIndex())
                                                 : nullptr;
    // The selected index may name no row, and a row found by it must also be marked as selected.
    if (row == nullptr || !row->IsSelected()) {
        dbWarningfAux(0, "list box contains no selected item");
        return;
    }
    auto* button = dynamic_cast<TextButton*>(row->FindNamedElement("m_btnKey"));
    if (button == nullptr) {
        dbWarningfAux(0, "key button not found on selected list box item");
        return;
    }
    // Ended first: if the selected button were still capturing, the empty text below would show
    // the prompt for a key instead of unassigned.
    CancelWaitingForInput();
    if (KeyBinding* binding = m_working.findBindId(BindingIdOf(button)))
        binding->ResetKeyCombo(KeyCombo());
    SetKeyButtonText(button, std::wstring());
}

void ControlsFrame::OnRestoreDefaultsClicked(InterfaceElement*)
{
    std::wstring question;
    if (Live() == nullptr || !HasInterfaceString("RestoreControlDefaults", question))
        return;
    // The defaults replace the application's own list at once, not just the working copy, hence
    // the question first.
    MenuSupport::ShowYesNoDialog(question.c_str(), &ControlsFrameOnRestoreDefaults_Yes, nullptr);
}

void ControlsFrame::ControlsFrameOnRestoreDefaults_Yes(InterfaceElement*)
{
    ControlsFrame* frame = Live();
    if (frame == nullptr)
        return;
    CancelWaitingForInput();
    RestoreDefaultBindings(*frame);
}

}  // namespace UI
