// What the shared mouse-over (MainUIImpl_overEvaluation.cpp) asks of this edition: a pad's band
// box suspends it; the cursor shows the mode a click would use; a ship a salvage-capture ship holds
// is no target, and the salvage-capture mode has a rule of its own; a host takes a ship by the
// dock command's test; a move beside an object keeps no aim of its own.
#pragma once

#include <cstdint>

#include "Source/Engine/Cursor.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Ship.h"

namespace MainUIOverSeams {

inline bool PadBoxing(const MainUIImpl& ui) { return ui.m_padBandBoxSize > 0.0f; }

inline void ShowMode(int32_t mode)
{
    if (g_pCursor != nullptr)
        g_pCursor->setType(Cursor::TypeFromCommandMode(mode));
}

inline bool SkipTarget(const Ship* ship) { return ship != nullptr && ship->getHoldingSalCapShip() != nullptr; }

inline bool HostTakes(const Ship* host, const Ent* ship) { return DockCommand::canReceiveShip(host, ship, 0, false); }

// Between the attack and the mending rules: a salvage-capture target.
inline bool EditionRule(uint32_t bits, Ent* target, int32_t& mode)
{
    if ((bits & MainUIImpl::AbSalCap) == 0 || !selIsEntSalvageCapturable(target))
        return false;
    mode = MUI_CM_SalCap;
    return true;
}

inline void AimRelativeMove(MainUIImpl&, const Selection&) {}

}  // namespace MainUIOverSeams
