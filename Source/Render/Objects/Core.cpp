#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/MeshDevice.h"
#include "Source/Render/Objects/MeshDeviceGL.h"
#include "Source/Render/Objects/ParentMesh.h"

bool Core::startup()
{
    MeshDeviceGL_install();
    return true;
}

bool Core::shutdown()
{
    MeshDeviceReset();
    MeshTexture_releaseAll();
    Constructor_releaseInstance();
    return true;
}
