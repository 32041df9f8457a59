#include "Source/Engine/Menus/ControlsFrame.h"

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

constexpr int kControl = 17, kAlt = 18, kShift = 16, kEscape = 27;
// Message flags: an accept button and the text.
constexpr unsigned int kControlsMessageFlags = ErrorMessage::BTN_Accept | ErrorMessage::BTN_Text;
// The longest message the frame writes, in characters.
constexpr size_t kMessageLength = 511;

// The one frame that the options screen holds (a dialog's answer finds it here, or nothing).
ControlsFrame* g_liveControlsFrame = nullptr;
// Set while the question whether to take another command's keys is open: the capture waits for
// the answer, even though the question takes the focus from the key button.
bool g_awaitingReplaceAnswer = false;

bool IsModifier(int key) { return key >= kShift && key <= kAlt; }

bool Held(int key)
{
    CoreInput* input = CoreInput::i();
    return input != nullptr && input->KeyStateGet(key).down;
}

std::wstring InterfaceString(const char* id)
{
    std::wstring text;
    if (StringTable::i() != nullptr)
        StringTable::i()->GetString(id, text);
    return text;
}

bool HasInterfaceString(const char* id, std::wstring& text)
{
    return StringTable::i() != nullptr && StringTable::i()->GetString(id, text);
}

// The interface string `id` as a format, filled with two texts.
std::wstring Filled(const char* id, const std::wstring& first, const std::wstring& second)
{
    const std::wstring format = VRK::Game::GetFixedWideFormat(InterfaceString(id));
    return FormatChecked(format.c_str(), {first, second}, STRINGTABLE_FILENAME, id).substr(0, kMessageLength);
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

ListBoxItem* FindTemplate(InterfaceElement& frame, const char* name)
{
    auto* item = dynamic_cast<ListBoxItem*>(frame.FindNamedElement(name));
    if (item == nullptr)
        dbWarningfAux(0, "ControlsFrame: the layout has no list item \"%s\"", name);
    return item;
}

void ClearCombo(KeyCombo& combo) { combo.erase(combo.begin(), combo.end()); }
void AppendKey(KeyCombo& combo, int key) { combo.insert(combo.end(), key); }

int BindingIdOf(const InterfaceElement* element) { return static_cast<int>(element->m_customData); }

}  // namespace

const char* const ControlsFrame::kGroupsFile = "data:ui/newui/controlstab.lua";
TextButton* ControlsFrame::ms_btnWaitingKeyInput = nullptr;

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
        m_btnRestoreDefaults->m_clickSignal.Connect(&OnRestoreDefaultsClicked);
    if (m_btnReset != nullptr)
        m_btnReset->m_clickSignal.Connect(&OnResetKeyClicked);
    if (m_listControls != nullptr)
        m_listControls->m_itemSelectedSignal.Connect(&OnListBoxItemSelect);
    g_liveControlsFrame = this;
}

ControlsFrame::~ControlsFrame()
{
    if (g_liveControlsFrame == this)
        g_liveControlsFrame = nullptr;
    ms_btnWaitingKeyInput = nullptr;
}

ControlsFrame* ControlsFrame::Live() { return g_liveControlsFrame; }

ControlsFrame* ControlsFrame::CapturingFrame()
{
    ControlsFrame* frame = Live();
    return frame != nullptr && ms_btnWaitingKeyInput != nullptr ? frame : nullptr;
}

// ---- building the list ----

