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
#include "Source/Render/Objects/FatVertex.h"
#include "Source/Render/Objects/Mesh.h"

class DebugRenderProxy;
class Texture;

class DebugRender {
public:
    // Characters of a queued text, its terminator included: longer texts are cut to 127.
    static constexpr int kTextLength = 128;

    struct Point2D {
        float x = 0.0f, y = 0.0f;
        vector4 colour;
    };
    struct Line2D {
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
        vector4 colour;
        // The line's width in pixels.
        float w = 1.0f;
    };
    // A strip of lines drawn as given; the array is the queue's once drawn through Draw.
    struct Lines2DDupeVerts {
        int32_t count = 0;
        FatVertex* vertices = nullptr;
    };
    struct Tri2D {
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
        vector4 colour;
    };
    // Indexed triangles; the vertex array is the queue's once drawn through Draw, the indices the
    // caller's.
    struct Tris2DDupeVerts {
        uint32_t word = 0;
        FatVertex* vertices = nullptr;
        int32_t count = 0;
        const int* indices = nullptr;
    };
    struct RectOutline {
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
        vector4 colour;
    };
    struct OvalOutline {
        float x = 0.0f, y = 0.0f, radiusX = 0.0f, radiusY = 0.0f;
        vector4 colour;
        float w = 1.0f;
    };
    struct QV2_Point {
        vector3 position;
        vector4 colour;
    };
    struct Line {
        vector3 start, end;
        vector4 colour;
    };
    struct Tri {
        vector3 corners[3];
        vector4 colour;
    };
    // Corners 0 to 3 are one face in order around it, 4 to 7 the opposite face, k + 4 facing k.
    struct Cube {
        vector3 corners[8];
        vector4 colour;
    };
    // Drawn as a flat disc facing the camera.
    struct Sphere {
        vector3 centre;
        float radius = 0.0f;
        vector4 colour;
    };
    // Base centre, radii along x and z, height along y.
    struct Cylinder {
        vector3 base;
        float radiusX = 0.0f, radiusZ = 0.0f, height = 0.0f;
        vector4 colour;
        uint32_t segments = 0;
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
    // A rectangle showing the whole texture (not owned).
    struct Texture2D {
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
        Texture* texture = nullptr;
        vector4 colour;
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

    static void Draw(const Point2D& record, const char* channel = "");
    static void Draw(const Line2D& record, const char* channel = "");
    static void Draw(const Lines2DDupeVerts& record, const char* channel = "");
    static void Draw(const Tri2D& record, const char* channel = "");
    static void Draw(const Tris2DDupeVerts& record, const char* channel = "");
    static void Draw(const RectOutline& record, const char* channel = "");
    static void Draw(const OvalOutline& record, const char* channel = "");
    static void Draw(const QV2_Point& record, const char* channel = "");
    static void Draw(const Line& record, const char* channel = "");
    static void Draw(const Tri& record, const char* channel = "");
    static void Draw(const Cube& record, const char* channel = "");
    static void Draw(const Sphere& record, const char* channel = "");
    static void Draw(const Cylinder& record, const char* channel = "");
    static void Draw(const Text2D& record, const char* channel = "");
    static void Draw(const WText2D& record, const char* channel = "");
    static void Draw(const Texture2D& record, const char* channel = "");
    static void Draw(const Text3D& record, const char* channel = "");
    static void Draw(const WText3D& record, const char* channel = "");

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
    virtual void Draw(const DebugRender::Point2D& record, const char* channel) = 0;
    virtual void Draw(const DebugRender::Line2D& record, const char* channel) = 0;
    virtual void Draw(const DebugRender::Lines2DDupeVerts& record, const char* channel) = 0;
    virtual void Draw(const DebugRender::Tri2D& record, const char* channel) = 0;
    virtual void Draw(const DebugRender::Tris2DDupeVerts& record, const char* channel) = 0;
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
    virtual void Draw(const DebugRender::WText3D& record, const char* channel) = 0;
    virtual void Draw(const DebugRender::Cylinder& record, const char* channel) = 0;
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
    void Draw(const DebugRender::Point2D& record, const char* channel) override;
    void Draw(const DebugRender::Line2D& record, const char* channel) override;
    void Draw(const DebugRender::Lines2DDupeVerts& record, const char* channel) override;
    void Draw(const DebugRender::Tri2D& record, const char* channel) override;
    void Draw(const DebugRender::Tris2DDupeVerts& record, const char* channel) override;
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
    void Draw(const DebugRender::WText3D& record, const char* channel) override;
    void Draw(const DebugRender::Cylinder& record, const char* channel) override;

    // The 2D queues of one channel, over the whole screen.
    void Display2DElements(Frame& frame);

    // The channel of that name, or null.
    Frame* channel(const char* name);
    const std::map<std::string, Frame>& channels() const { return m_channels; }

    // stand-in: qv_rendercore_prevel
    // (the legacy font system comes with the fonts; until then each text is handed to this
    // printer, when one is set, with its font, colour, justification, screen point and shadow)
    struct PrintedText {
        const char* font;
        vector4 colour;
        int32_t justification;
        float x, y;
        std::wstring text;
        bool dropShadow;
        float shadowDx, shadowDy;
    };
    using TextPrinter = void (*)(const PrintedText& text);
    static void setTextPrinter(TextPrinter printer) { s_printer = printer; }
    static TextPrinter textPrinter() { return s_printer; }

private:
    Frame& Channel(const char* name);
    static TextPrinter s_printer;

    std::map<std::string, Frame> m_channels;
};
