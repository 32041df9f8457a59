// The two detail options the player profile sets before a game (both true at first; applying the
// profile's game options makes greebles true and scaling false). Read when AutoLOD is created.
#pragma once

class AutoLODOption {
public:
    static void SetGreebleEnable(bool on) { s_greebleEnable = on; }
    static bool GetGreebleEnable() { return s_greebleEnable; }
    static void SetScalingEnable(bool on) { s_scalingEnable = on; }
    static bool GetScalingEnable() { return s_scalingEnable; }

private:
    static inline bool s_greebleEnable = true;
    static inline bool s_scalingEnable = true;
};

// The lighting-detail option's setter (AutoLOD_light.cpp): what the level (0 to 3) allows of
// lights cast by navigation lights and effects.
class LightOption {
public:
    static void SetLOD(int lod);
};
