// Test support for the simulation suites: a game world with players and a universe, plain static
// records per kind, scriptable objects of every kind, the call-order recorder that the stand-ins
// report to, a digest of the universe's state for determinism checks, saves and levels held in
// memory and the scripted game of the determinism checks. One header per duty; this one gathers them.
#pragma once

#include "tests/Support/Sim/SimKitDigest.h"
#include "tests/Support/Sim/SimKitLevels.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/Sim/SimKitRecords.h"
#include "tests/Support/Sim/SimKitSave.h"
#include "tests/Support/Sim/SimKitScenario.h"
#include "tests/Support/Sim/SimKitSpawn.h"
#include "tests/Support/Sim/SimKitWorld.h"
