// The legacy element's help tips: while the mouse is over an element, its tip (or its disabled
// tip, under a disabled element or ancestor) shows in a text label named by the element, on its
// own screen or a named one; leaving gives the label back its own tip.
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace UI {

namespace {

constexpr unsigned int kTipBuffer = 255;

// The label showing an element's tips, or null when its screen or the label cannot be found.
NewTextLabel* FindTipLabel(const InterfaceElement& element)
{
    NewUIScreen* screen = element.GetScreen();
    if (!element.m_helpTipScreen.empty()) {
        NewUIScreenManager* manager = NewUIScreenManager::Existing();
        screen = manager != nullptr ? manager->FindScreen(element.m_helpTipScreen.c_str(), true) : nullptr;
    }
    if (screen == nullptr)
        return nullptr;
    return dynamic_cast<NewTextLabel*>(screen->FindNamedElement(element.m_helpTipTextLabel.c_str()));
}

// The text decorated with the key bound to the id, when there is an id and a key binder.
void ShowText(NewTextLabel& label, unsigned int hotKeyID, const std::wstring& text)
{
    if (hotKeyID != 0 && InterfaceElement::ms_keybinder != nullptr) {
        wchar_t buffer[kTipBuffer + 1] = {};
        InterfaceElement::ms_keybinder(hotKeyID, text.c_str(), buffer, kTipBuffer);
        buffer[kTipBuffer] = L'\0';
        label.SetText(buffer, true);
    } else {
        label.SetText(text.c_str(), true);
    }
}

}  // namespace

void InterfaceElement::ShowHelpTip()
{
    if (m_helpTip.empty())
        return;
    const std::wstring* text = &m_helpTip;
    if (!m_disabledHelpTip.empty())
        for (const InterfaceElement* e = this; e != nullptr; e = e->m_parent)
            if (!e->m_enabled) {
                text = &m_disabledHelpTip;
                break;
            }
    if (m_helpTipTextLabel.empty())
        return;
    if (NewTextLabel* label = FindTipLabel(*this))
        ShowText(*label, m_hotKeyID, *text);
}

void InterfaceElement::HideHelpTip()
{
    if (m_helpTip.empty() || m_helpTipTextLabel.empty())
        return;
    if (NewTextLabel* label = FindTipLabel(*this))
        ShowText(*label, label->m_hotKeyID, label->m_helpTip);
}

}  // namespace UI
