// Least form (the legacy screens and style sheets replace this least screen); the element
// operations are both editions' (Source/UserInterface/NewUIScreen_elements.cpp).
#include "Source/UserInterface/NewUIScreen.h"

#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace UI {

NewUIScreen::NewUIScreen(const char* name) : m_name(name != nullptr ? name : "")
{
    m_root = new NewFrame(nullptr, "root");
    m_root->Resize(m_size.width, m_size.height);
    m_root->SetParentNewUIScreen(this);
}

NewUIScreen::~NewUIScreen()
{
    InterfaceElement* root = m_root;
    m_root = nullptr;
    delete root;
    if (NewUIScreenManager* manager = NewUIScreenManager::Existing())
        manager->RemoveScreen(this);
}

}  // namespace UI
