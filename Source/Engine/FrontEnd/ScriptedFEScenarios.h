// The scripted front end's list of multiplayer levels: this edition's script asks the level
// manager directly, so the front end keeps none.
#pragma once

struct ScriptedFEScenarios {};
