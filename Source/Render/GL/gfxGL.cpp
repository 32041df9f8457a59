#include "Source/Render/GL/gfxGL.h"

namespace {

// Without a device every call does nothing; queries leave their outputs as the caller set them
// and answer zero.
#define GFX_GL_NULL(result, name, parameters, arguments)                                                             \
    result GLAPIENTRY Null##name parameters { return static_cast<result>(0); }
GFX_GL_FUNCTIONS(GFX_GL_NULL)
#undef GFX_GL_NULL

gfxGLTable NullTable()
{
    gfxGLTable table{};
#define GFX_GL_SET_NULL(result, name, parameters, arguments) table.name = Null##name;
    GFX_GL_FUNCTIONS(GFX_GL_SET_NULL)
#undef GFX_GL_SET_NULL
    return table;
}

template <typename F>
F Pick(F loaded, F fallback)
{
    return loaded != nullptr ? loaded : fallback;
}

bool gLoaded = false;

}  // namespace

gfxGLTable gGL = NullTable();

void HELP_GLLoad()
{
    // gl<name> is either GL's own 1.1 entry point or GLEW's pointer for the later ones.
#define GFX_GL_LOAD(result, name, parameters, arguments) gGL.name = Pick<decltype(gGL.name)>(gl##name, Null##name);
    GFX_GL_FUNCTIONS(GFX_GL_LOAD)
#undef GFX_GL_LOAD
    gLoaded = true;
}

void HELP_GLUnload()
{
    gGL = NullTable();
    gLoaded = false;
}

bool HELP_GLLoaded() { return gLoaded; }
