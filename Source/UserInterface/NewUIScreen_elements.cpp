// The screen's element tree as both editions reach it: adding to and removing from its root,
// finding by name, and passing an element's destruction on to the screen manager.
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace UI {

InterfaceElement* NewUIScreen::AddElement(InterfaceElement* element)
{
    m_root->AddChildR(element);
    return element;
}

InterfaceElement* NewUIScreen::RemoveElement(InterfaceElement* element) { return m_root->RemoveChildR(element); }

InterfaceElement* NewUIScreen::FindNamedElement(const char* name) { return m_root != nullptr ? m_root->FindNamedElement(name) : nullptr; }

void NewUIScreen::OnElementDestruction(InterfaceElement* element) { NewUIScreenManager::i()->OnElementDestruction(element); }

}  // namespace UI
