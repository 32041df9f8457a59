// Debug drawing: any part of the program queues simple shapes and texts (lines along paths, damage
// numbers, collision volumes, camera paths, the interface's own meshes and 2D shapes) into named
// channels, drawn over the frame once per frame and then emptied when the channel clears itself.
//
// `DebugRender` is a static front end that forwards every call to the registered implementation
// (none: every call is ignored, tests report false, the filter text is empty). The one
// implementation, `DebugRenderProxyImp`, keeps the channels in name order; the empty name is the
// default channel. A channel is created on first use, shown and cleared automatically. Outlines,
// cubes and cylinders are turned into lines when queued. Filter flags say which categories of
// debug output are wanted: "damage" 1, "collision" 2, "healing" 3 (no bit of its own, so healing is
// wanted whenever damage or collision is).
//
// Records are copied when queued; the meshes, textures and font-name strings they point to must
// stay valid until the channel is drawn or cleared. 2D positions are screen units (0 to 1 from the
// bottom left); 3D positions are world coordinates. Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/DebugRenderShapes.h"
#include "Source/Render/GL/gfxHeap.h"
#include "Source/Render/Objects/Mesh.h"

class DebugRenderProxy;
class SimpleMesh;
class Texture;

class DebugRender : public DebugRenderShapes {
public:
    // Primitive records besides the shared shapes. Justifications are those of
    // FontSystem::Justification (0 left, 1 right, 2 centre). A font name of null is "default".

    // A disc facing the camera (an outline when `wire`).
    struct Sphere {
        vector3 centre;
        float radius = 0.0f;
        vector4 colour;
        bool wire = false;
    };
    struct Text2D {
        float x = 0.0f, y = 0.0f;
        char text[256] = {};
        vector4 colour;
        int32_t justification = 0;
        const char* font = nullptr;
    };
    struct WText2D {
        float x = 0.0f, y = 0.0f;
        wchar_t text[256] = {};
        vector4 colour;
        int32_t justification = 0;
        const char* font = nullptr;
        bool dropShadow = false;
        float shadowDx = 0.0f, shadowDy = 0.0f;
    };
    // A text at a world position, outlined in black, living `lifetime` seconds (0: until the next
    // automatic clearing) and fading over its last second.
    struct Text3D {
        vector3 position;
        // 255 narrow characters, or 63 wide ones when `wide`, zero-terminated.
        union {
            char text[256];
            wchar_t wtext[64];
        };
        bool wide = false;
        // Whole lines up (positive) or down.
        int32_t lineOffset = 0;
        vector4 colour;
        // Screen units added to the projected height.
        float verticalOffset = 0.0f;
        int32_t justification = 0;
        float lifetime = 0.0f;
        const char* font = nullptr;
        Text3D() : text{} {}
        // Copies the narrow text, cut to 255 bytes.
        void setText(const char* value);
        void setText(const wchar_t* value);
    };
    struct Mesh3D {
        const SimpleMesh* mesh = nullptr;
        matrix4 transform;
        Texture* texture = nullptr;
        dynHandle surface = kInvalidHandle;
        vector4 tint;
    };

    // Filter values.
    enum : uint32_t { FilterDamage = 1, FilterCollision = 2, FilterHealing = 3 };
    // Every clearing and display flag: the lowest 28 bits.
    static constexpr int kAllFlags = 268435455;

    static void Register(DebugRenderProxy* proxy);
    // Clears the registration whatever the argument.
    static void Unregister(DebugRenderProxy* proxy);
    static DebugRenderProxy* Registered() { return s_pProxy; }

    static void Display(float time, int flags);
    static bool FilterTest(unsigned value);
    static std::string GetFilterFlagsStrings();
    static void SetFilterFlagsStrings(std::string text);
    static void SetDisplay(const char* channel, bool shown);
    static void SetAutoClear(const char* channel, bool cleared);
    static void Clear(const char* channel, float time, int flags);

