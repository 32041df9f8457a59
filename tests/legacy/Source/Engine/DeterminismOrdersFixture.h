// The legacy driver's orders fixture (mode "orders"): a dozen squadrons of legacy/data's fighters
// given every kind of order on fixed periods through the local network (each runs one period after
// it is sent): group moves, moves to objects, waypoint paths, grouped attacks, guards and repairs,
// tactics, pings, strike groups, pause and the orders whose commands are not built yet; an "O"
// line per executed order and a "Q" line per squadron. It saves and goes on from a saved game
// (which saves the same bytes again), records its orders and plays a recording back.
#pragma once

#include <memory>
#include <string>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"

namespace OrdersFixture {

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load);

// The one line of the last refused load: the file, where the load stood and why (empty when none).
const std::string& loadRefusal();

// Where `record` writes the run's orders (FOLDER/playback/temp/orders.rec, the folder made first)
// and `playback FOLDER NAME` reads FOLDER/playback/NAME/orders.rec, to run them through the
// playback network instead of sending the fixture's own; past its end the game holds.
void setRecordingsFolder(const std::string& folder);

}  // namespace OrdersFixture
