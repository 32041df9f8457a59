// The drawing of decorative clouds: a billboard of the type's mesh handed to the cloud pass's
// proxy. Display only.

#include "Source/Engine/Ent/Cloud/Cloud.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/SensorsManager.h"

void Cloud::render(MeshRenderProxy& proxy)
{
    const vector3& at = getPosition();
    if (!shouldDraw(isLocalFlagSet(LF_OutOfView), SensorsManager::isEnabled(), (at - proxy.cameraPosition).length()))
        return;
    const EntStatic* type = getStatic();
    setLastRenderedFrame(proxy.frameCounter);
    m_billboardRender.Render(proxy, m_colour, vector4(0.0f, 0.0f, 0.0f, 0.0f),
                             type != nullptr && type->model != nullptr ? type->model->hierarchy : nullptr, at, m_radius,
                             0.0f, getMeshInstance());
}
