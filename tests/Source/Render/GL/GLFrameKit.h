// What the GL suites of programs, surfaces, drawing and filters share: the project's shader
// scripts copied into the fixture's data folder (tests may overwrite single files), frames driven
// through the phases the game names, 2D drawing through the "ui_flat" surface, and reading a
// target's pixels.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxContext.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxFilter.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/GL/gfxSurface.h"
#include "tests/Source/Render/GL/RenderScriptKit.h"
#include "tests/Support/GL/GLKit.h"

namespace FrameKit {

inline std::string Reference(const char* name) { return std::string(QV_TEST_SOURCE_DIR) + "/references/" + name; }

// A fixture whose data folder holds the project's shaders (data/shaders) and the development
// manifest the test writes before the window opens.
class ShaderFixture : public RenderKit::ScriptFixture {
protected:
    void SetUp() override
    {
        RenderKit::ScriptFixture::SetUp();
        namespace fs = std::filesystem;
        fs::copy(QV_SHADER_DIR, Path("shaders"), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    // The base definitions the window's attach reads ("#def CFG_Bloom_FX 1\n...").
    void DevConfig(const std::string& lines) { Write("dev_config.manifest", lines); }
};

// A camera at `eye` looking at `target` (up +y), for row vectors, looking down its -z.
inline matrix4 LookAt(const vector3& eye, const vector3& target)
{
    vector3 f = target - eye;
    f = f * (1.0f / f.length());
    vector3 r = cross(f, vector3(0, 1, 0));
    r = r * (1.0f / r.length());
    const vector3 u = cross(r, f);
    matrix4 m = matrix4::ident;
    m.m[0] = r.x, m.m[1] = u.x, m.m[2] = -f.x;
    m.m[4] = r.y, m.m[5] = u.y, m.m[6] = -f.y;
    m.m[8] = r.z, m.m[9] = u.z, m.m[10] = -f.z;
    m.m[12] = -dot(r, eye), m.m[13] = -dot(u, eye), m.m[14] = dot(f, eye);
    return m;
}

// The scene's camera at `eye` looking at the origin: a frustum 1 wide and 0.75 high at the near
// distance 1, far 2000, on the projection and camera stacks.
inline void CameraAt(const vector3& eye)
{
    matrix4 projection;
    GFX_matrixGenFrustum(projection, -0.5f, 0.5f, -0.375f, 0.375f, 1.0f, 2000.0f);
    GFX_matrixSetType(MATRIX_Projection);
    GFX_matrixSet(projection);
    GFX_matrixSetType(MATRIX_Camera);
    GFX_matrixSet(LookAt(eye, vector3::zero));
}

inline void Phase(const char* name) { GFX_filterRenderPhase(GFX_identGenStr(name, false)); }

// One display frame: the scene target cleared in `clear` (colour and depth) and `scene` drawn,
// the scene's phases (the post-processing chain among them), then the interface's with `ui` drawn
// between "PHASE_UIIn" and "PHASE_UIOut". `afterChain` runs right after the chain.
struct Frame {
    vector4 clear{0.0f, 0.0f, 0.0f, 1.0f};
    float clearDepth = 1.0f;
    std::function<void()> scene;
    std::function<void()> afterChain;
    std::function<void()> ui;
    // Without a scene: a front-end frame, only the interface's phases.
    bool withScene = true;

    void Run() const
    {
        static float time = 1.0f;
        time += 1.0f / 60.0f;
        GFX_displayStartFrame(time, 1.0f / 60.0f);
        if (withScene) {
            Phase("PHASE_SceneIn");
            GFX_displaySetClearColor(clear);
            GFX_displaySetClearDepth(clearDepth);
            GFX_displayClearTargets(3);
            GFX_displaySetClearDepth(1.0f);
            for (const char* p : {"PHASE_SceneBackPre", "PHASE_SceneBackPost", "PHASE_SceneBackSensors",
                                  "PHASE_SceneENTPre"})
                Phase(p);
            if (scene)
                scene();
            for (const char* p : {"PHASE_SceneEffects", "PHASE_SceneTrails", "PHASE_SceneENTPreLens"})
                Phase(p);
            if (afterChain)
                afterChain();
            for (const char* p : {"PHASE_SceneENTPost", "PHASE_SceneOut", "PHASE_UIPre"})
                Phase(p);
        }
        Phase("PHASE_UIIn");
        if (ui)
            ui();
        Phase("PHASE_UIOut");
        GFX_displayEndFrame();
    }
};

// The 2D projection of the device in pixels, model-view identity.
inline void PixelProjection()
{
    int width = 0, height = 0;
    GFX_displayGetDeviceDims(width, height);
    GFX_matrixSetType(MATRIX_Projection);
    GFX_matrixSetIdentity();
    GFX_matrixMultOrthographic2D(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height));
    GFX_matrixSetType(MATRIX_ModelView);
    GFX_matrixSetIdentity();
}

// An instance of "ui_flat" (its texture "diffuse" white unless given).
inline dynHandle FlatInstance() { return GFX_surfInstanceCreate(GFX_surfLoad("ui_flat", false)); }

inline void Vertex(batchVertex& v, float x, float y, const vector4& c, float u = 0.0f, float t = 0.0f)
{
    v = batchVertex{{x, y, 0.0f, 1.0f}, {c.x, c.y, c.z, c.w}, {u, t}};
}

// A rectangle of the triangle batch: x0, y0 to x1, y1 in pixels, one colour, texture 0..1.
inline void Rect(float x0, float y0, float x1, float y1, const vector4& c)
{
    unsigned short* indices = nullptr;
    batchVertex* v = GFX_batchGeoReserve(BATCH_Triangles, 4, 6, &indices);
    ASSERT_NE(v, nullptr);
    Vertex(v[0], x0, y0, c, 0.0f, 0.0f);
    Vertex(v[1], x1, y0, c, 1.0f, 0.0f);
    Vertex(v[2], x1, y1, c, 1.0f, 1.0f);
    Vertex(v[3], x0, y1, c, 0.0f, 1.0f);
    const unsigned short quad[6] = {0, 1, 2, 0, 2, 3};
    std::copy(quad, quad + 6, indices);
    GFX_batchGeoClaim(BATCH_Triangles, 4, 6);
}

// A triangle of the triangle batch, a colour per corner.
inline void Triangle(const float (&xy)[3][2], const vector4 (&colours)[3])
{
    unsigned short* indices = nullptr;
    batchVertex* v = GFX_batchGeoReserve(BATCH_Triangles, 3, 3, &indices);
    ASSERT_NE(v, nullptr);
    for (int i = 0; i < 3; ++i) {
        Vertex(v[i], xy[i][0], xy[i][1], colours[i]);
        indices[i] = static_cast<unsigned short>(i);
    }
    GFX_batchGeoClaim(BATCH_Triangles, 3, 3);
}

// The RGBA pixels of a framebuffer (0: the window's back buffer), rows bottom first.
inline std::vector<uint8_t> ReadTarget(uint32_t framebuffer, int width, int height)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const uint32_t before = gG3WS.readFBO;
    gG3WS.SelectReadFBO(framebuffer, false);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gG3WS.SelectReadFBO(before, false);
    return pixels;
}

inline const uint8_t* Pixel(const std::vector<uint8_t>& rgba, int width, int x, int y)
{
    return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
}

}  // namespace FrameKit
