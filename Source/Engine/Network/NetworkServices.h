// The network's per-game services that the game start-up list and the game-session task drive:
// pings (PingManager.h), balance statistics and the telemetry of matches (NetworkEvents.h; sync checking:
// SyncChecking.h).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Network/NetworkEvents.h"
#include "Source/Engine/Network/PlayBalanceStats.h"
#include "Source/Engine/Network/PingManager.h"
#include "Source/Engine/Network/SyncChecking.h"
#include "Source/Engine/Task.h"
#include "Source/SteamLobby/SteamPeer.h"


