/*
 * Frees the selection targets, shader data set, engine trails and navigation lights; both delete
 * methods null their pointers, so the destructor can run them again.
 */
#include "Source/Engine/SimView/MeshPresentation.h"

#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/NavLights.h"
#include "Source/Render/GL/gfxTypes.h"

MeshPresentation::~MeshPresentation()
{
    deleteSelTargs();
    deleteShaderDataSet();
    delete engineTrails;
    delete navLights;
}

void MeshPresentation::deleteSelTargs()
{
    for (SelTarg*& target : selTargs) {
        // The default targets are members of this object, not separate allocations, so they must
        // not be deleted.
        if (target != &defaultSelTargs[0] && target != &defaultSelTargs[1])
            delete target;
        target = nullptr;
    }
}

void MeshPresentation::deleteShaderDataSet()
{
    if (shaderDataSet == nullptr)
        return;
    for (namedData* value : *shaderDataSet)
        delete value;
    delete shaderDataSet;
    shaderDataSet = nullptr;
}
