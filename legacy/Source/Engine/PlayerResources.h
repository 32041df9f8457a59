// The kinds of a legacy player's income and the listener of its account, apart from the player so
// that the economy's code reaches them without the player's lists.
#pragma once

#include <cstdint>

#include "Source/Mathlib/QV2_Fixed.h"

class Player;

// 0 refunds and 1 gifts are paid as they are; 2 and up count as harvested.
enum PlayerResourceType : int32_t {
    PRT_Refund = 0,
    PRT_Gift = 1,
    PRT_Harvest = 2,
    PRT_DustCloud = 3,
    PRT_Salvage = 4,
    PRT_Nebula = 5,
};

// Told of every change of an account that goes through increase or decrease (not owned).
class PlayerResourceObserver {
public:
    virtual ~PlayerResourceObserver() = default;
    virtual void OnIncResource(const Player* player, const QV2_Fixed<10>& amount, PlayerResourceType type) = 0;
    virtual void OnDecResource(const Player* player, const QV2_Fixed<10>& amount) = 0;
};
