#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/Image.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/MeshDevice.h"
#include "Source/Render/Objects/MeshDeviceGL.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "Source/Render/Objects/TextureRegistry.h"

bool Core::startup()
{
    texregStartup();
    imageStartup();
    MeshDeviceGL_install();
    return FontSystem::Startup();
}

bool Core::shutdown()
{
    // The meshes that outlive the stop read and release nothing through the device any more.
    MeshDeviceReset();
    // Fonts give their page textures back to the registry before it goes.
    Draw_releaseInstance();
    FontSystem::Shutdown();
    imageShutdown();
    texregShutdown();
    Constructor_releaseInstance();
    return true;
}
