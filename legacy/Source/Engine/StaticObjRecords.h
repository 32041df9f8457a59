// The legacy static records as the definition keys fill them, each field named after its key in
// the class that registers the key.
#pragma once

#include "Source/Engine/Ent/Cloud/CloudStatic.h"
#include "Source/Engine/Ent/DustCloud/DustCloudStatic.h"
#include "Source/Engine/Ent/Nebula/NebulaStatic.h"
#include "Source/Engine/Ent/Pebble/PebbleStatic.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/EntPointMassStatic.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/MissileStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/WeaponStatic.h"
