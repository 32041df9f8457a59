// What device-free suites free of the rendering workspace, as a window's detach and the textures'
// owners free it in the game. Header only: it needs the rendering core and nothing of the kits.
#pragma once

#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxTexture.h"

namespace QvTest {

// The workspace freed at the end of a scope (gen3WS::Exit): the post-processing chain, the
// surfaces and their instances, the aliases, the programs, the global values and the built-in
// textures. For suites that lay out the workspace or whose objects load surfaces into it. Declared
// before whatever holds handles into the workspace (a world and its ships), so that it goes after
// them.
struct WorkspaceGoesLast {
    WorkspaceGoesLast() = default;
    ~WorkspaceGoesLast() { gG3WS.Exit(); }
    WorkspaceGoesLast(const WorkspaceGoesLast&) = delete;
    WorkspaceGoesLast& operator=(const WorkspaceGoesLast&) = delete;
};

// A texture the test made by name goes: out of the workspace's name map (which keeps the objects
// removed from the heap), then destroyed.
inline void DestroyNamedTexture(dynHandle handle)
{
    gG3WS.textures.Forget(GFX_texHandleGet(handle));
    GFX_texHandleDestroy(&handle);
}

}  // namespace QvTest
