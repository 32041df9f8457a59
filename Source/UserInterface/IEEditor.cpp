/*
 * Keeps an overlay aligned with the element being edited by copying its rectangle at every update,
 * the highlight child stretching along with it.
 */
#include "Source/UserInterface/IEEditor.h"

#include "Source/UserInterface/Controls.h"

namespace UI {

IEEditor::IEEditor(InterfaceElement* parent, const char* name) : InterfaceElement(parent, name)
{
    m_eventOpaque = false;
    m_highlight = new NewFrame(this, "SelectedHighlight");
    m_highlight->m_eventOpaque = false;
    m_highlight->m_backgroundColor = Color_4b{0, 0, 127, 64};
    m_highlight->m_borderColor = Color_4b{255, 255, 255, 64};
    m_highlight->m_borderWidth = 1.0f;
    UILayout& layout = m_highlight->Layout();
    layout.position = Vector_2Rel{0.0f, 0.0f, REL_Par, REL_Par};
    layout.size = Vector_2Rel{1.0f, 1.0f, REL_Par, REL_Par};
    m_highlight->AddLayoutStatus(LS_Rect);
}

void IEEditor::OnUpdate(unsigned int)
{
    // The target is a raw pointer the overlay does not own, so it must be reset before that
    // element is deleted.
    if (m_target != nullptr)
        SetRectPixels(m_target->CalcRectPixels());
}

}  // namespace UI
