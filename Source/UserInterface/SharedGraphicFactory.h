// Shared interface graphics made from a script table (an icon of a strike-group formation, say):
// one graphic per description, shared by everything that shows it. Stand-in of what the game data
// asks for; the UI toolkit issue makes the graphics.
#pragma once

#include <memory>

class LuaConfig;

namespace UI {

class SharedGraphic;

// stand-in: qv_uitoolkit
class SharedGraphicFactory {
public:
    // The graphic the current table of `config` describes (stand-in: recorded; none made).
    static std::shared_ptr<SharedGraphic> Create(LuaConfig& config);
};

}  // namespace UI
