// The legacy interface's short sounds by name, as far as the controls reach them: a name asked for
// is told to an observer (for tools and tests that follow the interface) and nothing plays yet.
// A least form: the legacy sound, chatter and movies give the sounds their patches.
#pragma once

namespace UI {

// stand-in: qv_uitoolkit_prevel
class UISoundManager {
public:
    // The instance, made on first use.
    static UISoundManager* Instance();
    // With the screen manager: the volume back at full.
    static void Startup();
    static void Shutdown();

    // Tells the observer; false: nothing played.
    bool PlaySoundA(const char* name);
    static void (*ms_playObserver)(const char* name);
    void SetVolume(float volume) { m_volume = volume; }
    float GetVolume() const { return m_volume; }

private:
    float m_volume = 1.0f;
};

}  // namespace UI
