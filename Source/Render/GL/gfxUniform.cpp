// Uploading one named value to a uniform of the current GL program.
#include "Source/Render/GL/gfxGL.h"
#include "Source/Render/GL/gfxNamedData.h"

// Nothing is sent for a null value, empty data or a texture, since DT_Texture matches neither
// branch.
void HELP_SetUniformData(int location, const namedData* value)
{
    if (value == nullptr || value->data == nullptr || value->size <= 0)
        return;
    const int elements = value->size / 4;
    if (value->type == DT_Int) {
        const auto* v = static_cast<const GLint*>(value->data);
        switch (elements) {
        case 1: gGL.Uniform1iv(location, 1, v); break;
        case 2: gGL.Uniform2iv(location, 1, v); break;
        case 3: gGL.Uniform3iv(location, 1, v); break;
        // Sizes are in bytes, and four or more components go up as an array of vec4. A 64-byte
        // matrix has 16 elements and is sent as 64 / 16 = 4 vectors, in one call.
        default: gGL.Uniform4iv(location, value->size / 16, v); break;
        }
    } else if (value->type == DT_Float) {
        const auto* v = static_cast<const GLfloat*>(value->data);
        switch (elements) {
        case 1: gGL.Uniform1fv(location, 1, v); break;
        case 2: gGL.Uniform2fv(location, 1, v); break;
        case 3: gGL.Uniform3fv(location, 1, v); break;
        default: gGL.Uniform4fv(location, value->size / 16, v); break;
        }
    }
}
