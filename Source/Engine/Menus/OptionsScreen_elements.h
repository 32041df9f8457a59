// The options screens' element helpers both editions' screens use: the selected item of a
// drop-down, check buttons' pressed states, the profile being edited while it stays the current
// one, the controls frame built in place of its layout and the restore-defaults question. Game
// thread only.
#pragma once

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Menus/ControlsFrame.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/StringTable.h"

namespace UI {
namespace OptionsScreenElements {

inline ListBoxItem* SelectedItem(const NewDropDownListBox* list)
{
    if (list == nullptr || list->ListBox() == nullptr)
        return nullptr;
    for (ListBoxItem* item : list->ListBox()->Items())
        if (item->IsSelected())
            return item;
    return nullptr;
}

inline int SelectedIndex(const NewDropDownListBox* list)
{
    const ListBoxItem* item = SelectedItem(list);
    return item != nullptr ? item->m_index : -1;
}

inline void SetPressed(NewButton* button, bool pressed)
{
    if (button != nullptr)
        button->SetPressed(pressed);
}

inline bool Pressed(NewButton* button, bool fallback) { return button != nullptr ? button->IsPressed() : fallback; }

inline PlayerProfile* CurrentProfile()
{
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    return profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
}

// The profile the screen edits while it is still the current one. Switching or closing the profile
// while the screen is open deletes the one it took on activation, so nothing may be read from it or
// saved into it any more.
inline PlayerProfile* StillCurrent(PlayerProfile* edited)
{
    return edited != nullptr && edited == CurrentProfile() ? edited : nullptr;
}

// The controls frame made from the screen's "m_frameControlsTab" layout under the layout's parent,
// named "m_controlsFrame"; null without a layout.
inline ControlsFrame* MakeControlsFrame(NewUIScreen& screen)
{
    auto* layout = dynamic_cast<NewFrame*>(screen.FindNamedElement("m_frameControlsTab"));
    if (layout == nullptr)
        return nullptr;
    // The layout only describes the frame: the built frame takes its place (and its names
    // stay unique in the screen).
    InterfaceElement* parent = layout->GetParent();
    auto* controls = new ControlsFrame(parent, "m_controlsFrame", *layout);
    if (parent != nullptr && parent->RemoveChildR(layout) != nullptr)
        delete layout;
    else
        layout->SetVisible(false);
    return controls;
}

// Ends any key capture and asks "RestoreDefaultOptions" with `yes` as the answer that restores;
// without the text nothing is asked.
inline void AskRestoreDefaults(void (*yes)(InterfaceElement*))
{
    ControlsFrame::CancelWaitingForInput();
    std::wstring question;
    if (StringTable::i() == nullptr || !StringTable::i()->GetString("RestoreDefaultOptions", question))
        return;
    MenuSupport::ShowYesNoDialog(question.c_str(), yes, nullptr);
}

}  // namespace OptionsScreenElements
}  // namespace UI
