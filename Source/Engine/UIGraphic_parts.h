// The pieces of the interface graphics that their files share: the colour and "LODs" readers and
// the warning family. Each edition's mesh files read levels in their own way; both read colours
// alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/UIGraphic.h"

class LuaConfig;

namespace uigraphic {

constexpr uint32_t kWarnGraphic = 0x55494752;  // 'UIGR'

// "colour" of the current table (up to four numbers over `colour`); false when there is none.
bool ReadColour(LuaConfig& config, vector4& colour);

// The "LODs" list of the current table into levels sorted by threshold; the 3D mesh's thresholds
// are distances, kept squared.
void ReadLevels(LuaConfig& config, std::vector<UIGraphic2D::Level>& levels);
void ReadLevels(LuaConfig& config, std::vector<UIGraphicMesh::Level>& levels);

// A 2D mesh's "texture" laid on its levels' meshes, where its edition's meshes hold one.
void LayTexture(std::vector<UIGraphic2D::Level>& levels, const std::string& name);

}  // namespace uigraphic
