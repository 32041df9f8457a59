/*
 * Keeps a map from sound names to patches, filled from a Lua file when the single instance is
 * created, and plays them through SoundManager. Instance creates the object on demand, also after
 * Shutdown, so a late call brings it back.
 */
#include "Source/UserInterface/UISoundManager.h"

#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

UISoundManager* UISoundManager::s_instance = nullptr;

void UISoundManager::Startup()
{
    if (s_instance != nullptr)
        return;
    s_instance = new UISoundManager;
    // The result is not used: if the file can't be read, the instance stays with an empty map and
    // PlaySoundA returns false.
    s_instance->LoadSoundMap("data:ui\\newui\\uisound.lua");
}

void UISoundManager::Shutdown()
{
    delete s_instance;
    s_instance = nullptr;
}

UISoundManager* UISoundManager::Instance()
{
    if (s_instance == nullptr)
        Startup();
    return s_instance;
}

bool UISoundManager::LoadSoundMap(const char* file)
{
    LuaConfig config("uisound");
    if (!config.LoadFile(file)) {
        dbWarningfAux(0, "Failed to load sound map %s", file);
        return false;
    }
    config.PushGlobalTable();
    LuaConfig::Iterator it;
    while (config.NextEntry(it)) {
        if (it.type != LuaConfig::LT_Table)
            continue;
        const std::string name = it.name;
        config.PushTable(name.c_str());
        std::string filename;
        if (ReadString(config, "filename", filename, 254)) {
            PatchID patch;
            patch.Load(filename.c_str());
            // A name already present gets the new patch, while names the file lacks stay, so
            // loading a second file adds to the map.
            m_sounds[name] = patch;
        }
        config.PopTable();
    }
    // Balances PushGlobalTable; the pop inside the loop closes each sound's own table.
    config.PopTable();
    m_file = file;
    return true;
}

void (*UISoundManager::ms_playObserver)(const char* name) = nullptr;

bool UISoundManager::PlaySoundA(const char* name)
{
    if (ms_playObserver != nullptr)
        ms_playObserver(name != nullptr ? name : "");
    // Null is looked up as the empty name, since a std::string can't be built from null.
    auto it = m_sounds.find(name != nullptr ? name : "");
    if (it == m_sounds.end()) {
        dbTracefAux("no patch with name %s has been loaded, check that the patch is in uisound.lua",
                    name != nullptr ? name : "");
        return false;
    }
    SoundManager* sound = SoundManager::i();
    if (sound == nullptr)
        return false;
    const long channel = sound->PlayPatch(it->second, -1, static_cast<void (*)(long)>(nullptr), -1L, 0.0f);
    if (channel == -1)
        return false;
    // The volume is set on the channel, so it can only follow a successful start.
    return sound->SetSoundVolume(channel, m_volume);
}

}  // namespace UI
