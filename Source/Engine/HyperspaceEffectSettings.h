// The hyperspace window's tuning: the window's size factor across the ship (x and y) and along
// it (z), and the clip size, read by Startup from "data:effect/hyperspaceeffecttweaks.lua" (a
// value the file lacks keeps its default). One instance between Startup and Shutdown (the game
// renderer's). Game thread only.
#pragma once

class HyperspaceEffectSettings {
public:
    static bool Startup();
    static bool Shutdown();
    // The instance, or null outside Startup and Shutdown.
    static HyperspaceEffectSettings* Instance() { return s_instance; }
    // The instance's values, the defaults when there is none.
    static const HyperspaceEffectSettings& Current();

    float effectSize = 1.5f;
    float effectLead = 1.7f;
    float clipSize = 1.25f;

private:
    static HyperspaceEffectSettings* s_instance;
};
