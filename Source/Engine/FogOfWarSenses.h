// What the fog of war's range checks ask of a ship beyond its ranges, each edition answering from
// its own ship: the radius of the sensor ping it is sending, 0 while none goes out.
#pragma once

class Ship;

namespace FogOfWarSenses {

float activePingRadius(const Ship& ship);

}  // namespace FogOfWarSenses
