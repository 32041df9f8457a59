// The legacy visual of a weapon fire (a bullet, a beam, a burst): whether the viewing player sees
// it. The frame's weapon-fire pass draws the fire's shape; this visual decides whether it shows:
// while the fog of war's drawing is on, as its shooter is seen (more than by secondary sensors),
// keeping the last answer once the shooter is gone; always while the drawing is off. Made by the
// visuals service on first ask for a fire the pass draws and dropped with it; not saved, so after
// a load it starts as made. Display state only: nothing here is read by the simulation. Game
// thread only.
#pragma once

#include <cstdint>

class Ent;

class WeaponFireVis {
public:
    explicit WeaponFireVis(const Ent* fire) : m_fire(fire) { init(); }

    // The visual's first state: shown until asked.
    void init() { m_lastVisible = 1; }
    // After a load: as made.
    void postRestore() { init(); }
    void bind(const Ent* fire) { m_fire = fire; }

    // Whether the fire shows to the player of that index (-1: none views; it shows).
    bool isVisible(int32_t player);
    bool lastVisible() const { return m_lastVisible != 0; }

private:
    const Ent* m_fire;
    uint8_t m_lastVisible = 1;
};
