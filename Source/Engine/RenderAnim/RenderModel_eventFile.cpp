// The render model's event file as this edition reads it: the effect animations, then the events,
// each event's markers checked against the model (an event whose markers all name nothing is
// reported and left out), and what the events name loaded ahead of use.
#include "Source/Engine/RenderAnim/RenderModel.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Util/StringUtil.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

bool RenderModel::loadEvents(const char* path)
{
    LuaConfig config("events");
    if (!openEventFile(config, path))
        return false;
    bool complete = true;
    if (config.GetType("events") == LuaConfig::LT_Table) {
        config.PushTable("events");
        AnimEventData working;
        LuaConfig::Iterator event;
        while (config.NextEntry(event)) {
            if (event.type != LuaConfig::LT_Table) {
                complete = false;
                break;
            }
            config.PushTable(event.name.c_str());
            // Each event names its own markers: one without a marker entry has none, rather than
            // those of whichever event the table happened to yield before it.
            working.markers.clear();
            LuaConfig::Iterator entry;
            bool skip = false;
            while (!skip && config.NextEntry(entry)) {
                if (entry.type != LuaConfig::LT_Table)
                    continue;
                config.PushTable(entry.name.c_str());
                std::string name, value;
                const bool pair = config.CountEntry() == 2 && config.GetType("1") == LuaConfig::LT_String &&
                                  config.GetType("2") == LuaConfig::LT_String && config.GetString("1", name) &&
                                  config.GetString("2", value);
                config.PopTable();
                if (!pair)
                    continue;
                if (strimatch(name.c_str(), "marker") && !value.empty()) {
                    std::vector<int32_t> found;
                    for (const std::string& marker : splitEventList(value, 1024)) {
                        const int32_t index = findMarker(marker.c_str());
                        if (index >= 0)
                            found.push_back(index);
                    }
                    if (found.empty()) {
                        // Data, not the program, is wrong: reported, and this event alone is lost.
                        dbWarningfAux(0, "ERROR: No valid markers for event!  Was: %s", value.c_str());
                        dbTracefAux("WARN: %s in %s\n", event.name.c_str(), path);
                        skip = true;
                        continue;
                    }
                    working.markers = found;
                }
                working.addParam(name.c_str(), value.c_str());
            }
            config.PopTable();
            if (!skip) {
                m_events.addEvent(working);
                if (const char* fx = working.findParam("fx")) {
                    // What the event file names is loaded ahead of use by the view.
                    for (const std::string& effect : splitEventList(fx, 32))
                        SimHooks::effects().precache(effect.c_str());
                }
                if (const char* sound = working.findParam("sound")) {
                    char patch[400];
                    std::snprintf(patch, sizeof patch, "%s/%s", "data:sound/sfx/etg", sound);
                    SimHooks::sound().precache(patch);
                }
            }
            working.clearParams();
        }
        config.PopTable();
    }
    config.PopTable();
    return complete;
}
