// The mission scripts' game-event library "luagameevents": a script asks to be told of game events
// of a type ("GameEvent_Listen(type, function)"); the listener turns each such event into a call
// of the script's function with two group names. For the salvage-and-capture steps (types 15 to
// 23) and docking and launching (27, 28) the shared groups "Listen_EntGroup_Param0" and
// "Listen_EntGroup_Param1" are emptied and given the event's two subjects' squadrons first, and
// their names are passed; other types pass two empty texts and leave the groups alone.
//
// One listener for the process, made on first use and never destroyed; every library call
// registers it again with the current game's event bus when that bus does not have it. Its map
// of listened types is neither saved nor cleared between games. Game thread only.
#pragma once

#include <map>
#include <string>

#include "Source/Engine/GameEventSys.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

class LuaGameEventListener : public GameEventSys::Listener {
public:
    struct LuaListener {
        std::string function;
    };

    // The listener, registered with the current event bus.
    static LuaGameEventListener& i();

    void OnEvent(const GameEventSys::Event& event) override;
    // Replaces an earlier function for the type.
    void listen(int type, const char* function);
    // False (and a trace) when nothing listens to the type.
    bool unlisten(int type);
    // The function listening to the type, or null.
    const char* isListening(int type) const;

private:
    std::map<int, LuaListener> m_listeners;
};

class LuaGameEventsLib : public LuaLibrary {
public:
    static LuaGameEventsLib& instance();
    // Adds the library under "luagameevents" unless a library of that name is there already.
    static void EnsureRegistered();

    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};
