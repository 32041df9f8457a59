// The render model's event file as this edition reads it: the effect animations, then every event
// as its parameter pairs (markers are named by the "marker" parameter and chosen when the event
// fires, so nothing is checked here), and what the events name loaded ahead of use. A file without
// an "events" table, or with an entry in it that is no table, reads as incomplete.
#include "Source/Engine/RenderAnim/RenderModel.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// The effects an event may choose from: at most this many of its list are loaded ahead.
constexpr size_t kPreloadedEffects = 8;

// The event's parameter pairs: each entry a table of two strings, name then value; other entries
// are no parameters.
void ReadParams(LuaConfig& config, AnimEventData& event)
{
    LuaConfig::Iterator entry;
    while (config.NextEntry(entry)) {
        if (entry.type != LuaConfig::LT_Table)
            continue;
        config.PushTable(entry.name.c_str());
        std::string name, value;
        const bool pair = config.GetType("1") == LuaConfig::LT_String && config.GetType("2") == LuaConfig::LT_String &&
                          config.GetString("1", name) && config.GetString("2", value);
        config.PopTable();
        if (pair)
            event.addParam(name.c_str(), value.c_str());
    }
}

void Preload(const AnimEventData& event)
{
    const char* fx = event.findParam("fx");
    if (fx != nullptr && fx[0] != '\0') {
        for (const std::string& effect : RenderModel::splitEventList(fx, kPreloadedEffects))
            SimHooks::effects().precache(effect.c_str());
    }
    const char* sound = event.findParam("sound");
    if (sound != nullptr && sound[0] != '\0') {
        char patch[400];
        std::snprintf(patch, sizeof patch, "%s/%s", "data:sound/sfx/etg", sound);
        SimHooks::sound().precache(patch);
    }
}

}  // namespace

bool RenderModel::loadEvents(const char* path)
{
    LuaConfig config("events");
    if (!openEventFile(config, path))
        return false;
    if (config.GetType("events") != LuaConfig::LT_Table) {
        config.PopTable();
        return false;
    }
    config.PushTable("events");
    bool complete = true;
    LuaConfig::Iterator entry;
    while (config.NextEntry(entry)) {
        if (entry.type != LuaConfig::LT_Table) {
            // The events before it stay.
            dbWarningfAux(0, "RenderModel: the events file %s has an entry that is no event (%s); the events after "
                          "it are not read", path, entry.name.c_str());
            complete = false;
            break;
        }
        AnimEventData event;
        config.PushTable(entry.name.c_str());
        ReadParams(config, event);
        config.PopTable();
        m_events.addEvent(event);
        Preload(event);
    }
    config.PopTable();
    config.PopTable();
    return complete;
}
