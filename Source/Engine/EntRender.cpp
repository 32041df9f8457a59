// The drawing and picking side of every object: the type's mesh at its level of detail, the dots
// of the sensors view and of distant objects, the picking targets (those of the mesh objects) and
// the camera's zoom limit. The view's (draw pass and interface, game thread); nothing here feeds
// the simulation.

#include "Source/Engine/DotManager.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/Objects/MeshInstance.h"

void Ent::render(matrix4& transform)
{
    if (meshInstance == nullptr)
        return;
    if (m_static != nullptr)
        currentLOD = m_static->computeLOD(m_distanceToCamera, currentLOD);
    meshInstance->render(transform, currentLOD);
}

bool Ent::renderSoftDot(const vector3& position, const vector4& colour, float)
{
    if (m_static == nullptr)
        return false;
    const vector4 at(position.x, position.y, position.z, 1.0f);
    if (SensorsManager::isEnabled()) {
        float alpha = 1.0f - m_distanceToCamera / m_static->SMFadeDistance;
        if (alpha < m_static->SMFadeMinAlpha)
            alpha = m_static->SMFadeMinAlpha;
        DotManager::i()->batchPoint(at, vector4(colour.x, colour.y, colour.z, alpha), m_static->SMPixelSize);
        return false;
    }
    if (m_distanceToCamera < m_static->meshRenderLimit)
        return true;
    if (m_distanceToCamera < m_static->dotRenderLimit) {
        float alpha = 1.0f - m_distanceToCamera / m_static->dotRenderLimit;
        if (alpha < 0.0f)
            alpha = 0.0f;
        DotManager::i()->batchPoint(at, vector4(colour.x, colour.y, colour.z, alpha), m_static->pixelSize);
    }
    return false;
}

bool Ent::renderHardDot(const vector3& position, const vector4& colour, float size)
{
    DotManager::i()->batchPoint(vector4(position.x, position.y, position.z, 1.0f), colour, size);
    return true;
}

void Ent::validateZoomDistance(float& distance) const
{
    if (m_static == nullptr)
        return;
    const float minFov = GFX_paramGet(GFX_identGenStr("Param_MinFOV", true), 1.22f);
    const float least = boundingSphere.Radius * m_static->minimumZoomFactor / fmSin(0.5f * minFov * (3.14159265f / 180.0f));
    if (distance < least)
        distance = least;
}


SelTarg* Ent::getSelTarg(int index) const
{
    const EntWithMesh* mesh = getEntMeshPtr();
    return mesh != nullptr ? mesh->getSelTarg(index) : nullptr;
}

void Ent::computeSelTarg()
{
    if (EntWithMesh* mesh = getEntMeshPtr())
        mesh->computeSelTarg();
}

SelTarg* Ent::getMetaSelTarg(int index) const
{
    const EntWithMesh* mesh = getEntMeshPtr();
    return mesh != nullptr ? mesh->getMetaSelTarg(index) : nullptr;
}
