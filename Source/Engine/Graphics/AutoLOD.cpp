#include "Source/Engine/Graphics/AutoLOD.h"

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/StandIn.h"

bool AutoLOD::Startup() { return StandIn::succeeds("AutoLOD::Startup"); }
bool AutoLOD::Shutdown() { return StandIn::succeeds("AutoLOD::Shutdown"); }

uint32_t AutoLOD::GetLOD(const EntWithMesh* object, float distance, uint32_t current)
{
    const EntStatic* type = object != nullptr ? object->getStatic() : nullptr;
    return type != nullptr ? type->computeLOD(distance, current) : 0;
}

uint32_t AutoLOD::s_framesEnded = 0;

void AutoLOD::EndFrame() { ++s_framesEnded; }
