#include "Source/Engine/UIGraphic.h"

#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

UIGraphicRecorder::Draw& Record(const UIGraphic* graphic, float detail, float time, float value, const vector4& colour)
{
    UIGraphicRecorder::Draw d{};
    d.graphic = graphic;
    d.detail = detail;
    d.time = time;
    d.value = value;
    d.colour = colour;
    UIGraphicRecorder::draws().push_back(d);
    return UIGraphicRecorder::draws().back();
}

}  // namespace

UIGraphic::UIGraphic(LuaConfig& config, const char* kind) : m_kind(kind)
{
    if (config.GetType("LODs") == LuaConfig::LT_Table) {
        config.PushTable("LODs");
        config.GetString("2", m_lodName);
        config.PopTable();
    }
}

UIGraphic::~UIGraphic() = default;

UIGraphic2D::UIGraphic2D(LuaConfig& config, const char* kind, const vector4& defaultColour)
    : UIGraphic(config, kind), colour(defaultColour)
{
}

void UIGraphic2D::getScale(vector2& out) const { out = vector2(0.0f, 0.0f); }

void UIGraphic2D::render(const PrimRectangle* rect, float detail, float time)
{
    UIGraphicRecorder::Draw& d = Record(this, detail, time, value, colour);
    d.rect = rect != nullptr ? *rect : PrimRectangle{0.0f, 0.0f, 0.0f, 0.0f};
    d.text = text != nullptr ? text : L"";
}

UIGraphicMesh2D::UIGraphicMesh2D(LuaConfig& config) : UIGraphic2D(config, "mesh2D", vector4(0.0f, 0.0f, 0.0f, 0.0f)) {}

UIGraphicText2D::UIGraphicText2D(LuaConfig& config) : UIGraphic2D(config, "text2D", vector4(1.0f, 1.0f, 1.0f, 1.0f)) {}

UIGraphicTexture2D::UIGraphicTexture2D(LuaConfig& config)
    : UIGraphic2D(config, "texture2D", vector4(1.0f, 1.0f, 1.0f, 1.0f))
{
}

UIGraphic3D::UIGraphic3D(LuaConfig& config, const char* kind) : UIGraphic(config, kind) {}

void UIGraphic3D::render(const matrix4& transform, float detail, float time)
{
    UIGraphicRecorder::Draw& d = Record(this, detail, time, value, colour);
    d.is3D = true;
    d.transform = transform;
}

UIGraphicMesh::UIGraphicMesh(LuaConfig& config, bool) : UIGraphic3D(config, "mesh") {}

std::vector<UIGraphicRecorder::Draw>& UIGraphicRecorder::draws()
{
    static std::vector<Draw> list;
    return list;
}
