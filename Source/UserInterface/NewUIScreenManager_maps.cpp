// The screen manager's reloads, screen maps and saved states as both editions keep them: a screen
// reloaded from its file and section, every loaded screen at once, the maps of screens a section
// lists or a list holds, and the stack of active sets.
#include <string>

#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ScreenListOps.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

using namespace screenlist;

// ---- reloads ----

void NewUIScreenManager::ReloadScreen(const char* name)
{
    // Looked up quietly, because the warning below already reports a missing name.
    NewUIScreen* screen = FindScreen(name, false);
    if (screen == nullptr) {
        dbWarningfAux(0, "Screen with that name was not found in the m_loadedScreens list %s:", name != nullptr ? name : "");
        return;
    }
    ReloadScreen(screen);
}

// The reloaded screen is a new object, so pointers to the old one must not be used afterwards.
void NewUIScreenManager::ReloadScreen(NewUIScreen* screen)
{
    if (screen == nullptr)
        return;
    // A copy, because its strings are still needed once the flush has deleted the screen.
    const UIScreenInfo info = screen->GetUIScreenInfo();
    UnloadScreen(screen);
    // The old screen must be gone before its namesake loads, or a lookup by name could return the
    // old one.
    Flush();
    LoadScreen(info.fileName.c_str(), info.name.c_str(), info.type.c_str(), true);
    // Moves the new screen to the loaded list, where the activation by name looks for it.
    Flush();
    if (info.activated)
        ActivateScreen(info.name.c_str(), ST_Add);
    Flush();
}

void NewUIScreenManager::ReloadAllScreens()
{
    Flush();
    ScreenMap map;
    GetScreenMapFromList(m_loadedScreens, map);
    UnloadScreenMap(map);
    // UnloadScreenMap only queues. Without this flush the old screens would still be loaded beside
    // the new ones of the same names.
    Flush();
    LoadScreenMap(map);
    ActivateScreenMap(map);
}

// ---- screen maps ----

bool NewUIScreenManager::LoadScreenMapFromSection(LuaConfig& config, ScreenMap& map, const char* sectionName)
{
    // Cleared before the check, so a missing section leaves an empty map as well as returning
    // false.
    map.clear();
    if (config.GetType(sectionName) != LuaConfig::LT_Table)
        return false;
    config.PushTable(sectionName);
    std::string name;
    // Keys run from "1" up to the first missing one. An entry that is not a table is skipped, but
    // a gap ends the list: with keys 1, 2 and 4, only the first two are read.
    for (int index = 1;; ++index) {
        const std::string key = std::to_string(index);
        const int type = config.GetType(key.c_str());
        if (type == LuaConfig::LT_Nil)
            break;
        if (type != LuaConfig::LT_Table)
            continue;
        config.PushTable(key.c_str());
        UIScreenInfo info;
        info.activated = false;
        ReadBool(config, "activated", info.activated);
        info.type = "UIScreen";
        ReadString(config, "type", info.type, 255);
        ReadString(config, "name", name, 255);
        info.name = name;
        // The file name is the one field an entry cannot do without; lacking it, the entry is
        // dropped and its key logged.
        const bool hasFile = ReadString(config, "filename", info.fileName, 255);
        config.PopTable();
        if (hasFile)
            map.push_back(info);
        else
            dbWarningfAux(0, "%s", key.c_str());
    }
    config.PopTable();
    return true;
}

// Works in two passes: all screens are made with their post-load step held back, and OnPostLoad
// runs once every one of them is on the loaded list.
void NewUIScreenManager::LoadScreenMap(const ScreenMap& map)
{
    std::vector<NewUIScreen*> made;
    for (const UIScreenInfo& info : map)
        if (NewUIScreen* screen = LoadScreen(info.fileName.c_str(), info.name.c_str(), info.type.c_str(), false))
            made.push_back(screen);
    // These screens are loaded at once, so that the screens of one map find each other while
    // they finish loading.
    m_loadedScreens.insert(m_loadedScreens.begin(), m_toLoad.begin(), m_toLoad.end());
    // Screens queued earlier by other callers were moved too; emptying the queue keeps the next
    // flush from handling them again.
    m_toLoad.clear();
    // Checked each time, since one screen's OnPostLoad may have removed another of the map.
    for (NewUIScreen* screen : made)
        if (Contains(m_loadedScreens, screen))
            screen->OnPostLoad();
}

void NewUIScreenManager::UnloadScreenMap(const ScreenMap& map)
{
    for (const UIScreenInfo& info : map)
        UnloadScreen(FindScreen(info.name.c_str(), false));
}

void NewUIScreenManager::ActivateScreenMap(const ScreenMap& map)
{
    for (const UIScreenInfo& info : map)
        if (info.activated)
            ActivateScreen(info.name.c_str(), ST_Add);
}

// Appends to the map without clearing it. The flush comes before the walk because the list may be
// the manager's own, which a flush changes.
void NewUIScreenManager::GetScreenMapFromList(const std::vector<NewUIScreen*>& list, ScreenMap& map)
{
    Flush();
    for (NewUIScreen* screen : list)
        map.push_back(screen->GetUIScreenInfo());
}

void NewUIScreenManager::GetLoadedScreenMap(ScreenMap& map) { GetScreenMapFromList(m_loadedScreens, map); }

// ---- saved states ----

void NewUIScreenManager::PushState()
{
    Flush();
    ScreenMap map;
    // Saved from bottom to top, so activating the entries in order rebuilds the same stacking.
    for (NewUIScreen* screen : m_activeScreens)
        map.push_back(screen->GetUIScreenInfo());
    m_stateStack.push_back(std::move(map));
    const std::vector<NewUIScreen*> loaded = m_loadedScreens;
    for (NewUIScreen* screen : loaded)
        DeactivateScreen(screen);
}

// Screens are restored by name, so one unloaded since the push is only reported in the trace.
// Screens active now are not deactivated first.
bool NewUIScreenManager::PopState()
{
    Flush();
    if (m_stateStack.empty())
        return false;
    const ScreenMap map = std::move(m_stateStack.back());
    m_stateStack.pop_back();
    ActivateScreenMap(map);
    return true;
}

// Each round adds a saved set to what is already active, newest first, and the last call still
// flushes before it finds the stack empty.
void NewUIScreenManager::PopAll()
{
    while (PopState()) {
    }
}

}  // namespace UI
