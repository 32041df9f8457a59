// The legacy interface script library's own natives: button and label texts (with the key bound
// to a hot-key id), an element's visibility on a named or the current screen, the focus given by
// element then screen name, dialogs answered by screen id, an element's size and position.
// Results are true or false; what is not found is traced and changes nothing.
#include <string>

#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/LuaUserInterface.h"
#include "Source/UserInterface/LuaUserInterfaceNatives.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/UIDialog.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace UI {
namespace LuaUINatives {

namespace {

constexpr unsigned int kTextRoom = 255;

// A text id ("$<id>") or plain text, localised, at most 255 characters.
std::wstring Localised(const char* text)
{
    wchar_t buffer[kTextRoom + 1] = {};
    const char* source = text != nullptr ? text : "";
    if (!Localizer::ConvertLocIDToLocalized(source, buffer, kTextRoom + 1))
        return Widen(source, kTextRoom);
    buffer[kTextRoom] = L'\0';
    return buffer;
}

// The text with the key bound to the hot-key id written into it, at most 255 characters.
std::wstring WithKey(const std::wstring& text, unsigned int hotkey)
{
    if (InterfaceElement::ms_keybinder == nullptr)
        return text;
    wchar_t out[kTextRoom + 1] = {};
    InterfaceElement::ms_keybinder(hotkey, text.c_str(), out, kTextRoom);
    out[kTextRoom] = L'\0';
    return out;
}

// The named element of the named screen; a nil name finds nothing, traced with the function's name.
InterfaceElement* Named(const char* function, const char* screen, const char* element)
{
    if (screen == nullptr || element == nullptr) {
        dbTracefAux("%s: a nil screen or element name finds nothing", function);
        return nullptr;
    }
    return GetScreenElement(screen, element);
}

bool AnswerDialog(unsigned int id, bool accept)
{
    auto* dialog = dynamic_cast<UIDialog*>(NewUIScreenManager::i()->FindScreen(static_cast<unsigned long long>(id), true));
    if (dialog == nullptr) {
        dbTracefAux("Dialog with id %d not found", static_cast<int>(id));
        return false;
    }
    accept ? dialog->Accept() : dialog->Cancel();
    return true;
}

}  // namespace

bool UI_SetButtonTextHotkey(const char* screen, const char* element, const char* text, unsigned int command)
{
    auto* button = dynamic_cast<TextButton*>(Named("UI_SetButtonTextHotkey", screen, element));
    if (button == nullptr)
        return false;
    // Without a hot key the text stays as it was.
    if (command != 0)
        button->SetText(WithKey(Localised(text), command).c_str(), true);
    return true;
}

bool UI_SetLabelTextHotkey(const char* screen, const char* element, const char* text, unsigned int command)
{
    auto* label = dynamic_cast<NewTextLabel*>(Named("UI_SetLabelTextHotkey", screen, element));
    if (label == nullptr)
        return false;
    if (command != 0)
        label->SetText(WithKey(Localised(text), command).c_str(), true);
    return true;
}

bool UI_SetTextLabelText(const char* screen, const char* element, const char* text)
{
    auto* label = dynamic_cast<NewTextLabel*>(Named("UI_SetTextLabelText", screen, element));
    if (label == nullptr)
        return false;
    label->SetText(Localised(text).c_str(), true);
    return true;
}

bool UI_SetElementVisible(const char* screen, const char* element, bool visible)
{
    // No screen name: the screen whose update, draw or event runs the script; with none,
    // nothing is found.
    std::string name = screen != nullptr ? screen : "";
    if (name.empty()) {
        NewUIScreen* current = NewUIScreenManager::i()->GetCurrentScreen();
        if (current == nullptr)
            return false;
        name = current->GetName();
    }
    InterfaceElement* e = Named("UI_SetElementVisible", name.c_str(), element);
    if (e == nullptr)
        return false;
    e->SetVisible(visible);
    return true;
}

void UI_GiveFocus(const char* element, const char* screen)
{
    NewUIScreen* s = screen != nullptr ? NewUIScreenManager::i()->FindScreen(screen, false) : nullptr;
    if (s == nullptr) {
        dbTracefAux("screen with name %s does not exist", screen != nullptr ? screen : "");
        return;
    }
    InterfaceElement* e = element != nullptr ? s->FindNamedElement(element) : nullptr;
    if (e == nullptr) {
        dbTracefAux("element with name %s does not exist", element != nullptr ? element : "");
        return;
    }
    NewUIScreenManager::SetFocus(e);
}

bool UI_DialogAcceptID(unsigned int id) { return AnswerDialog(id, true); }

bool UI_DialogCancelID(unsigned int id) { return AnswerDialog(id, false); }

bool UI_SetElementSize(const char* screen, const char* element, float width, float height)
{
    InterfaceElement* e = Named("UI_SetElementSize", screen, element);
    if (e == nullptr)
        return false;
    e->Resize(static_cast<int>(width), static_cast<int>(height));
    return true;
}

bool UI_SetElementPosition(const char* screen, const char* element, float x, float y)
{
    InterfaceElement* e = Named("UI_SetElementPosition", screen, element);
    if (e == nullptr)
        return false;
    e->Move(static_cast<int>(x), static_cast<int>(y));
    return true;
}

}  // namespace LuaUINatives
}  // namespace UI
