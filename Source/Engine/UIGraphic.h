// The interface's small drawable graphics that overlay templates are built from: 2D meshes,
// texts and textures placed in a screen rectangle, and 3D meshes placed by a matrix. Each is made
// from its Lua description (the table on top of the LuaConfig's stack) and holds a value, a colour
// and a text that its owner sets before each draw.
//
// Every draw is recorded (UIGraphicRecorder) with what it was given, so that the owners' placement
// and parameters can be checked without a device. Each draw also queues what it shows with the
// debug drawing, which draws it later in the frame (its 3D pass first, then its 2D pass over it):
// 3D meshes into the default channel, and, with a device, the chosen level's mesh; 2D texts,
// triangles, lines and textured rectangles in screen units into the channel that
// UIGraphic2D::setDebugRenderFrame names (the default one unless a caller sets another around its
// own drawing). Texts are drawn by the font system in the font their level names. Game thread
// only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Render/GL/gfxHeap.h"

#include "Source/Engine/PrimRectangle.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "Source/Mathlib/vector2.h"
#include "Source/Mathlib/vector4.h"

class LuaConfig;
class SimpleMesh;
struct FatVertex;
class Texture;

class UIGraphic {
public:
    virtual ~UIGraphic();

    // What the description names: the kind ("mesh2D", "text2D", "texture2D", "mesh") and the
    // first name of its "LODs" list (empty when there is none).
    const std::string& kind() const { return m_kind; }
    const std::string& lodName() const { return m_lodName; }

protected:
    UIGraphic(LuaConfig& config, const char* kind);

private:
    std::string m_kind;
    std::string m_lodName;
};

// The 2D graphics share their levels (a threshold on the item's screen area and a name: a mesh
// path below "data:", a font name or a texture name; "nothing" is a level that draws nothing),
// their render flags ("renderFlags", a list of the names below, any case; others are ignored) and
// their value, colour and text. The level is chosen per draw from the current one, moving only as
// far as the detail asks.
class UIGraphic2D : public UIGraphic {
public:
    enum RenderFlag : uint32_t {
        ScaleX = 0x1,
        ScaleY = 0x2,
        StretchX = 0x4,
        StretchY = 0x8,
        FromLeft = 0x10,
        FromRight = 0x20,
        FromTop = 0x40,
        FromBottom = 0x80,
        Coloured = 0x100,
        JustifyRight = 0x200,
        JustifyTop = 0x400,
        JustifyHorizCentre = 0x800,
        JustifyVertCentre = 0x1000,
        ClipTop = 0x2000,
        ClipBottom = 0x4000,
        ClipLeft = 0x8000,
        ClipRight = 0x10000,
        Textured = 0x20000,
    };

    struct Level {
        std::string name;
        float threshold = 0.0f;
        // A 2D mesh level's mesh and its extents (width, height and the stretch reference point in
        // the mesh's x and z), taken when it is first read.
        SimpleMesh* mesh = nullptr;
        float width = 0.0f, height = 0.0f, referenceX = 0.0f, referenceY = 0.0f;
        bool read = false;
    };

    ~UIGraphic2D() override;

    // The graphic's own size in pixels (0, 0 for meshes and texts).
    virtual void getScale(vector2& out) const;
    // Records the draw; the kinds queue their primitives.
    virtual void render(const PrimRectangle* rect, float detail, float time);

    const std::vector<Level>& levels() const { return m_levels; }
    int currentLevel() const { return m_current; }
    void setLOD(float detail);
    uint32_t renderFlags() const { return m_flags; }

    // The debug drawing channel 2D graphics queue into (the default channel: an empty name).
    static void setDebugRenderFrame(const char* name);
    static const char* debugRenderFrame();

    float value = 1.0f;
    vector4 colour;
    const wchar_t* text = nullptr;
    float lineWeight = 1.0f;

protected:
    UIGraphic2D(LuaConfig& config, const char* kind, const vector4& defaultColour);

    std::vector<Level> m_levels;
    int m_current = 0;
    uint32_t m_flags = 0;
};

// A 2D mesh: its levels' meshes lie in their files' x-z plane (x to screen x, z to screen y) and
// are placed in the draw's rectangle by the render flags: scaled by its width and height, stretched
// beyond their reference point, moved to its right or top edge, and clipped at a line the value
// sets. Indexed meshes give triangles, others lines (vertex pairs) in the line weight.
class UIGraphicMesh2D : public UIGraphic2D {
public:
    explicit UIGraphicMesh2D(LuaConfig& config);
    void render(const PrimRectangle* rect, float detail, float time) override;

    // The screen positions of `count` mesh vertices (x and z taken) for a level with the given
    // extents, drawn into `rect` with `flags` and `value`.
    static void place(const FatVertex* vertices, int count, const Level& level, const PrimRectangle& rect,
                      uint32_t flags, float value, float* xy);

private:
    SimpleMesh* levelMesh(Level& level);
};

