// The interface's short sounds by name: element and screen sounds and those menus play directly.
// Names (exact, case counts) map to sound patches listed in one Lua file; every sound plays at the
// one interface volume, set for the sounds started afterwards. Game thread only.
#pragma once

#include <map>
#include <string>

#include "Source/SoundManager/PatchID.h"

namespace UI {

class UISoundManager {
public:
    static void Startup();
    static void Shutdown();
    // The instance, started on first use.
    static UISoundManager* Instance();

    // Every global table of the file with a "filename" becomes the patch of its name. A file that
    // cannot be read is warned about and leaves the map as it was.
    bool LoadSoundMap(const char* file);
    // Plays the named sound; false when the name is unknown or nothing played.
    bool PlaySoundA(const char* name);
    // Told every name asked for, known or not (for tools and tests that follow the interface).
    static void (*ms_playObserver)(const char* name);
    void SetVolume(float volume) { m_volume = volume; }
    float GetVolume() const { return m_volume; }
    bool HasSound(const char* name) const { return m_sounds.count(name) != 0; }
    const std::string& FileName() const { return m_file; }

private:
    std::map<std::string, PatchID> m_sounds;
    std::string m_file;
    float m_volume = 1.0f;
    static UISoundManager* s_instance;
};

}  // namespace UI
