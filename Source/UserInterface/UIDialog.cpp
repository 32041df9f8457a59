#include "Source/UserInterface/UIDialog.h"

#include <cwchar>

#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

TextButton* CountdownButton(NewUIScreen& screen) { return dynamic_cast<TextButton*>(screen.FindNamedElement("m_btnCancel")); }

}  // namespace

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

void UIDialog::OnActivate(bool active)
{
    TextButton* button = CountdownButton(*this);
    if (active)
        m_cancelButtonText = button != nullptr ? button->Text().GetText() : std::wstring();
    else if (button != nullptr && m_cancelButtonText.size() >= 2)
        button->SetText(m_cancelButtonText.c_str(), true);
}

void UIDialog::Update(unsigned int ms)
{
    NewUIScreen::Update(ms);
    if (m_cancelTimer < 0.0f)
        return;
    m_cancelTimer -= static_cast<float>(ms) * 0.001f;
    if (m_cancelTimer <= 0.0f) {
        // Once: a dialog still updated while hidden must not cancel again each frame.
        m_cancelTimer = -1.0f;
        Cancel();
    }
    else
        UpdateTimerText();
}

void UIDialog::UpdateTimerText()
{
    TextButton* button = CountdownButton(*this);
    if (button == nullptr || m_cancelButtonText.size() < 2)
        return;
    wchar_t text[128] = {};
    std::swprintf(text, 128, L"%ls  <i>(%ds)</i>", m_cancelButtonText.c_str(), static_cast<int>(m_cancelTimer));
    button->SetText(text, true);
}

}  // namespace UI