    static void Draw(const Point2D& record, const char* channel = "");
    static void Draw(const Line2D& record, const char* channel = "");
    static void Draw(const Tri2D& record, const char* channel = "");
    static void Draw(const Line& record, const char* channel = "");
    static void Draw(const Cube& record, const char* channel = "");
    static void Draw(const Sphere& record, const char* channel = "");
    static void Draw(const Cylinder& record, const char* channel = "");
    static void Draw(const Text3D& record, const char* channel = "");
    static void Draw(const Text2D& record, const char* channel = "");
    static void Draw(const WText2D& record, const char* channel = "");
    static void Draw(const Texture2D& record, const char* channel = "");
    static void Draw(const Mesh3D& record, const char* channel = "");

    // The view a 3D text is placed through: the scene view whose eye is nearest to the position,
    // with its view and projection matrices and its rectangle on the screen (left, right, bottom,
    // top in screen units). False when there is none. Installed by whoever owns the cameras;
    // without it no 3D text is drawn.
    typedef bool (*NearViewFn)(const vector3& position, matrix4& view, matrix4& projection, vector4& rect);
    static void SetNearViewFinder(NearViewFn finder) { s_nearView = finder; }
    static NearViewFn NearViewFinder() { return s_nearView; }

    static DebugRenderProxy* s_pProxy;

private:
    static NearViewFn s_nearView;
};

// The interface of a debug drawing implementation.
class DebugRenderProxy : public Core {
public:
    ~DebugRenderProxy() override = default;
    virtual void Display(float time, int flags) = 0;
    virtual void List(std::vector<const char*>& names) = 0;
    virtual bool FilterTest(unsigned value) = 0;
    virtual std::string GetFilterFlagsStrings() = 0;
    virtual void SetFilterFlagsStrings(std::string text) = 0;
    virtual void SetDisplay(const char* channel, bool shown) = 0;
    virtual bool GetDisplay(const char* channel) = 0;
    virtual void SetAutoClear(const char* channel, bool cleared) = 0;
    virtual bool GetAutoClear(const char* channel) = 0;
    virtual void Clear(const char* channel, float time, int flags) = 0;
    virtual void Draw(const DebugRender::Point2D& record, const char* channel) = 0;
    virtual void Draw(const DebugRender::Line2D& record, const char* channel) = 0;
    virtual void Draw(const DebugRender::Tri2D& record, const char* channel) = 0;
    virtual void Draw(const DebugRender::RectOutline& record, const char* channel) = 0;
    virtual void Draw(const DebugRender::OvalOutline& record, const char* channel) = 0;
    virtual void Draw(const DebugRender::QV2_Point& record, const char* channel) = 0;
    virtual void Draw(const DebugRender::Line& record, const char* channel) = 0;
    virtual void Draw(const DebugRender::Tri& record, const char* channel) = 0;
    virtual void Draw(const DebugRender::Cube& record, const char* channel) = 0;
    virtual void Draw(const DebugRender::Sphere& record, const char* channel) = 0;
    virtual void Draw(const DebugRender::Text2D& record, const char* channel) = 0;
    virtual void Draw(const DebugRender::WText2D& record, const char* channel) = 0;
    virtual void Draw(const DebugRender::Texture2D& record, const char* channel) = 0;
    virtual void Draw(const DebugRender::Text3D& record, const char* channel) = 0;
    virtual void Draw(const DebugRender::Mesh3D& record, const char* channel) = 0;
    virtual void Draw(const DebugRender::Cylinder& record, const char* channel) = 0;
    virtual void RegisterCB(void (*callback)()) = 0;
};

class DebugRenderProxyImp : public DebugRenderProxy {
public:
    // One channel.
    struct Frame {
        bool shown = true;
        bool autoClear = true;
        std::vector<DebugRender::Point2D> points2D;
        std::vector<DebugRender::Line2D> lines2D;
        std::vector<DebugRender::Tri2D> tris2D;
        std::vector<DebugRender::QV2_Point> points3D;
        std::vector<DebugRender::Line> lines3D;
        std::vector<DebugRender::Tri> tris3D;
        std::vector<DebugRender::Sphere> spheres;
        std::vector<DebugRender::Text2D> texts2D;
        std::vector<DebugRender::WText2D> wtexts2D;
        std::vector<DebugRender::Texture2D> textures2D;
        std::vector<DebugRender::Text3D> texts3D;
        std::vector<DebugRender::Mesh3D> meshes;
    };

