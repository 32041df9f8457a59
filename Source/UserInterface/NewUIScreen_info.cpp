// What both editions read of a screen as a screen-map entry, and the region Lua callback that runs
// a bound key text in the application's global Lua state.
#include <string>

#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

UIScreenInfo NewUIScreen::GetUIScreenInfo() const { return UIScreenInfo{m_fileName, m_active, m_type, m_name}; }

void NewUIScreenRegionLuaCB(region*, const std::string& text) { RunLuaString(text); }

}  // namespace UI
