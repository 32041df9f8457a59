// Debug drawing of the legacy edition: any code queues shapes and texts on named channels; once
// per frame the in-game drawing asks for every channel that is shown to be drawn through the
// legacy renderer and for the channels that clear themselves to be emptied.
//
// `DebugRender` is a static front end that forwards every call to the one registered
// implementation (none: every call is ignored). `DebugRenderProxyImp` keeps one Frame of fourteen
// queues per channel name, in name order; the empty name is the default channel. A new channel is
// shown and clears itself. Rectangles, ovals, cubes and cylinders become lines when queued.
//
// Records are copied when queued; the textures and font-name strings they point to must stay valid
// until the channel is drawn or cleared. The vertex arrays of Lines2DDupeVerts and Tris2DDupeVerts
// entries are handed over: clearing leaves those two queues alone, and their arrays are freed with
// the channel. 2D positions are screen units (0 to 1 from the bottom left); 3D positions are world
// coordinates drawn with the current camera matrices. Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/DebugRenderShapes.h"
#include "Source/Render/Objects/FatVertex.h"
#include "Source/Render/Objects/Mesh.h"

class DebugRenderProxy;
class Texture;

// Every kind of record a channel queues, in queue order, and the shapes turned into them.
#define QV_DEBUG_QUEUE_KINDS(X)                                                                      \
    X(Point2D) X(Line2D) X(Lines2DDupeVerts) X(Tri2D) X(Tris2DDupeVerts) X(RectOutline) X(OvalOutline) \
        X(QV2_Point) X(Line) X(Tri) X(Cube) X(Sphere) X(Text2D) X(WText2D) X(Texture2D) X(Text3D)      \
            X(WText3D) X(Cylinder)

class DebugRender : public DebugRenderShapes {
public:
    // Characters of a queued text, its terminator included: longer texts are cut to 127.
    static constexpr int kTextLength = 128;

    // A strip of lines drawn as given; the array is the queue's once drawn through Draw.
    struct Lines2DDupeVerts {
        int32_t count = 0;
        FatVertex* vertices = nullptr;
    };
    // Indexed triangles; the vertex array is the queue's once drawn through Draw, the indices the
    // caller's.
    struct Tris2DDupeVerts {
        uint32_t word = 0;
        FatVertex* vertices = nullptr;
        int32_t count = 0;
        const int* indices = nullptr;
    };
    // Drawn as a flat disc facing the camera.
    struct Sphere {
        vector3 centre;
        float radius = 0.0f;
        vector4 colour;
    };
    // Justifications are the font system's (0 left, 1 right, 2 centre); a null font is "default".
    struct Text2D {
        float x = 0.0f, y = 0.0f;
        char text[kTextLength] = {};
        vector4 colour;
        int32_t justification = 0;
        const char* font = nullptr;
    };
    struct WText2D {
        float x = 0.0f, y = 0.0f;
        wchar_t text[kTextLength] = {};
        vector4 colour;
        int32_t justification = 0;
        const char* font = nullptr;
        uint8_t dropShadow = 0;
        float shadowDx = 0.0f, shadowDy = 0.0f;
    };
    struct Text3D {
        vector3 position;
        char text[kTextLength] = {};
        vector4 colour;
        // Screen units added to the projected height.
        float verticalOffset = 0.0f;
        int32_t justification = 0;
        const char* font = nullptr;
    };
    // Queued and cleared, not drawn.
    struct WText3D {
        vector3 position;
        wchar_t text[kTextLength] = {};
        vector4 colour;
        float verticalOffset = 0.0f;
        int32_t justification = 0;
        const char* font = nullptr;
    };

    static void Register(DebugRenderProxy* proxy);
    // Clears the registration whatever the argument.
    static void Unregister(DebugRenderProxy* proxy);
    static DebugRenderProxy* Registered() { return s_pProxy; }