void ControlsFrame::Refresh(const KeyBindingList& list)
{
    CancelWaitingForInput();
    ms_btnWaitingKeyInput = nullptr;
    list.makeCopy(m_working);
    if (m_listControls == nullptr)
        return;
    LuaConfig groups("controlstab");
    if (!groups.LoadFile(kGroupsFile) || groups.GetType("KeyBindingList") != LuaConfig::LT_Table) {
        dbTracefAux("Error loading key controls into options screen");
        return;
    }
    m_listControls->m_layoutDeferred = true;
    m_listControls->ClearListBox();
    groups.PushTable("KeyBindingList");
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
    m_listControls->m_layoutDeferred = false;
    m_listControls->RunListBoxLayout();
}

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
        button->m_customData = static_cast<uint64_t>(id);
        button->m_clickSignal.Connect(&OnKeyButtonClicked);
        button->PlainSignalOf(PS_FocusLost).Connect(&OnKeyButtonLoseFocus);
        button->SetEnabled(editable);
        SetKeyButtonText(button, binding->keyComboText);
    }
    m_listControls->InsertListBoxItem(row, false);
}

// ---- buttons ----

TextButton* ControlsFrame::GetKeyButtonWithBindingId(int id) const
{
    if (m_listControls == nullptr)
        return nullptr;
    for (ListBoxItem* item : m_listControls->Items())
        if (item->m_customData == static_cast<uint64_t>(id))
            if (auto* button = dynamic_cast<TextButton*>(item->FindNamedElement("m_btnKey")))
                if (BindingIdOf(button) == id)
                    return button;
    return nullptr;
}

void ControlsFrame::SetKeyButtonText(TextButton* button, const std::wstring& text)
{
    if (button == nullptr)
        return;
    if (button == ms_btnWaitingKeyInput && text.empty())
        button->SetText(InterfaceString("EnterKey").c_str(), false);
    else if (!text.empty())
        button->SetText(text.c_str(), false);
    else
        button->SetText(InterfaceString("KeyUnassiged").c_str(), false);
}

void ControlsFrame::ShowBindingText(int id)
{
    const KeyBinding* binding = m_working.findBindId(id);
    SetKeyButtonText(GetKeyButtonWithBindingId(id), binding != nullptr ? binding->keyComboText : std::wstring());
}

void ControlsFrame::ShowCombo() { SetKeyButtonText(ms_btnWaitingKeyInput, ComboText(m_combo)); }

void ControlsFrame::ResetComboToHeldModifiers()
{
    ClearCombo(m_combo);
    for (int modifier : {kControl, kAlt, kShift})
        if (Held(modifier))
            AppendKey(m_combo, modifier);
}

KeyBinding* ControlsFrame::CapturedBinding() const
{
    return ms_btnWaitingKeyInput != nullptr ? m_working.findBindId(BindingIdOf(ms_btnWaitingKeyInput)) : nullptr;
}

// ---- capturing ----

void ControlsFrame::OnKeyButtonClicked(InterfaceElement* element)
{
    ControlsFrame* frame = Live();
    auto* button = dynamic_cast<TextButton*>(element);
    if (frame == nullptr || button == nullptr)
        return;
    if (ms_btnWaitingKeyInput != nullptr) {
        CancelWaitingForInput();
        return;
    }
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->SetFocusElement(button);
    button->KeySignalOf(KS_Pressed).Connect(&OnKeyButtonKeyPressed);
    button->KeySignalOf(KS_Released).Connect(&OnKeyButtonKeyReleased);
    ms_btnWaitingKeyInput = button;
    ClearCombo(frame->m_combo);
    frame->SetKeyButtonText(button, std::wstring());
}

void ControlsFrame::CancelWaitingForInput()
{
    TextButton* button = ms_btnWaitingKeyInput;
    if (button == nullptr)
        return;
    g_awaitingReplaceAnswer = false;
    button->KeySignalOf(KS_Pressed).Disconnect(&OnKeyButtonKeyPressed);
    button->KeySignalOf(KS_Released).Disconnect(&OnKeyButtonKeyReleased);
    ms_btnWaitingKeyInput = nullptr;
    if (ControlsFrame* frame = Live()) {
        ClearCombo(frame->m_combo);
        frame->ShowBindingText(BindingIdOf(button));
    }
}

void ControlsFrame::OnKeyButtonLoseFocus(InterfaceElement* element)
{
    if (element != nullptr && element == ms_btnWaitingKeyInput && !g_awaitingReplaceAnswer)
        CancelWaitingForInput();
}

