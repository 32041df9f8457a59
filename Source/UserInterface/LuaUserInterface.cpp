#include "Source/UserInterface/LuaUserInterface.h"

#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

InterfaceElement* Element(const char* screen, const char* element)
{
    NewUIScreen* s = NewUIScreenManager::i()->FindScreen(screen, true);
    return s != nullptr ? s->FindNamedElement(element) : nullptr;
}

bool UI_ActivateScreen(const char* name)
{
    NewUIScreen* screen = NewUIScreenManager::i()->FindScreen(name, true);
    NewUIScreenManager::i()->ActivateScreen(screen, ST_Add);
    return screen != nullptr;
}

bool UI_DeactivateScreen(const char* name)
{
    NewUIScreen* screen = NewUIScreenManager::i()->FindScreen(name, true);
    NewUIScreenManager::i()->DeactivateScreen(screen);
    return screen != nullptr;
}

void UI_SetElementVisible(const char* screen, const char* element, bool visible)
{
    if (InterfaceElement* e = Element(screen, element))
        e->SetVisible(visible);
}

void UI_SetElementEnabled(const char* screen, const char* element, bool enabled)
{
    if (InterfaceElement* e = Element(screen, element))
        e->SetEnabled(enabled);
}

void UI_SetText(const char* screen, const char* element, const char* text)
{
    if (auto* label = dynamic_cast<NewTextLabel*>(Element(screen, element)))
        label->SetTextc(text, true);
}

}  // namespace

LuaUserInterface::LuaUserInterface() { LuaLibMan::AddLibrary("luauserinterface", this); }

LuaUserInterface::~LuaUserInterface() { LuaLibMan::RemLibrary("luauserinterface", this); }

LuaUserInterface& LuaUserInterface::instance()
{
    static LuaUserInterface library;
    return library;
}

bool LuaUserInterface::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(UI_ActivateScreen, "UI_ActivateScreen(screen)");
    QV_BIND(UI_DeactivateScreen, "UI_DeactivateScreen(screen)");
    QV_BIND(UI_SetElementVisible, "UI_SetElementVisible(screen, element, visible)");
    QV_BIND(UI_SetElementEnabled, "UI_SetElementEnabled(screen, element, enabled)");
    QV_BIND(UI_SetText, "UI_SetText(screen, element, text)");
#undef QV_BIND
    return true;
}

void LuaUserInterface::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }

}  // namespace UI