    static void Display();
    static void SetDisplay(const char* channel, bool shown);
    static void SetAutoClear(const char* channel, bool cleared);
    static void Clear(const char* channel);

#define QV_DEBUG_QUEUE(Kind) static void Draw(const Kind& record, const char* channel = "");
    QV_DEBUG_QUEUE_KINDS(QV_DEBUG_QUEUE)
#undef QV_DEBUG_QUEUE

    static DebugRenderProxy* s_pProxy;
};

// True when the first line is the narrower.
bool CompareLine(const DebugRender::Line2D& a, const DebugRender::Line2D& b);

// The interface of a debug drawing implementation.
class DebugRenderProxy : public Core {
public:
    ~DebugRenderProxy() override = default;
    virtual void Display() = 0;
    virtual void List(std::vector<const char*>& names) = 0;
    virtual void SetDisplay(const char* channel, bool shown) = 0;
    virtual bool GetDisplay(const char* channel) = 0;
    virtual void SetAutoClear(const char* channel, bool cleared) = 0;
    virtual bool GetAutoClear(const char* channel) = 0;
    virtual void Clear(const char* channel) = 0;
#define QV_DEBUG_QUEUE(Kind) virtual void Draw(const DebugRender::Kind& record, const char* channel) = 0;
    QV_DEBUG_QUEUE_KINDS(QV_DEBUG_QUEUE)
#undef QV_DEBUG_QUEUE
};

class DebugRenderProxyImp : public DebugRenderProxy {
public:
    // One channel: its switches, then a queue per kind.
    struct Frame {
        Frame() = default;
        // Frees the arrays of the vertex-array queues.
        ~Frame();
        Frame(const Frame&) = delete;
        Frame& operator=(const Frame&) = delete;

        uint8_t shown = 1;
        uint8_t autoClear = 1;
        std::vector<DebugRender::Point2D> points2D;
        std::vector<DebugRender::Line2D> lines2D;
        std::vector<DebugRender::Lines2DDupeVerts> lineArrays2D;
        std::vector<DebugRender::Tri2D> tris2D;
        std::vector<DebugRender::Tris2DDupeVerts> triArrays2D;
        std::vector<DebugRender::QV2_Point> points3D;
        std::vector<DebugRender::Line> lines3D;
        std::vector<DebugRender::Tri> tris3D;
        std::vector<DebugRender::Sphere> spheres;
        std::vector<DebugRender::Text2D> texts2D;
        std::vector<DebugRender::WText2D> wtexts2D;
        std::vector<DebugRender::Texture2D> textures2D;
        std::vector<DebugRender::Text3D> texts3D;
        std::vector<DebugRender::WText3D> wtexts3D;
    };

    // Vertices staged per batch: a batch is drawn before a primitive would take it past 1279.
    static constexpr int kStagingVertices = 1280;
    // Triangles of a sphere's disc.
    static constexpr int kSphereTriangles = 16;

    // With the default channel.
    DebugRenderProxyImp();
    ~DebugRenderProxyImp() override;

    // Draws every shown channel in name order and empties the ones that clear themselves.
    void Display() override;
    void List(std::vector<const char*>& names) override;
    void SetDisplay(const char* channel, bool shown) override;
    bool GetDisplay(const char* channel) override;
    void SetAutoClear(const char* channel, bool cleared) override;
    bool GetAutoClear(const char* channel) override;
    // Empties every queue of the named channel but the two vertex-array ones; nothing for an
    // unknown or null name.
    void Clear(const char* channel) override;
#define QV_DEBUG_QUEUE(Kind) void Draw(const DebugRender::Kind& record, const char* channel) override;
    QV_DEBUG_QUEUE_KINDS(QV_DEBUG_QUEUE)
#undef QV_DEBUG_QUEUE

    // The 2D queues of one channel, over the whole screen.
    void Display2DElements(Frame& frame);

    // The channel of that name, or null.
    Frame* channel(const char* name);
    const std::map<std::string, Frame>& channels() const { return m_channels; }

private:
    Frame& Channel(const char* name);

    std::map<std::string, Frame> m_channels;
};
