// The screen manager's lists as both editions keep them: screens made through the factory, queued
// for loading and unloading, the owned ones deleted, activation by name, every screen at once, the
// active set and the lookups by name and by root id, and forgetting a screen its destructor reports.
#include "Source/UserInterface/NewUIScreenManager.h"

#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/ScreenListOps.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

using namespace screenlist;

// Through the installed factory, else the plain screens.
NewUIScreen* CreateScreenOfType(const char* fileName, const char* sectionName, const char* typeName, bool callPostLoad)
{
    // A factory's result is final: its null is returned as it is, with no fallback to the plain
    // screen.
    if (g_screenHooks.factory != nullptr)
        return g_screenHooks.factory(fileName, sectionName, typeName, callPostLoad);
    return CreatePlainScreen(fileName, sectionName, typeName, callPostLoad);
}

// LoadScreen fills the owned list. AddScreen does not, so a screen added that way is never deleted
// by DeleteScreen.
bool NewUIScreenManager::Owns(NewUIScreen* screen) const { return Contains(m_ownedScreens, screen); }

// Deletes a screen only if the manager owns it. Any other is switched off and forgotten, and the
// object stays with whoever made it.
void NewUIScreenManager::DeleteScreen(NewUIScreen* screen)
{
    if (Owns(screen)) {
        Erase(m_ownedScreens, screen);
        delete screen;  // its destructor calls RemoveScreen
    } else {
        if (screen->IsActive())
            screen->SetActive(false);
        RemoveScreen(screen);
    }
}

// The new screen is only queued: FindScreen does not see it until a flush or LoadScreenMap moves
// it to the loaded list. On failure nothing is queued and null is returned.
NewUIScreen* NewUIScreenManager::LoadScreen(const char* fileName, const char* sectionName, const char* typeName,
                                            bool callPostLoad)
{
    NewUIScreen* screen = CreateScreenOfType(fileName, sectionName, typeName, callPostLoad);
    if (screen == nullptr) {
        // Null strings become empty ones, since %s must not be given a null pointer.
        dbTracefAux("Error, LoadScreen failed to screen of type %s when loading section %s from file %s",
                    typeName != nullptr ? typeName : "", sectionName != nullptr ? sectionName : "",
                    fileName != nullptr ? fileName : "");
        return nullptr;
    }
    // GetUIScreenInfo hands this type back, and a reload makes the new screen from it.
    screen->SetType(typeName);
    LoadScreen(screen);
    return screen;
}


// Ownership starts here, at queueing, not at the flush. Queueing a screen again moves its single
// entry to the end.
void NewUIScreenManager::LoadScreen(NewUIScreen* screen)
{
    if (screen == nullptr)
        return;
    Erase(m_toLoad, screen);
    m_toLoad.push_back(screen);
    if (!Contains(m_ownedScreens, screen))
        m_ownedScreens.push_back(screen);
}

// Null is accepted, as when a name is not found: it becomes an entry that the flush skips.
void NewUIScreenManager::UnloadScreen(NewUIScreen* screen)
{
    Erase(m_toUnload, screen);
    m_toUnload.push_back(screen);
    // A screen loaded and unloaded before one flush must not reach the loaded list once deleted.
    if (screen != nullptr)
        Erase(m_toLoad, screen);
}

void NewUIScreenManager::UnloadScreen(const char* name) { UnloadScreen(FindScreen(name, false)); }

void NewUIScreenManager::UnloadAllScreens()
{
    const std::vector<NewUIScreen*> loaded = m_loadedScreens;
    for (NewUIScreen* screen : loaded)
        UnloadScreen(screen);
}

void NewUIScreenManager::ActivateScreen(const char* name, ScreenTransitionType transition)
{
    if (NewUIScreen* screen = FindScreen(name, true))
        ActivateScreen(screen, transition);
    else
        dbTracefAux("Screen with that name was not found in the m_loadedScreens list %s:", name != nullptr ? name : "");
}

