// The key-binding editor of the options screen's controls tab: the remappable commands in groups
// (from "data:ui/newui/controlstab.lua"), each with a button showing its key combination. A click
// on a button captures a new combination from the keys pressed next; a combination another
// command uses is refused or, for an editable command, offered to be taken over. Everything works
// on a working copy of the application's key bindings, which the options screen binds into the
// live list on Accept; only "restore defaults" changes the application's list at once.
//
// At most one key button captures at a time in the whole program (ms_btnWaitingKeyInput). The
// frame and its rows belong to the options screen's element tree. Game thread only.
#pragma once

#include <string>

#include "Source/Engine/KeyBinding.h"
#include "Source/UserInterface/Controls.h"

class LuaConfig;

namespace UI {

class NewListBox;
class ListBoxItem;
class TextButton;

class ControlsFrame : public NewFrame {
public:
    // Where the groups come from.
    static const char* const kGroupsFile;

    // Copies the layout frame's settings and children, takes the name and the parent (which adopts
    // it), finds its elements by name and connects its buttons and list.
    ControlsFrame(InterfaceElement* parent, const char* name, const NewFrame& layout);
    ~ControlsFrame() override;

    // Copies the list into the working list and rebuilds the command rows (ends any capture).
    void Refresh(const KeyBindingList& list);
    KeyBindingList& GetKeyBindings() { return m_working; }
    // Ends any capture; safe to call at any time.
    static void CancelWaitingForInput();
    // The selected row's command loses its keys.
    void ResetSelectedKey();
    // Gives `newCombo` to every binding on `oldCombo` (or, with an empty `oldCombo`, to the
    // capturing button's binding and its key-release twin), then redraws the affected buttons.
    void AssignKeyCombo(const KeyCombo& oldCombo, const KeyCombo& newCombo);
    TextButton* GetKeyButtonWithBindingId(int id) const;
    // Reads one group table (the configuration positioned on it); false without a usable one.
    bool LoadKeyGroup(LuaConfig& config);
    void InsertHeaderItem(const wchar_t* title);
    void InsertControlItem(int id, bool editable);
    // Whether giving `combo` to `binding` breaks a key-release command that shares its keys:
    // refused (with the "KeyUpSequence" message and the capture ended) for a combination of two or
    // more keys when any binding on the binding's current keys fires on release.
    static bool IsBindedToKeyUpEvent(const KeyCombo& combo, const KeyBinding& binding, const KeyBindingList& list);

    // The combination being captured (modifiers first, then the key).
    const KeyCombo& CapturedCombo() const { return m_combo; }
    NewListBox* CommandList() const { return m_listControls; }

    // ---- callbacks ----
    static void OnKeyButtonClicked(InterfaceElement* element);
    static void OnKeyButtonLoseFocus(InterfaceElement* element);
    static void OnKeyButtonKeyPressed(InterfaceElement* element, UIKeyCode key, int modifier);
    static void OnKeyButtonKeyReleased(InterfaceElement* element, UIKeyCode key, int modifier);
    static void OnListBoxItemSelect(InterfaceElement* list, int index);
    static void OnResetKeyClicked(InterfaceElement* element);
    static void OnRestoreDefaultsClicked(InterfaceElement* element);
    static void ControlsFrameOnReset_Yes(InterfaceElement* dialog);
    static void ControlsFrameOnRestoreDefaults_Yes(InterfaceElement* dialog);
    static void ReplaceKeyCombo_Yes(InterfaceElement* dialog);
    static void ReplaceKeyCombo_No(InterfaceElement* dialog);

    static TextButton* ms_btnWaitingKeyInput;

private:
    // The frame that holds the capturing button, or null.
    static ControlsFrame* CapturingFrame();
    // The live frame (the one the options screen holds), or null.
    static ControlsFrame* Live();
    void SetKeyButtonText(TextButton* button, const std::wstring& text);
    void ShowBindingText(int id);
    void ShowCombo();
    void ResetComboToHeldModifiers();
    KeyBinding* CapturedBinding() const;
    // The key joins the captured combination, which then goes to the capturing button's binding,
    // is offered to be taken from an editable command that has it, or is refused.
    void PlaceCapturedKey(int key);
    // Every group of the file's table "KeyBindingList" in number order, then the first line that
    // can be selected selected.
    void LoadGroups(LuaConfig& groups);

    NewListBox* m_listControls = nullptr;
    ListBoxItem* m_headerListBoxItemToClone = nullptr;
    ListBoxItem* m_editableListBoxItemToClone = nullptr;
    ListBoxItem* m_nonEditableListBoxItemToClone = nullptr;
    NewButton* m_btnRestoreDefaults = nullptr;
    NewButton* m_btnReset = nullptr;
    KeyBindingList m_working;
    KeyCombo m_combo;
};

}  // namespace UI
