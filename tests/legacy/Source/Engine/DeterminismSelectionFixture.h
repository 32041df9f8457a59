// The legacy driver's selection fixture (mode "selection"): legacy/data's fighters commanded through
// the interface engine as a player would: picks that select squadrons, then picks in a command
// mode (attack, force attack, guard, a move beside a ship, capture) and the moves, paths and halts
// the interface issues, every order travelling through the local network. Under the hook
// perturbation the interface also changes what is selected, looked at and hovered over, builds its
// group targets and takes the mouse through its handlers (hovering, a band box, a chord through
// camera mode, a middle press), every period: none of it may reach the simulation. An "O" line
// per executed order, a "Q" line per squadron. It saves and goes on from a saved game.
#pragma once

#include <memory>
#include <string>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"

namespace SelectionFixture {

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load);

// The one line of the last refused load: the file, where the load stood and why (empty when none).
const std::string& loadRefusal();

}  // namespace SelectionFixture
