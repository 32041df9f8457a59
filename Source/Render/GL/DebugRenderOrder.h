// The orders the debug display sorts by: texts without a font first, then by font name with the
// greater names first (so each font is selected once); textured rectangles by their texture.
#pragma once

#include "Source/Render/GL/DebugRender.h"

bool CompareFont(const DebugRender::Text2D& a, const DebugRender::Text2D& b);
bool CompareFontW(const DebugRender::WText2D& a, const DebugRender::WText2D& b);
bool CompareTexture(const DebugRender::Texture2D& a, const DebugRender::Texture2D& b);
