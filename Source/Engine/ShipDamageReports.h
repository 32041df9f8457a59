// The combat event a ship's squadron publishes about the ship's damage (GameEvent_ShipCombat, which
// this edition declares beside the ship) and the period, in ticks, of the ship's damage assessment.
#pragma once

#include <cstdint>

#include "Source/Engine/Ship.h"

// The tuning's assessment seconds in ticks; one tick at least.
int32_t ShipDamageAssessmentPeriod();
