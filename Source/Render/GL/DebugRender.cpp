#include "Source/Render/GL/DebugRender.h"

#include "Source/Engine/StandIn.h"

namespace {
uint32_t gFilter = 0;
std::vector<std::string> gTexts;
}  // namespace

void DebugRender::Clear(const char*, float, uint32_t mask) { StandIn::record("DebugRender::Clear", mask); }

bool DebugRender::FilterTest(uint32_t category) { return category < 32 && (gFilter & (1u << category)) != 0; }

void DebugRender::SetFilter(uint32_t category, bool on)
{
    if (category >= 32)
        return;
    gFilter = on ? (gFilter | (1u << category)) : (gFilter & ~(1u << category));
}

void DebugRender::Draw(const Text3D&, const char* text) { gTexts.emplace_back(text != nullptr ? text : ""); }

const std::vector<std::string>& DebugRender::drawnTexts() { return gTexts; }

void DebugRender::clearDrawnTexts() { gTexts.clear(); }
