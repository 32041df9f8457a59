// Questions about a formation's flight that its commands ask, until the formation answers them
// itself.
#pragma once

class Formation;

// The formation's width across (stand-in: the width of its ships' box; the formation issue
// answers it from its slots).
// stand-in: qv_formations
float formationWidth(const Formation* formation);
