/*
 * Files glyph vertices under typeface, page and colour, and has each typeface draw its own pages.
 */
#include "Source/Render/Objects/CompiledText.h"

#include "Source/Render/Objects/Typeface.h"

bool CompiledText::ColourLess::operator()(const vector4& a, const vector4& b) const
{
    if (a.x != b.x)
        return a.x < b.x;
    if (a.y != b.y)
        return a.y < b.y;
    if (a.z != b.z)
        return a.z < b.z;
    return a.w < b.w;
}

std::vector<FatVertex>& CompiledText::getVertices(Typeface* typeface, int page, const vector4& colour)
{
    // Map nodes do not move, so the reference stays good while other runs are added, until clear.
    return m_faces[typeface][page][colour];
}

void CompiledText::print(rndTable* table)
{
    for (auto& [face, pages] : m_faces)
        face->print(table, pages);
}
