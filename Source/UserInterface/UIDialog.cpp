/*
 * Runs a dialog's cancel countdown: activation keeps the cancel button's plain caption, updates
 * take the elapsed time off the timer and show that caption with the seconds left, and
 * deactivation puts the plain caption back.
 */
#include "Source/UserInterface/UIDialog.h"

#include <cwchar>

#include "Source/UserInterface/Button.h"

namespace UI {

namespace {

TextButton* CountdownButton(NewUIScreen& screen) { return dynamic_cast<TextButton*>(screen.FindNamedElement("m_btnCancel")); }

}  // namespace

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
    // A timer of exactly 0 still counts as running, so the dialog cancels at the next update.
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
    // The cast drops the fraction: 9.7 seconds left shows as 9s.
    std::swprintf(text, 128, L"%ls  <i>(%ds)</i>", m_cancelButtonText.c_str(), static_cast<int>(m_cancelTimer));
    button->SetText(text, true);
}

}  // namespace UI