void NewUIScreenManager::DeactivateScreen(const char* name)
{
    if (NewUIScreen* screen = FindScreen(name, true))
        DeactivateScreen(screen);
    else
        dbTracefAux("Screen with that name was not found in the m_loadedScreens list %s:", name != nullptr ? name : "");
}

void NewUIScreenManager::ActivateAllScreens()
{
    // Walks a copy, so the loop stays valid even if activating a screen changes the loaded list.
    const std::vector<NewUIScreen*> loaded = m_loadedScreens;
    for (NewUIScreen* screen : loaded)
        ActivateScreen(screen, ST_Add);
}

void NewUIScreenManager::DeactivateAllScreens()
{
    const std::vector<NewUIScreen*> loaded = m_loadedScreens;
    for (NewUIScreen* screen : loaded)
        DeactivateScreen(screen);
}

void NewUIScreenManager::SetAllScreensEnabled(bool enabled)
{
    // Applies pending requests first, so screens queued for loading are covered too, and
    // activations already queued happen before a disable can block them.
    Flush();
    for (NewUIScreen* screen : m_loadedScreens)
        screen->Root()->SetEnabled(enabled);
}

// Reads the active set without flushing, so an activation still in the queue does not count yet.
bool NewUIScreenManager::IsActive(const char* name) const
{
    if (name == nullptr)
        return false;
    for (NewUIScreen* screen : m_activeScreens)
        if (screen->GetName() == name)
            return true;
    return false;
}

NewUIScreen* NewUIScreenManager::GetTopLevelScreen()
{
    // Inside an update or a flush the list is read as it stands, so asking for the top screen does
    // not change the screens midway.
    if (!m_isUpdating && !m_isFlushing)
        Flush();
    return m_activeScreens.empty() ? nullptr : m_activeScreens.back();
}

// Returns the live list, not a copy. A later flush can change it, so a loop over it must not cause
// one.
const std::vector<NewUIScreen*>& NewUIScreenManager::GetActiveScreenList()
{
    Flush();
    return m_activeScreens;
}

// Searches loaded screens only, not queued ones; with duplicate names the earliest in the list
// wins.
NewUIScreen* NewUIScreenManager::FindScreen(const char* name, bool warn)
{
    if (name == nullptr)
        return nullptr;
    for (NewUIScreen* screen : m_loadedScreens)
        if (screen->GetName() == name)
            return screen;
    if (warn && !(g_screenHooks.quietScreenWarnings != nullptr && g_screenHooks.quietScreenWarnings()))
        dbTracefAux("Warning, screen with name %s does not exist", name);
    return nullptr;
}

// Serials are compared as 32 bits, and an id with higher bits set matches nothing: 0x100000005
// does not find serial 5.
NewUIScreen* NewUIScreenManager::FindScreen(unsigned long long id, bool warn)
{
    for (NewUIScreen* screen : m_loadedScreens)
        if ((id >> 32) == 0 && static_cast<uint32_t>(screen->Root()->GetSerial()) == static_cast<uint32_t>(id))
            return screen;
    if (warn)
        dbTracefAux("Warning, screen with id %d does not exist", static_cast<int>(id));
    return nullptr;
}

// Puts the screen on the loaded list at once, without the queue and without taking ownership.
void NewUIScreenManager::AddScreen(NewUIScreen* screen)
{
    if (screen != nullptr && !Contains(m_loadedScreens, screen))
        m_loadedScreens.push_back(screen);
}

// Only compares the pointer and never reads through it, so a screen's destructor can call this.
void NewUIScreenManager::RemoveScreen(NewUIScreen* screen)
{
    Erase(m_loadedScreens, screen);
    Erase(m_activeScreens, screen);
    Erase(m_toActivate, screen);
    Erase(m_toDeactivate, screen);
    Erase(m_toLoad, screen);
    Erase(m_ownedScreens, screen);
    // A queued unload of a screen already gone stays as a null entry the flush skips.
    std::replace(m_toUnload.begin(), m_toUnload.end(), screen, static_cast<NewUIScreen*>(nullptr));
    if (m_currentScreen == screen)
        m_currentScreen = nullptr;
}

}  // namespace UI
