// The interface script library "luauserinterface", registered in every Lua state that loads it by
// name: screens (shown, hidden, toggled, reloaded, chained, enabled), elements of any type found
// by screen and element name (visibility, enabling, scale, size and position in the 800 x 600
// layout space or in pixels, custom data, focus, context menus), layout anchors, dialogs, the
// interface as a whole; the widgets of a class (button and label texts, flashing, progress, list,
// drop-down and menu entries, timers); queries of static data, races, the game's rules and the
// events screen; the numbers "ePopup" (0) and "eTransition" (1) of the screen transitions. Texts
// pass as UTF-8 strings; a missing result string is nil.
// Lookups that find nothing trace and return their failure result; wrong argument counts or types
// raise the binding layer's Lua error. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

namespace UI {

class InterfaceElement;
class NewUIScreen;
class NewUIScreenManager;

class LuaUserInterface : public LuaLibrary {
public:
    static LuaUserInterface& instance();
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
    // The interface library files "UI_LoadUILibrary" loaded, in order, failures included: each name
    // is loaded once for the whole run.
    std::vector<std::string>& LoadedLibraries() { return m_loadedLibraries; }

private:
    LuaUserInterface();
    ~LuaUserInterface() override;

    std::vector<std::string> m_loadedLibraries;
};

// The named element of the named screen; traces "Child element with name %s does not exist in
// screen %s" when the screen is loaded but holds no such element.
InterfaceElement* GetScreenElement(const char* screen, const char* element);

// A format from data filled with texts: each string conversion ("%s", "%S", "%ls") takes the next
// text (none left: nothing), "%%" is a percent sign, anything else stays as written, so a format
// naming other values never reads arguments that were not passed and a text from another player
// is only ever text. At most `room` characters.
std::wstring FormatTexts(const std::wstring& format, const std::vector<std::wstring>& texts, size_t room);

namespace LuaUINatives {
// The natives' ways to the manager, a loaded screen by name (with the manager's warning) and a
// screen's id.
NewUIScreenManager* Manager();
NewUIScreen* Screen(const char* name);
uint32_t ScreenId(const NewUIScreen* screen);
}  // namespace LuaUINatives

}  // namespace UI