void ControlsFrame::OnListBoxItemSelect(InterfaceElement* list, int index)
{
    auto* listBox = dynamic_cast<NewListBox*>(list);
    if (listBox == nullptr || ms_btnWaitingKeyInput == nullptr)
        return;
    ListBoxItem* row = listBox->GetListBoxItem(index);
    if (row != nullptr && row->FindNamedElement("m_btnKey") == ms_btnWaitingKeyInput)
        return;
    CancelWaitingForInput();
}

void ControlsFrame::OnKeyButtonKeyPressed(InterfaceElement* element, int key, int)
{
    ControlsFrame* frame = CapturingFrame();
    if (frame == nullptr || element != ms_btnWaitingKeyInput)
        return;
    // The wheel and double clicks never join a combination.
    if (key == 3 || key == 5 || key == 6 || key == 7 || key == 248 || key == 0x800000 || key == 0x800001)
        return;
    frame->ResetComboToHeldModifiers();
    if (IsModifier(key)) {
        frame->ShowCombo();
        return;
    }
    if (key == 91 || key == 92 || key == 93 || key == 192) {
        CancelWaitingForInput();
        const std::wstring description = ComboText(ComboOf(1, &key));
        ErrorMessage::Show(Filled("KeyUnavailable", description, description).c_str(), kControlsMessageFlags, nullptr,
                           nullptr);
        return;
    }
    if (frame->m_combo.size() < 5)
        AppendKey(frame->m_combo, key);
    KeyBinding* edited = frame->CapturedBinding();
    if (edited == nullptr) {
        CancelWaitingForInput();
        return;
    }
    if (!KeyCombosEqual(frame->m_combo, edited->keys)) {
        std::vector<KeyBinding*> users;
        frame->m_working.findBindKeyCombos(frame->m_combo, users);
        if (!users.empty()) {
            const KeyBinding& other = *users.front();
            TextButton* otherButton = frame->GetKeyButtonWithBindingId(other.uniqueId);
            if (otherButton != nullptr && otherButton->GetEnabled() && key != kEscape) {
                if (IsBindedToKeyUpEvent(frame->m_combo, *edited, frame->m_working))
                    return;
                // The capture stays until the answer.
                g_awaitingReplaceAnswer = true;
                // Without the question there is no answer to wait for.
                if (MenuSupport::ShowYesNoDialog(Filled("KeyTaken", other.keyComboText, BindingName(other)).c_str(),
                                                 &ReplaceKeyCombo_Yes, &ReplaceKeyCombo_No) == nullptr)
                    CancelWaitingForInput();
                return;
            }
            const std::wstring message = Filled("KeyUnavailable", other.keyComboText, BindingName(other));
            CancelWaitingForInput();
            ErrorMessage::Show(message.c_str(), kControlsMessageFlags, nullptr, nullptr);
            return;
        }
    }
    if (IsBindedToKeyUpEvent(frame->m_combo, *edited, frame->m_working))
        return;
    const KeyCombo current = edited->keys;
    const KeyCombo captured = frame->m_combo;
    frame->AssignKeyCombo(current, captured);
    CancelWaitingForInput();
}

void ControlsFrame::OnKeyButtonKeyReleased(InterfaceElement* element, int key, int)
{
    ControlsFrame* frame = CapturingFrame();
    if (frame == nullptr || element != ms_btnWaitingKeyInput || !IsModifier(key))
        return;
    frame->ResetComboToHeldModifiers();
    frame->ShowCombo();
}