    // At most this many meshes of a channel are drawn in each scene view.
    static constexpr int kMaxMeshes = 5000;
    // Primitives per batch reservation.
    static constexpr int kPointsPerReserve = 4096;
    static constexpr int kLinesPerReserve = 2048;
    static constexpr int kTrisPerReserve = 2048;

    // The default channel; the shared surface instances when a device is there; the filter flags
    // from the command-line option "DebugRenderFlags".
    DebugRenderProxyImp();
    ~DebugRenderProxyImp() override;

    void Display(float time, int flags) override;
    void List(std::vector<const char*>& names) override;
    bool FilterTest(unsigned value) override { return (value & m_filterFlags) != 0; }
    std::string GetFilterFlagsStrings() override;
    void SetFilterFlagsStrings(std::string text) override;
    void SetDisplay(const char* channel, bool shown) override;
    bool GetDisplay(const char* channel) override;
    void SetAutoClear(const char* channel, bool cleared) override;
    bool GetAutoClear(const char* channel) override;
    void Clear(const char* channel, float time, int flags) override;
    void Draw(const DebugRender::Point2D& record, const char* channel) override;
    void Draw(const DebugRender::Line2D& record, const char* channel) override;
    void Draw(const DebugRender::Tri2D& record, const char* channel) override;
    void Draw(const DebugRender::RectOutline& record, const char* channel) override;
    void Draw(const DebugRender::OvalOutline& record, const char* channel) override;
    void Draw(const DebugRender::QV2_Point& record, const char* channel) override;
    void Draw(const DebugRender::Line& record, const char* channel) override;
    void Draw(const DebugRender::Tri& record, const char* channel) override;
    void Draw(const DebugRender::Cube& record, const char* channel) override;
    void Draw(const DebugRender::Sphere& record, const char* channel) override;
    void Draw(const DebugRender::Text2D& record, const char* channel) override;
    void Draw(const DebugRender::WText2D& record, const char* channel) override;
    void Draw(const DebugRender::Texture2D& record, const char* channel) override;
    void Draw(const DebugRender::Text3D& record, const char* channel) override;
    void Draw(const DebugRender::Mesh3D& record, const char* channel) override;
    void Draw(const DebugRender::Cylinder& record, const char* channel) override;
    void RegisterCB(void (*callback)()) override { m_callback = callback; }

    // The 3D part of one channel in the current scene view, whose view matrix is given.
    void Display3DElements(Frame& frame, int flags, const matrix4& view);
    // The 2D part of one channel in the current output.
    void Display2DElements(Frame& frame);

    uint32_t filterFlags() const { return m_filterFlags; }
    // The channel of that name, or null.
    Frame* channel(const char* name);
    const std::map<std::string, Frame>& channels() const { return m_channels; }

    // What the displays draw, one line per batch reservation ("lines3d 2048"), text ("text2d
    // <font>|<text>", "text3d <font>|<text> <alpha>") and mesh run ("meshes 5000"), appended while a
    // log is set (the developer's console and the tests read it); null stops it.
    static void setDisplayLog(std::vector<std::string>* log) { s_log = log; }
    static void Log(const std::string& line);

    // The shared surface instances, invalid until a device is there.
    static dynHandle dbr_surf2Dpoints, dbr_surf2Dlines, dbr_surf2Dtris, dbr_surf3Dpoints, dbr_surf3Dlines,
        dbr_surf3Dtris, dbr_surf2Dtex;
    static uint32_t Mesh3D_Tint_Ident;

private:
    Frame& Channel(const char* name);
    // Makes the shared surface instances again when they are gone (a new device).
    static void EnsureSurfaces();

    std::map<std::string, Frame> m_channels;
    uint32_t m_filterFlags = 0;
    void (*m_callback)() = nullptr;
    static std::vector<std::string>* s_log;
};
