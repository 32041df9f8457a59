// The view's state of one mesh object's drawing and picking: the per-frame render workspace, the
// selection targets (the object's own two, or the default pair that tests only the bounding
// sphere, and the two meta targets a ship is given), the navigation lights and engine trails, and
// the data set of the type's shader properties pointing at the object's shader values.
//
// Made empty with its object through the simulation's hooks (SimHooks::Visuals), filled
// when the object's components are made and deleted with the object; the object holds it opaque.
// Draw pass and interface, game thread only; nothing here feeds the simulation.
#pragma once

#include <vector>

#include "Source/Engine/MeshRenderWorkspace.h"
#include "Source/Engine/SelTarg.h"

class EngineTrailSystem;
class NavLights;
struct namedData;

class MeshPresentation {
public:
    MeshPresentation() = default;
    ~MeshPresentation();
    MeshPresentation(const MeshPresentation&) = delete;
    MeshPresentation& operator=(const MeshPresentation&) = delete;

    // Deletes the selection targets made for the object (not the default pair) and clears both.
    void deleteSelTargs();
    // Deletes the data set (its values point at the object's shader values, which stay).
    void deleteShaderDataSet();

    MeshRenderWorkspace workspace;
    SelTarg defaultSelTargs[2];
    SelTarg* selTargs[2] = {nullptr, nullptr};
    SelTarg* metaSelTargs[2] = {nullptr, nullptr};
    NavLights* navLights = nullptr;
    EngineTrailSystem* engineTrails = nullptr;
    std::vector<namedData*>* shaderDataSet = nullptr;
};
