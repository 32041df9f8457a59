// The list items' members both editions share: the selection (only a selectable item is
// selected, and it shows pressed while it is), the release that toggles an item of a
// multiple-selection list, and the text item's colour key.
#include "Source/UserInterface/ListBox.h"

#include "Source/UserInterface/InterfaceElement.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

void ListBoxItem::SetSelected(bool selected)
{
    m_itemSelected = selected && m_selectable;
    m_pressed = m_itemSelected;
}

// A multiple-selection list toggles a row on its release; a single-selection one selects on the
// click, so that a press dragged off the row selects nothing.
void ListBoxItem::OnMouseReleased(const Vector_2i& point, const MouseButton& button)
{
    NewButton::OnMouseReleased(point, button);
    if (m_listBox != nullptr && m_listBox->m_multiSelect && m_selectable)
        m_listBox->SelectItem(m_index);
}

void TextListBoxItem::Load(LuaConfig& config)
{
    ListBoxItem::Load(config);
    if (config.DoesExist("textColor") && LoadColor(config, "textColor", m_text.color))
        m_text.dirty = true;
}

}  // namespace UI
