// The cinematic manager: owns every cinematic loaded in a game, plays at most one at a time and,
// while one plays, keeps the game in movie mode (the camera taken from the player, the interface
// off, the fog-of-war display, automatic detail, speech, the volumes, the countdown subtitles and
// the navigation lights' speed saved and given back at the end; ordinary objects paused). The
// simulation tick steps the playing cinematic; the main screen's frame interpolates it, drives the
// game camera from it and stops it when its closing period has passed.
//
// A cinematic's handle is a serial number handed out when it is loaded (0 is invalid), the same
// for Lua and for the screens; it never repeats within a process, so a stale handle names nothing.
// Game thread only. The manager lives for one game (the start-up entry "NIS") and is not saved.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector2.h"
#include "Source/Mathlib/vector3.h"

class CameraCommand;
class NIS;
class QV2_Point;
class Texture;

// A picture card a cinematic shows: its texture (released with the card), the texture's path, its
// place and size, and four values (the first three 1 and the fourth 0 when made).
struct NISCard {
    NISCard() = default;
    ~NISCard();
    NISCard(const NISCard&) = delete;
    NISCard& operator=(const NISCard&) = delete;

    Texture* texture = nullptr;
    std::string name;
    vector2 position;
    vector2 size;
    float values[4] = {1.0f, 1.0f, 1.0f, 0.0f};
};

class NISManager {
public:
    // The manager, or null outside a game.
    static NISManager* i();
    // The "NIS" entry of the game start-up list: makes the manager (a second start-up while one
    // exists changes nothing and is false) and installs the hooks through which the interface, the
    // main screen, the movie screens and the depth of field reach it; shutdown removes them and
    // destroys the manager with every loaded cinematic.
    static bool startup();
    static bool shutdown();

    // How movie mode switches the whole in-game interface off and back on (the front end's screens;
    // installed by the game session with its hooks). Null: nothing.
    struct InterfaceHooks {
        void (*disable)() = nullptr;
        void (*enable)() = nullptr;
    };
    static InterfaceHooks s_interface;

    NISManager();
    ~NISManager();
    NISManager(const NISManager&) = delete;
    NISManager& operator=(const NISManager&) = delete;

    // Loads "data:<name>.nis" and its script and files it under the name, replacing (destroying)
    // one loaded before under that name; null when it cannot load or when that name is playing.
    NIS* load(const char* name);
    // Files a cinematic built in memory under the name (as load does with a file's), giving it a
    // new handle; null when that name is playing.
    NIS* adopt(const char* name, std::unique_ptr<NIS> nis);
#include "Source/Engine/NIS/NISManager_play.inl"
    // Ends the playing cinematic and leaves movie mode; false when none plays.
    bool stop();
    // Skips the playing cinematic to its end (refused once its closing period began).
    bool skip();
    void seek(float t);
    void seekForward(float dt);
    // The new paused state; false when none plays.
    bool pauseToggle();

    bool isActive() const { return m_active; }
    // Whether the handle is the playing cinematic's (0 while none plays).
    bool isPlaying(uint32_t handle) const { return handle == playingHandle(); }
    bool isAnyPlaying() const { return m_playing != nullptr; }
    uint32_t getPlayingHandle(const char* name) const;
    uint32_t getAnyPlayingHandle() const;
    uint32_t getLoadedHandle(const char* name) const;
    // The loaded cinematic of that handle, or null.
    NIS* findByHandle(uint32_t handle) const;
    NIS* getPlaying() const { return m_playing; }
    NIS* getLoaded(const char* name) const;

    bool disableInterface(bool disable);
    bool getRestoreInterface() const { return m_restoreInterface; }
    bool setSkippable(bool skippable);
    bool isSkippable() const { return m_skippable; }
    void freeCamera(bool free);
    bool isCameraFree() const { return m_cameraFree; }
    void setTestFile(const char* name) { m_testFile = name != nullptr ? name : ""; }
    const std::string& getTestFile() const { return m_testFile; }

    NISCard* findCard(const char* name) const;
    bool displayCard(const char* path, const vector2& position, const vector2& size, float a, float b, float time,
                     float c);
    size_t cardCount() const { return m_cards.size(); }

    // The simulation tick's step (after missiles, before fog of war).
    void update(float dt);
    // The frame's step: the cinematic interpolated, the game camera driven from it (unless freed),
    // and the cinematic stopped once it reports its end.
    void renderTimeUpdate(float dt);
    void render2D(float time);
    // Depth of field for the background's filter: 1 - the camera's amount, its focus distance.
    bool getCameraDOF(float& amount, float& distance) const;
    void visualize3D();
    void visualize2D();

    void exitMovieMode(bool widescreenAtEnd, bool stayFaded);

    // This frame's view from the cinematic camera (valid after a camera update).
    const matrix4& getViewMatrix() const { return m_viewMatrix; }
    float getViewFov() const { return m_viewFov; }
    float getSavedFov() const { return m_savedFov; }

private:
    // Installs (or removes) the hooks that only this edition's screens and filters have.
    static void installEditionHooks(bool install);
    uint32_t playingHandle() const;
    void start(NIS* nis, const vector3& position, const matrix3& orientation);
    void updateCamera();
    void giveOrbitBack(bool focusOnFleet);
    // What leaving movie mode gives back its own way in each edition: the automatic detail, the
    // camera's idle hold, the universe's cinematic pause.
    void restoreDetail();
    void releaseCameraHold(CameraCommand& camera);
    void setCinematicPause(bool on);

    bool m_active = false;
    bool m_savedFogOfWar = true;
    bool m_savedAutoLOD = true;
    bool m_cameraFree = false;
    bool m_savedShipCollision = true;
    bool m_savedSpeech = true;
    float m_savedSubtitleAlpha = 1.0f;
    // Orbit angle, declination, roll (degrees) and distance.
    float m_savedOrbit[4] = {0.0f, 0.0f, 0.0f, 10000.0f};
    float m_savedFov = 45.0f;
    vector3 m_savedFocusPoint;
    float m_savedVolumes[3] = {1.0f, 1.0f, 1.0f};
    float m_focalOrbit[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    Selection m_savedFocusSelection;
    float m_viewFov = 0.0f;
    matrix4 m_viewMatrix = matrix4::ident;
    bool m_restoreInterface = true;
    bool m_skippable = true;
    float m_savedNavLightSpeed = 1.0f;
    std::string m_testFile;
    std::vector<std::unique_ptr<NISCard>> m_cards;
    std::map<std::string, std::unique_ptr<NIS>> m_cinematics;
    NIS* m_playing = nullptr;
};
