// A compiled text: the quads of labels grouped by typeface, page and colour (four FatVertex
// records a glyph), so that a label draws with one bind per page and one colour per run. Maps are
// ordered (typefaces by address only decide the drawing order of separate typefaces, never what a
// run holds). Game thread only.
#pragma once

#include <map>
#include <vector>

#include "Source/Mathlib/vector4.h"
#include "Source/Render/Objects/FatVertex.h"

class Typeface;
struct rndTable;

class CompiledText {
public:
    // Red, then green, then blue, then alpha.
    struct ColourLess {
        bool operator()(const vector4& a, const vector4& b) const;
    };
    using Runs = std::map<vector4, std::vector<FatVertex>, ColourLess>;
    using Pages = std::map<int, Runs>;

    void clear() { m_faces.clear(); }
    // Found or made, level by level; a new run is empty.
    std::vector<FatVertex>& getVertices(Typeface* typeface, int page, const vector4& colour);
    void print(rndTable* table);

    bool empty() const { return m_faces.empty(); }
    const std::map<Typeface*, Pages>& faces() const { return m_faces; }

private:
    std::map<Typeface*, Pages> m_faces;
};
