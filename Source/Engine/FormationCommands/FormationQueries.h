// Questions about a formation's flight that its commands ask, until the formation answers them
// itself.
#pragma once

class Formation;

// The formation's planned path is done, or its goal reached within the squared tolerance
// (stand-in: its movement goals met within the tolerance; the formation issue answers it).
// stand-in: qv_formations
bool formationFinishedPathAsFarAsItGoes(const Formation* formation, float toleranceSquared);
// The formation's rotation matches its goal's (stand-in: its movement goals met with the heading).
// stand-in: qv_formations
bool formationMatchedGoalRotation(const Formation* formation);
// The formation's width across (stand-in: the width of its ships' box; the formation issue
// answers it from its slots).
// stand-in: qv_formations
float formationWidth(const Formation* formation);
