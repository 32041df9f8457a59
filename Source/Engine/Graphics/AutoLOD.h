// The automatic level of detail: ships pick the mesh detail level to draw by their camera distance
// times a detail scale factor, which the end of each drawn in-game frame keeps within the limits
// of the tuning table "AutoLODInfo" ("MinScaleFactor", "MaxScaleFactor"). Other objects ask their
// type directly, without the factor. One instance per game (its game start-up entry "AutoLOD");
// the command-line option "noAutoLOD" leaves the factor unused. Drawing only, game thread.
#pragma once

#include <cstdint>

#include "Source/Engine/Graphics/AutoLODOption.h"

class Ent;

class AutoLOD {
public:
    // The game start-up entry: false when an instance exists already.
    static bool Startup();
    static bool Shutdown();
    // The instance, or null outside a game.
    static AutoLOD* Instance() { return s_instance; }

    // The level to draw the object with at that camera distance: 0 for an object with the local
    // flag 0x2000000 (its level locked); otherwise its type's choice for the distance times the
    // scale factor (1 when disabled or outside a game), from the current level. 0 without a type.
    static uint32_t GetLOD(const Ent& object, float distance, uint32_t current);
    // Once per drawn in-game frame: the real time since the last call (or since creation) adjusts
    // the factor. Nothing outside a game.
    static void EndFrame();

    // A frame longer than 4 seconds changes nothing; otherwise the factor is held within the
    // lowest and the highest scale factor.
    void Adjust(float seconds);

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    // Kept only: neither changes the levels chosen.
    void SetDesiredFPS(float rate) { m_desiredFPS = rate; }
    void SetAllowGreebles(bool allow) { m_allowGreebles = allow; }
    float GetDesiredFPS() const { return m_desiredFPS; }
    bool GetAllowGreebles() const { return m_allowGreebles; }

    float GetScaleFactor() const { return m_scaleFactor; }
    float GetMinScaleFactor() const { return m_minScaleFactor; }
    float GetMaxScaleFactor() const { return m_maxScaleFactor; }

    // The real-time clock the frame ends are measured by, in milliseconds (tests step it; null
    // restores the steady clock). Read at creation and at every frame end.
    typedef uint64_t (*ClockFn)();
    static void SetClock(ClockFn clock);

private:
    AutoLOD();
    static uint64_t Now();

    float m_scaleFactor = 1.0f;
    float m_minScaleFactor = 1.0f;
    float m_maxScaleFactor = 50.0f;
    bool m_enabled = true;
    bool m_allowGreebles = true;
    float m_desiredFPS = 0.0f;
    uint64_t m_lastFrameEnd = 0;

    static AutoLOD* s_instance;
    static ClockFn s_clock;
};
