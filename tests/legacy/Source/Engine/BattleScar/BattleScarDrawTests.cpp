// The legacy battle scars drawn on this machine's OpenGL through the drawing kit's window (256 x
// 192, offscreen): two point scars of the edition's two burn textures on a plate-shaped reference
// mesh, through the manager's own pass under a camera, with and without clip plane 0 (which keeps
// the left half of the left scar). Frames are compared with references/ at the kit's tolerance; any OpenGL error
// fails a case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/BattleScar/BattleScarPoint.h"
#include "Source/Engine/BattleScar/BattleScarUtil.h"
#include "Source/Engine/Decal/DecalRefMeshRegistry.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Render/GL/rglInternal.h"
#include "Source/Render/Objects/MiscTextureManager.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/VRK3/InputProbe.h"
#include "tests/legacy/Source/Engine/BattleScar/BattleScarKit.h"

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 192;
const vector4 kClear(0.55f, 0.6f, 0.65f, 1.0f);

// A camera whose view is given: the eye at (0, 0, 4) looking down -z.
class FixedCamera : public Camera {
public:
    FixedCamera()
    {
        m_view = matrix4::ident;
        m_view.m[14] = -4.0f;
    }
};

class LegacyBattleScarDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        mSavedGl = ::gl;
        const std::string failed = mWindow.open(::gl, kWidth, kHeight);
        ASSERT_EQ(failed, "");
        Core::setTable(&::gl);
        std::string windows = LEGACY_DATA_FOLDER;
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        ASSERT_TRUE(FilePath::AddAlias("data", "legacy scar data", 100, FilePathHD::Create(windows.c_str(), SM_Read)));
        MiscTextureManager::startup();
        DecalRefMeshRegistry::Shutdown();
        DecalRefMeshRegistry::Startup();
        BattleScarManager::shutdown();
        ASSERT_TRUE(BattleScarManager::startup());
        ASSERT_TRUE(ScarKit::LoadMesh(mPlate, ScarKit::PlateForm("plate", 1.0f)));
    }
    void TearDown() override
    {
        BattleScarManager::shutdown();
        TextureRegistry::release();
        MiscTextureManager::shutdown();
        FilePath::RemoveAlias("data", "legacy scar data");
        if (mWindow.attached()) {
            mWindow.finish();
            EXPECT_EQ(mWindow.error(), 0u) << "an OpenGL error was left";
        }
        Core::setTable(nullptr);
        mWindow.close();
        InputProbe::DestroyAllWindows();
        ::gl = mSavedGl;
    }
    // A square scar of side 1.4 centred at (x, 0, 0) on the plate, textured 0..1 across.
    void Scar(BattleScarManager::Type* type, float x, int texture)
    {
        BattleScarManager& scars = *BattleScarManager::instance();
        BattleScarManager::Object* object = BattleScarManager::objectGet(scars.objectCreate(type));
        BattleScarManager::Object::Decal* decal = object->createDecal();
        decal->decal = scars.getDecalManager()->DecalNew();
        const float h = 0.7f;
        const float corners[4][4] = {{x - h, -h, 0, 0}, {x + h, -h, 1, 0}, {x + h, h, 1, 1}, {x - h, h, 0, 1}};
        std::vector<FatVertex> vertices;
        for (int k : {0, 1, 2, 0, 2, 3}) {
            FatVertex v = BattleScarUtil::makeVertex(vector3(corners[k][0], corners[k][1], 0.0f), vector3(0, 0, 1));
            BattleScarVertex::uv0(v)[0] = corners[k][2];
            BattleScarVertex::uv0(v)[1] = corners[k][3];
            vertices.push_back(v);
        }
        ASSERT_TRUE(decal->decal->SetMesh(&mPlate, vertices, {0, 1, 2, 3, 4, 5}, {0, 1}));
        decal->decal->setTextureIndex(texture);
        object->setTransform(matrix4::ident);
    }

    rndTable mSavedGl{};
    RglKit::Window mWindow;
    DecalRefMesh mPlate;
};

TEST_F(LegacyBattleScarDraw, PointScarsOfTwoTexturesDrawOnTheirMeshWithAndWithoutClipPlane0)
{
    struct Case {
        const char* name;
        bool clip;
        const char* reference;
    };
    const Case cases[] = {{"both scars", false, "battlescar_two_textures"},
                          {"half a scar under clip plane 0", true, "battlescar_clip_plane0"}};
    BattleScarManager& scars = *BattleScarManager::instance();
    BattleScarManager::Type* type = scars.typeGet("burn_plain");
    ASSERT_NE(type, nullptr);
    ASSERT_EQ(static_cast<BattleScarPoint::Type*>(type)->textures.size(), 2u);
    Scar(type, -0.8f, 0);
    Scar(type, 0.8f, 1);
    FixedCamera camera;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RglKit::BeginPerspective(::gl, kWidth, kHeight, kClear);
        // Clip plane 0 (the table takes the OpenGL name) keeps x <= -0.8: the left scar's left half.
        float plane[4] = {-1.0f, 0.0f, 0.0f, -0.8f};
        ::gl.clipPlane(ClipPlane(0x3000), plane);
        scars.setClipPlane0(c.clip);
        for (size_t i = 0; i < scars.objectCount(); ++i)
            BattleScarManager::objectGet(scars.objectAt(i))->renderRequested = true;
        scars.render(&camera);
        EXPECT_FALSE(::gl.getCap(53)) << "clip plane 0 is put back";
        const std::vector<uint8_t> frame = mWindow.readFrame();
        EXPECT_EQ(mWindow.error(), 0u);
        ::gl.endFrame();
        EXPECT_EQ(RglKit::CompareWithReference(frame, kWidth, kHeight, SCAR_REFERENCES, c.reference), "");
    }
}

}  // namespace
