// What the simulation tells the in-game interface: the level's sensors view, the overlay's icons,
// the strike groups' and the commands' graphics, a ship taken from the local player's view, and
// a squadron's overlay and order feedback. Installed by the command interface (qv_commandui:
// installInterfaceHooks, Source/Engine/InterfaceHooks.h; the squadron overlay's members by the
// order feedback's start-up, OrderFeedbackManager). The rules of these tables are in README.md here.
#pragma once

#include <cstdint>
#include <memory>

class Command;
class LuaConfig;
class Ship;
class Squadron;
class UIGraphicTexture2D;
class vector4;
struct OrderFeedbackInfo;
struct OrderFeedbackValue;

namespace SimHooks {

// Every member but the squadron overlay's starts as its neutral form: nothing happens, and a
// question gets the answer of a game with no view, so a caller calls it without testing it.
struct Interface {
    // The level's sensors view: its thresholds, camera distances and planes.
    void (*setSensorsThreshold)(float first, float second, float third) = [](float, float, float) {};
    void (*setSensorsCameraDistances)(float minimum, float maximum) = [](float, float) {};
    void (*addSensorsPlane)(float first, float second, const vector4& colour) = [](float, float, const vector4&) {};
    // The overlay icon of that name, which the type's record keeps for the overlay (0).
    uint32_t (*tacticalIcon)(const char* name) = [](const char*) -> uint32_t { return 0; };
    // The interface's tuning values join the script layer.
    void (*registerTweaks)() = [] {};
    // The graphic a strike-group formation shows, from the `Icon` table that is the current
    // table of the configuration (none).
    std::shared_ptr<void> (*strikeGroupIcon)(LuaConfig& icon) = [](LuaConfig&) { return std::shared_ptr<void>(); };
    // A ship taken by another player (captured or salvaged) and put to sleep: it is no longer
    // drawn (out of the render list) and leaves the local player's selection.
    void (*shipTaken)(Ship* ship) = [](Ship*) {};
    // A ship handed to another player leaves every hot-key group and the selection of the local
    // interface; a ship built for the local player to bring a squadron back to strength joins every
    // hot-key group 1 to 19 that holds the squadron's lead ship.
    void (*shipLeavesGroups)(Ship* ship) = [](Ship*) {};
    void (*shipJoinsGroupsOf)(const Ship* lead, Ship* added) = [](const Ship*, Ship*) {};
    // The icons of the commands and of the tactics (CommandIcons, TacticsIcons): one made from
    // its entry of the icon file, the current table of the configuration (none: the command has
    // no icon), and its deletion.
    UIGraphicTexture2D* (*makeIcon)(LuaConfig& entry) = [](LuaConfig&) -> UIGraphicTexture2D* { return nullptr; };
    void (*deleteIcon)(UIGraphicTexture2D* icon) = [](UIGraphicTexture2D*) {};

    // A squadron's overlay, null until the order feedback's start-up installs it and after its
    // end (the squadron tests each before calling it): the screen rectangle a ship covers this
    // frame (false when off screen), the overlay drawn with the template of the squadron's
    // relation to the local player, and the view counter of the frame (none: no frame counts as
    // drawn).
    bool (*shipScreenRect)(const Ship* ship, float rect[4]) = nullptr;
    void (*displaySquadron)(Squadron* squadron, float value, uint32_t flags) = nullptr;
    uint32_t (*viewCounter)() = nullptr;
    // The legacy squadron's overlay, drawn with the template of its relation to the local player
    // (0 friendly, 1 allied, 2 enemy) and the value it shows (null: the order feedback's first).
    void (*displaySquadronTemplate)(Squadron* squadron, int32_t relation, const OrderFeedbackValue* value,
                                    uint32_t flags) = nullptr;
    // What the interface builds of a running command for the order feedback (its kind, squadron
    // and point); without it the feedback names nothing.
    void (*feedbackFromCommand)(const Command* command, OrderFeedbackInfo& out) = nullptr;
};

// The installed hooks; `interface() = Interface()` puts every member back to its first form.
Interface& interface();

}  // namespace SimHooks
