// Fog of war: recomputes every awake object's visibility record from the ships' visual and
// sensor ranges, cloaking, shared vision and the rules of each object kind. Part of the simulation
// step and deterministic (every peer computes the same records): each player is recomputed once
// every eight frames, the players spread over the eight. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

class Ent;
class Ship;

class FogOfWar {
public:
    // The per-step entry (false); true from the pause handling and FOW_ForceUpdate, which updates
    // every player only when m_forceUpdate is set.
    static void calculateFog(bool force);
    // The script function FOW_ForceUpdate: every player now.
    static void forceUpdate();
    static void calculateFogForPlayer(uint32_t player);
    // Whether player `player` of `players` is updated on frame `frame` without force.
    static bool isPlayersFrame(uint32_t player, uint32_t players, uint32_t frame);

    static bool m_forceUpdate;

private:
    static void clearVisibilityForPlayer(uint32_t player);
    static void calculateCloakingForPlayer(uint32_t player);
    static void doAutoSpottingForPlayer(uint32_t player);
    static void doSpottingForPlayer(uint32_t player);
    // The spotting pass's lookers: the ships of each living player sharing the player's vision,
    // each edition's own (FogOfWar_spotters.cpp), while candidates remain.
    static void spotFromSharersShips(uint32_t player);
    static void doShipVisibility(uint32_t player, Ship* ship);
    static bool checkVisualRange(uint32_t player, Ship* ship, Ent* object, float visualRange);
    static void checkSensorsRange(uint32_t player, Ship* ship, Ent* object);

    // The candidates of the current spotting pass (reused).
    static std::vector<Ent*> s_candidates;
};
