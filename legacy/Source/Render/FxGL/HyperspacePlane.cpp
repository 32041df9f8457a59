// The hyperspace plane: its atlas cell, its faint shifted copies and its passes.
#include "legacy/Source/Render/FxGL/HyperspacePlane.h"

#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/rglTable.h"
#include "legacy/Source/Render/Objects/StateBlock/StateCommandBlock.h"

namespace {

// The texture shift of step i of n (n at least 1): up to 0.05 / (2n + 1) either way.
float Shift(int i, int n)
{
    // With n = 2 the five steps give -0.01, -0.005, 0, 0.005 and 0.01; n = 0 is answered apart
    // because it would divide by zero.
    return n > 0 ? static_cast<float>(i) / static_cast<float>(n) * 0.05f / (2.0f * n + 1.0f) : 0.0f;
}

}  // namespace

void _actualDrawHyperspacePlane(rndTable const& gl, vector2 const& size, matrix4 const& transform, int nx, int ny,
                                unsigned int frame, unsigned int frames)
{
    // A negative count would leave the loops below empty and spoil the alpha: nx = -1 with ny = 0
    // makes copies -1.
    if (nx < 0)
        nx = 0;
    if (ny < 0)
        ny = 0;
    // No frames: the whole texture is the one cell.
    if (frames == 0) {
        frames = 1;
        frame = 0;
    }
    const float cells = static_cast<float>(frames);
    gl.setMatrixMode(textureMatrix);
    gl.pushMatrix();
    // Column and row of the cell as fractions of the texture: frame 5 with frames = 4 is column 1,
    // row 1, so a shift of (0.25, 0.25).
    gl.multTranslate(static_cast<float>(frame % frames) / cells, static_cast<float>(frame / frames) / cells, 0.0f);
    // The scale shrinks the copies' shifts too, as they are part of the coordinates: with 4 frames
    // 0.01 becomes 0.0025 of the atlas.
    gl.multScale(1.0f / cells, 1.0f / cells, 1.0f / cells);
    gl.setMatrixMode(modelviewMatrix);
    gl.pushMatrix();
    gl.multMatrix(transform);
    const vector4 colour = gl.getVertexColour();
    const float copies = static_cast<float>((2 * nx + 1) * (2 * ny + 1));
    // White replaces the caller's colour until the end; nx = 2 and ny = 1 make 5 x 3 = 15 copies
    // at alpha 1/15.
    gl.setVertexColour(vector4(1.0f, 1.0f, 1.0f, 1.0f / copies));
    const float sx = size.x, sy = size.y;
    gl.rawPrimitive(true, quadPrim);
    for (int i = -nx; i <= nx; ++i)
        for (int k = -ny; k <= ny; ++k) {
            const float du = Shift(i, nx);
            const float dv = Shift(k, ny);
            // The corners lie at plus and minus size, so size holds half the quad's width and
            // height.
            gl.rawUVv(vector2(du, dv + 1.0f));
            gl.rawVertexv(vector3(-sx, sy, 0.0f));
            gl.rawUVv(vector2(du + 1.0f, dv + 1.0f));
            gl.rawVertexv(vector3(sx, sy, 0.0f));
            gl.rawUVv(vector2(du + 1.0f, dv));
            gl.rawVertexv(vector3(sx, -sy, 0.0f));
            gl.rawUVv(vector2(du, dv));
            gl.rawVertexv(vector3(-sx, -sy, 0.0f));
        }
    gl.rawPrimitive(false, quadPrim);
    // The model-view stack is still the current one here, so it is popped before the switch to the
    // texture stack.
    gl.popMatrix();
    gl.setMatrixMode(textureMatrix);
    gl.popMatrix();
    gl.setMatrixMode(modelviewMatrix);
    gl.setVertexColour(colour);
}

void drawHyperspacePlane(rndTable const& gl, CompoundStateBlock* block, vector2 const& size, matrix4 const& transform,
                         int nx, int ny, unsigned int frame, unsigned int frames)
{
    if (block == nullptr) {
        _actualDrawHyperspacePlane(gl, size, transform, nx, ny, frame, frames);
        return;
    }
    for (int pass = 0; pass < block->getNumBlocks(); ++pass) {
        if (const auto on = block->getBlock(pass))
            on->execute();
        _actualDrawHyperspacePlane(gl, size, transform, nx, ny, frame, frames);
        if (const auto off = block->getInvBlock(pass))
            off->execute();
    }
    gl.setSrcBlend(oneBlend);
    gl.setDestBlend(zeroBlend);
}
