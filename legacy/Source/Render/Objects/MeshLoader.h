// The reader of a legacy model file's drawable mesh (form QVMD, ParentMesh) and the texture hook
// its LMIP chunks call.
#pragma once

#include <string>

class IFF;
class Mesh;
class Texture;

// Set by the option "quickLoad": models load without their textures (LMIP chunks skipped).
extern bool gQuickLoad_SkipIffHandleLMIP;

class MeshLoader {
public:
    using TextureCallback = void (*)(const std::string& name, Texture* texture);

    // Registers the form QVMD on the reader's current level: the parent mesh goes into *mesh,
    // warnings that do not stop the read are added to *warnings.
    static void addIFFParseHandlers(IFF* iff, Mesh** mesh, std::string* warnings);
    // The handlers keep nothing beside the reader they were registered on: nothing to clear.
    static void clearIFFParseHandlers() {}
    // Calls the program's texture callback when one is installed (nothing installs one).
    static void callTextureCallback(const std::string& name, Texture* texture);

    static TextureCallback tCallbackProc;
};
