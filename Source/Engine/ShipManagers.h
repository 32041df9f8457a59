// The managers every ship keeps in both editions, updated once a tick in this order: its hold, its
// repair, capture, salvage, cloak, defense-field and sensor-ping managers (each when it has one),
// then its hardpoints. Each edition's Ship::updateManagers runs this between its own steps (the
// controller first; this edition's build queue before it and its salvage-capture and custom-command
// managers after it). Game thread only.
#pragma once

class Ship;

void UpdateShipOwnManagers(Ship& ship, float dt);