// A text in the font of its level, at the rectangle's bottom left corner, left, right
// ("justifyRight") or centred ("justifyHorizCentre") there; at most 255 characters. With
// "dropshadow" a black shadow one pixel right and one down.
class UIGraphicText2D : public UIGraphic2D {
public:
    explicit UIGraphicText2D(LuaConfig& config);
    void render(const PrimRectangle* rect, float detail, float time) override;

    bool dropshadow = false;
};

// A texture over the whole rectangle, mirrored left to right with "justifyRight" and top to bottom
// with "justifyTop", in its colour when one is given, else as it is. The textures are read on the
// first draw with a device; one that cannot be read is reported once, naming it, and its level
// draws nothing.
class UIGraphicTexture2D : public UIGraphic2D {
public:
    explicit UIGraphicTexture2D(LuaConfig& config);
    ~UIGraphicTexture2D() override;
    // The first level's texture size in pixels (0, 0 until it is read or when there is none).
    void getScale(vector2& out) const override;
    void render(const PrimRectangle* rect, float detail, float time) override;

private:
    TextureProxy* levelTexture(size_t index);

    std::vector<TextureProxy*> m_textures;
    std::vector<bool> m_textureRead;
};

class UIGraphic3D : public UIGraphic {
public:
    virtual void render(const matrix4& transform, float detail, float time);

    float value = 1.0f;
    vector4 colour = vector4(1.0f, 1.0f, 1.0f, 1.0f);

protected:
    UIGraphic3D(LuaConfig& config, const char* kind);
};

// A 3D mesh with levels of detail: "LODs" alternates a threshold (a distance, kept squared) and a
// mesh path below "data:"; "nothing" is a level that draws nothing. "colour" (four numbers, white
// by default; any channel not 0 makes it coloured), "texture" (a texture name, found below "data:"
// unless it carries an alias, laid on every level's mesh by its first texture coordinate; an
// animated texture shows the frame of the draw's time) and "surface" (drawn with that surface
// instead of the shared ones). The meshes and the texture are read on the first draw with a
// device, so that templates can be built and recorded without one; a mesh that cannot be read is
// reported once, naming its file, and its level draws nothing; a texture that cannot be read is
// reported once, naming it, and the graphic draws nothing at any level. The graphic holds one
// reference to its texture until it goes, so it must go before the texture registry does (the
// game's templates go with the game, the registry with the renderer).
class UIGraphicMesh : public UIGraphic3D {
public:
    UIGraphicMesh(LuaConfig& config, bool optimise);
    ~UIGraphicMesh() override;

    // Records the draw; with a device, queues the level chosen for `detail` (a squared distance)
    // with the transform and the colour.
    void render(const matrix4& transform, float detail, float time) override;

    struct Level {
        std::string path;
        float threshold = 0.0f;
        SimpleMesh* mesh = nullptr;
        bool read = false;
    };
    const std::vector<Level>& levels() const { return m_levels; }
    int currentLevel() const { return m_current; }
    // Moves the current level only as far as `detail` asks: down while the level's threshold lies
    // above it, then up while the next level's threshold lies below it.
    void setLOD(float detail);
    bool isColoured() const { return m_coloured; }
    bool isTextured() const { return !m_textureName.empty(); }
    const std::string& textureName() const { return m_textureName; }
    // The shared surface this graphic draws a mesh with: 2 "ovr_texrgb" when coloured and
    // textured, 3 "ovr_tex" when textured only, 1 "ovr_rgblines" for a coloured line mesh (no
    // indices), 0 "ovr_rgb" for a coloured triangle mesh; -1 when neither coloured nor textured.
    static int surfaceIndex(bool coloured, bool textured, const SimpleMesh& mesh);
    int surfaceIndex(const SimpleMesh& mesh) const { return surfaceIndex(m_coloured, isTextured(), mesh); }
    static const char* sharedSurfaceName(int index);
    // The texture's frame at `time`: read on the first call (a failure reported once, naming the
    // texture); null when the graphic has none or it cannot be read.
    Texture* texture(float time);
    bool textureFailed() const { return m_textureFailed; }

    float lineWeight = 1.0f;

private:
    SimpleMesh* levelMesh(Level& level);

    std::vector<Level> m_levels;
    int m_current = 0;
    bool m_optimise = false;
    bool m_coloured = true;
    std::string m_textureName;
    TextureProxy m_texture;
    bool m_textureRead = false;
    bool m_textureFailed = false;
    std::string m_surfaceName;
    dynHandle m_surface = kInvalidHandle;
};

// The draws of interface graphics, in order.
class UIGraphicRecorder {
public:
    struct Draw {
        const UIGraphic* graphic;
        bool is3D;
        PrimRectangle rect;
        matrix4 transform;
        float detail;
        float time;
        float value;
        vector4 colour;
        std::wstring text;
        // The blend factors requested of the device when the draw was made (source colour, source
        // alpha, destination colour, destination alpha), as the caller set them around its drawing.
        uint32_t blendOps[4];
    };

    static std::vector<Draw>& draws();
    static void clear() { draws().clear(); }
};
