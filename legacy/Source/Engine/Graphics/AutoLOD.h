// The automatic level of detail of the ship pass: a scale on the distances at which meshes change
// detail, meant to keep the frame time near a target, and the alphas with which a ship's full mesh
// and its low-detail greebles are drawn. Its tuning is the table "AutoLODInfo"; nothing moves the
// scale yet, so it stays 1. Drawing only, game thread.
#pragma once

#include <cfloat>
#include <cstdint>

#include "Source/Engine/Graphics/AutoLODOption.h"
#include "Source/Render/Objects/AutoLODState.h"

class Ent;
class Ship;

class AutoLOD {
public:
    // Reads the tuning (its defaults when there is none) and the two detail options.
    AutoLOD();

    // The state's debug text (at most 1024 characters), then "  scale(%.5f), rendertime(%.5f), %s"
    // with the scale, the measured render time and that text; at most size bytes.
    void GetDebugString(char* buffer, unsigned long size) const;
    // Game start-up module "AutoLOD": each game gets an instance built at its start, so the tuning
    // and options of that game hold and a script's or cinematic's switches end with the game.
    // False when one runs already.
    static bool Startup();
    static bool Shutdown();
    // The game's instance, or none outside a game.
    static AutoLOD* Instance();
    // The ship pass's instance: the game's; outside a game (tools, a pass drawn without the
    // start-up list) one built when first asked for.
    static AutoLOD& Pass();
    // The level to draw the object with at that camera distance: 0 for an object without a type;
    // otherwise its type's choice for the distance times the pass's scale (1 while the pass's
    // level of detail is not enabled), from the current level.
    static uint32_t GetLOD(const Ent& object, float distance, uint32_t current);
    // meshAlpha: the ship's mesh alpha, a fifth of it while the ship is cloaked; greebleAlpha: the
    // type's greeble alpha at the distance times the scale (0 with greebles off), never above the
    // mesh alpha.
    void GetRenderAlphas(const Ship& ship, float distance, float& meshAlpha, float& greebleAlpha) const;

    float scale = 1.0f;
    float scaleDelta = 0.08f;
    float minScaleFactor = 1.0f;
    float maxScaleFactor = 50.0f;
    float increaseDelta = 0.01f;
    float decreaseDelta = 0.005f;
    float renderTimeDelta = 0.33f;
    float renderTime = 0.0f;
    // 1 / "DesiredFPS" while scaling is on and the rate is positive, else the largest float.
    float targetFrameTime = FLT_MAX;
    bool allowGreebles = true;
    bool enabled = true;
    int sampleWindow = 4;
    int timerResolution = 2;
    AutoLODState state;
};
