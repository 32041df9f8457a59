// The effects manager. Stand-in of the pre-caching that data definitions ask for; the effects
// issue completes it (and gives the effects their own target).
#pragma once

// stand-in: qv_effects
class FXManager {
public:
    // Loads an effect type ahead of use. Stand-in: reported.
    static void TypePrecache(const char* name);
};
