// A placed 3D item drawn in this edition: this edition's meshes draw with the renderer's matrices as
// they find them, so the item's transform goes on the model-view matrix, seen from the given camera
// (its view and projection) or, without one, from the frame's matrices as they stand.
#include "Source/Engine/ATITemplate.h"

#include "Source/Camera/Camera.h"
#include "Source/Engine/UIGraphic.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Mesh.h"

void ATIRenderItem3D(UIGraphic3D& graphic, const Camera* camera, const matrix4& transform, float area, float extra)
{
    rndTable* gl = Core::m_gl;
    if (gl == nullptr) {
        graphic.render(transform, area, extra);
        return;
    }
    const MatrixMode mode = gl->getMatrixMode();
    gl->setMatrixMode(projectionMatrix);
    gl->pushMatrix();
    if (camera != nullptr)
        gl->setMatrix(camera->getProjectionMatrix());
    gl->setMatrixMode(modelviewMatrix);
    gl->pushMatrix();
    if (camera != nullptr)
        gl->setMatrix(camera->getViewMatrix());
    gl->multMatrix(transform);
    graphic.render(transform, area, extra);
    gl->setMatrixMode(projectionMatrix);
    gl->popMatrix();
    gl->setMatrixMode(modelviewMatrix);
    gl->popMatrix();
    gl->setMatrixMode(mode);
}
