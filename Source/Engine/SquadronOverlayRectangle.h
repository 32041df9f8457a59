// A squadron's overlay rectangle grown by one ship's screen rectangle, as both editions' squadrons
// grow it: a ship out of view, or without a rectangle from the interface, adds nothing.
#pragma once

class Ship;

void GrowSquadronRectangle(float (&rectangle)[4], const Ship* ship);
