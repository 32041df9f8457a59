// The interface's small drawable graphics that overlay templates are built from: 2D meshes,
// texts and textures placed in a screen rectangle, and 3D meshes placed by a matrix. Each is made
// from its Lua description (the table on top of the LuaConfig's stack) and holds a value, a colour
// and a text that its owner sets before each draw.
//
// Until the interface draws them through the renderer, every draw is recorded (UIGraphicRecorder)
// with what it was given, so that the owners' placement and parameters can be checked. Game
// thread only.
#pragma once

#include <string>
#include <vector>

#include "Source/Engine/PrimRectangle.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector2.h"
#include "Source/Mathlib/vector4.h"

class LuaConfig;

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

class UIGraphicMesh : public UIGraphic3D {
public:
    UIGraphicMesh(LuaConfig& config, bool optimise);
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
