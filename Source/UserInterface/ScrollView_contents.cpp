// The scroll view's members both editions share: elements added to and removed from the view go to
// and from its contents frame, and clearing the contents destroys the frame's children.
#include "Source/UserInterface/ScrollView.h"

namespace UI {

void ScrollView::AddChildR(InterfaceElement* child)
{
    if (m_contents != nullptr)
        m_contents->AddChildR(child);
}

InterfaceElement* ScrollView::RemoveChildR(InterfaceElement* child)
{
    return m_contents != nullptr ? m_contents->RemoveChildR(child) : nullptr;
}

void ScrollView::ClearContents() { m_contents->DestroyAllChildren(); }

}  // namespace UI
