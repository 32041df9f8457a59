// The cinematic manager of this edition, as far as the cinematic's script commands and the
// "luanis" library reach it: the loaded cinematics by name with serial handles, one played at a
// time on the simulation tick and the drawn frame, skipped, sought, and its cards recorded.
// Movie mode, the camera hand-over, the cards' drawing and the subtitle themes are not here.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector2.h"
#include "Source/Mathlib/vector3.h"

class NIS;

struct NISCard {
    std::string path;
    vector2 from;
    vector2 to;
    float alphaFrom = 0.0f;
    float alphaTo = 0.0f;
    float startTime = 0.0f;
    float fadeTime = 0.0f;
};

// stand-in: qv_cinematics_prevel
class NISManager {
public:
    // The manager; null outside startup .. shutdown.
    static NISManager* i();
    static bool startup();
    static bool shutdown();

    // Loads "data:<name>.nis" and ".script" under the name, replacing one loaded before unless
    // that one plays ("Cannot load NIS '%s', it is currently playing.\n"); null on failure.
    NIS* load(const char* name);
    // Files a cinematic built elsewhere under the name, as load does; its handle.
    uint32_t adopt(const char* name, std::unique_ptr<NIS> nis);
    // Starts the loaded cinematic at the origin; its handle, 0 when it is not loaded or another
    // one plays (traced). The settings flag is not read here.
    uint32_t play(const char* name, const vector3& position, const matrix3& orientation, bool keepSettings);
    // The simulation step of the playing cinematic; it stops on the tick its way out ends.
    void update(float dt);
    // The frame step of the playing cinematic (never stops it).
    void renderTimeUpdate(float dt);
    void stop();
    bool skip();
    void seek(float t);
    void seekForward(float dt);

    bool isPlaying(uint32_t handle) const { return handle != 0 && handle == m_playingHandle; }
    bool isAnyPlaying() const { return m_playing != nullptr; }
    uint32_t getPlayingHandle(const char* name) const;
    NIS* getPlaying() const { return m_playing; }
    NIS* getLoaded(const char* name) const;
    uint32_t handleOf(const NIS* nis) const;

    bool disableInterface(bool disable);
    bool isInterfaceDisabled() const { return m_disableInterface; }
    bool setSkippable(bool skippable);
    bool isSkippable() const { return m_skippable; }
    void setTestFile(const char* name) { m_testFile = name != nullptr ? name : ""; }
    const std::string& getTestFile() const { return m_testFile; }
    bool displayCard(const char* path, const vector2& from, const vector2& to, float alphaFrom, float alphaTo,
                     float startTime, float fadeTime);
    const std::vector<NISCard>& cards() const { return m_cards; }

private:
    struct Loaded {
        uint32_t handle = 0;
        std::unique_ptr<NIS> nis;
    };
    std::map<std::string, Loaded> m_loaded;
    uint32_t m_nextHandle = 1;
    NIS* m_playing = nullptr;
    uint32_t m_playingHandle = 0;
    bool m_disableInterface = false;
    bool m_skippable = true;
    std::string m_testFile;
    std::vector<NISCard> m_cards;
};
