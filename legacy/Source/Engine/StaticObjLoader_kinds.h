// The legacy static kinds the definition loaders fill besides ships, as far as the loaders reach
// them: resources (asteroids and salvage among them), dust clouds, nebulae and subsystems, each
// under the parent its script class has. Their keys and the rest of each kind come with the legacy
// resources, clouds, nebulae and subsystems.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Weapon.h"

#include "Source/Engine/Ent/DustCloud/DustCloudStatic.h"
#include "Source/Engine/Ent/Nebula/NebulaStatic.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
