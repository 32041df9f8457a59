// The dialog's outcomes as both editions have them: its handler texts read from the screen's table,
// and accepting or cancelling (the owner's callbacks with the root element, the text, the hook,
// then the dialog closes).
#include "Source/UserInterface/UIDialog.h"

#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

UIDialog::UIDialog(const char* name) : NewUIScreen(name) {}

void UIDialog::OnLoad(LuaConfig& config)
{
    ReadString(config, "onAccept", m_acceptScript, 4096);
    ReadString(config, "onCancel", m_cancelScript, 4096);
}

void UIDialog::Accept()
{
    for (size_t i = 0; i < m_acceptCallbacks.size(); ++i)
        m_acceptCallbacks[i](Root());
    RunLuaString(m_acceptScript);
    OnAccept();
    NewUIScreenManager::i()->DeactivateScreen(this);
}

void UIDialog::Cancel()
{
    for (size_t i = 0; i < m_cancelCallbacks.size(); ++i)
        m_cancelCallbacks[i](Root());
    RunLuaString(m_cancelScript);
    OnCancel();
    NewUIScreenManager::i()->DeactivateScreen(this);
}

}  // namespace UI
