// The legacy element's destruction (its children, its movie, then the screen manager is told) and
// enabling a descendant by name.
#include "Source/UserInterface/InterfaceElement.h"

#include "Source/UserInterface/NewUIScreen.h"
#include "src/Shared/Cross/Video/VideoInterface.h"

namespace UI {

InterfaceElement::~InterfaceElement()
{
    std::vector<InterfaceElement*> children;
    children.swap(m_children);
    for (InterfaceElement* child : children)
        delete child;
    m_backgroundVideo.reset();
    NewUIScreen::OnElementDestruction(this);
}

void InterfaceElement::SetChildEnabled(const char* name, bool enabled)
{
    if (InterfaceElement* e = FindNamedElement(name)) {
        e->OnEnable(enabled);
        e->m_enabled = enabled;
    }
}

}  // namespace UI
