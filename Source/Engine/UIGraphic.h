// The interface's small drawable graphics that overlay templates are built from: 2D meshes,
// texts and textures placed in a screen rectangle, and 3D meshes placed by a matrix. Each is made
// from its Lua description (the table on top of the LuaConfig's stack) and holds a value, a colour
// and a text that its owner sets before each draw.
//
// Every draw is recorded (UIGraphicRecorder) with what it was given, so that the owners' placement
// and parameters can be checked without a device. 3D meshes are also drawn: with a device, each
// draw queues the chosen level's mesh with the debug drawing (its default channel), which draws it
// later in the frame. The 2D kinds are recorded only. Game thread only.
#pragma once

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

class UIGraphic2D : public UIGraphic {
public:
    // The graphic's own size in pixels (0, 0 for meshes and texts).
    virtual void getScale(vector2& out) const;
    virtual void render(const PrimRectangle* rect, float detail, float time);

    float value = 1.0f;
    vector4 colour;
    const wchar_t* text = nullptr;

protected:
    UIGraphic2D(LuaConfig& config, const char* kind, const vector4& defaultColour);
};

class UIGraphicMesh2D : public UIGraphic2D {
public:
    explicit UIGraphicMesh2D(LuaConfig& config);
};

class UIGraphicText2D : public UIGraphic2D {
public:
    explicit UIGraphicText2D(LuaConfig& config);
};

class UIGraphicTexture2D : public UIGraphic2D {
public:
    explicit UIGraphicTexture2D(LuaConfig& config);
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
    };

    static std::vector<Draw>& draws();
    static void clear() { draws().clear(); }
};