bool ControlsFrame::IsBindedToKeyUpEvent(const KeyCombo& combo, const KeyBinding& binding, const KeyBindingList& list)
{
    if (combo.size() < 2 || binding.keys.empty())
        return false;
    std::vector<KeyBinding*> sharing;
    list.findBindKeyCombos(binding.keys, sharing);
    bool releaseCommand = false;
    for (const KeyBinding* other : sharing)
        releaseCommand = releaseCommand || other->event == KeyUp;
    if (!releaseCommand)
        return false;
    CancelWaitingForInput();
    std::wstring name;
    if (!binding.command.empty())
        name = Localizer::String2LocString(binding.command);
    else
        name = BindingName(binding);
    ErrorMessage::Show(Filled("KeyUpSequence", name, name).c_str(), kControlsMessageFlags, nullptr, nullptr);
    return true;
}

// ---- assigning ----

void ControlsFrame::AssignKeyCombo(const KeyCombo& oldCombo, const KeyCombo& newCombo)
{
    std::vector<int> touched;
    if (!oldCombo.empty()) {
        std::vector<KeyBinding*> users;
        m_working.findBindKeyCombos(oldCombo, users);
        for (KeyBinding* binding : users) {
            binding->ResetKeyCombo(newCombo);
            touched.push_back(binding->uniqueId);
        }
    } else if (KeyBinding* binding = CapturedBinding()) {
        binding->ResetKeyCombo(newCombo);
        touched.push_back(binding->uniqueId);
        KeyBinding* twin = m_working.findBindId(binding->uniqueId + 1);
        if (twin != nullptr && twin->keys.empty() && twin->event == KeyUp) {
            twin->ResetKeyCombo(newCombo);
            touched.push_back(twin->uniqueId);
        }
    }
    // Every command on the old or the new keys shows its keys again.
    for (const KeyCombo* combo : {&oldCombo, &newCombo}) {
        if (combo->empty())
            continue;
        std::vector<KeyBinding*> users;
        m_working.findBindKeyCombos(*combo, users);
        for (KeyBinding* binding : users)
            touched.push_back(binding->uniqueId);
    }
    for (int id : touched)
        if (GetKeyButtonWithBindingId(id) != nullptr && GetKeyButtonWithBindingId(id) != ms_btnWaitingKeyInput)
            ShowBindingText(id);
}

void ControlsFrame::ReplaceKeyCombo_Yes(InterfaceElement*)
{
    ControlsFrame* frame = Live();
    if (frame == nullptr)
        return;
    KeyBinding* edited = frame->CapturedBinding();
    if (edited == nullptr) {
        ms_btnWaitingKeyInput = nullptr;
        return;
    }
    const KeyCombo captured = frame->m_combo;
    // Every command on the captured keys loses them, then the edited one takes them.
    frame->AssignKeyCombo(captured, KeyCombo());
    const KeyCombo current = edited->keys;
    if (current.empty())
        frame->AssignKeyCombo(KeyCombo(), captured);
    else
        frame->AssignKeyCombo(current, captured);
    CancelWaitingForInput();
}

void ControlsFrame::ReplaceKeyCombo_No(InterfaceElement*) { CancelWaitingForInput(); }

// ---- clearing and restoring ----

void ControlsFrame::OnResetKeyClicked(InterfaceElement*)
{
    std::wstring question;
    if (Live() == nullptr || !HasInterfaceString("ResetKey", question))
        return;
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
    if (row == nullptr || !row->IsSelected()) {
        dbWarningfAux(0, "list box contains no selected item");
        return;
    }
    auto* button = dynamic_cast<TextButton*>(row->FindNamedElement("m_btnKey"));
    if (button == nullptr) {
        dbWarningfAux(0, "key button not found on selected list box item");
        return;
    }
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
    MenuSupport::ShowYesNoDialog(question.c_str(), &ControlsFrameOnRestoreDefaults_Yes, nullptr);
}

void ControlsFrame::ControlsFrameOnRestoreDefaults_Yes(InterfaceElement*)
{
    ControlsFrame* frame = Live();
    if (frame == nullptr)
        return;
    CancelWaitingForInput();
    AppObj::Instance()->RestoreDefaultKeyBindings();
    frame->Refresh(AppObj::Instance()->GetKeyBindingList());
}

}  // namespace UI
