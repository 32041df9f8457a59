// The legacy mesh object's drawing and picking, the view's. It has no hierarchy instance, visual
// nor selection target until the legacy render models and selection come: it draws nothing.
#include "Source/Engine/EntWithMesh.h"

// stand-in: qv_simview_prevel
SelTarg* EntWithMesh::getSelTarg() const { return nullptr; }

// stand-in: qv_simview_prevel
void EntWithMesh::computeSelTarg(const Camera*) {}

// stand-in: qv_simview_prevel
SelTarg* EntWithMesh::getMetaSelTarg() const { return nullptr; }

// stand-in: qv_simview_prevel
void EntWithMesh::render(const Camera*, MeshRenderProxy&) {}

// stand-in: qv_simview_prevel
void EntWithMesh::customRender(const Camera*, MeshRenderProxy&) {}
