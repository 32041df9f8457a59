// The recording renderer table of the legacy drawing kit installed as the render objects' table
// while the capture lives, with the primitives' vertices and the multiplied matrices kept as well
// (the kit's record keeps only the numbers a slot is passed).
#pragma once

#include <string>
#include <vector>

#include "Source/Mathlib/matrix4.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/FatVertex.h"
#include "Source/Render/Objects/Mesh.h"
#include "tests/Support/GL/RglKit.h"

class PrevelDrawCapture {
public:
    struct Primitive {
        PrimitiveType type;
        std::vector<FatVertex> vertices;
        unsigned int components;
    };

    PrevelDrawCapture()
    {
        RglKit::ResetAnswers();
        primitives.clear();
        matrices.clear();
        m_table = RglKit::MakeTable();
        m_record = m_table.renderPrimitive;
        s_record = m_record;
        m_table.renderPrimitive = &RenderPrimitive;
        m_recordMatrix = m_table.multMatrix;
        s_recordMatrix = m_recordMatrix;
        m_table.multMatrix = &MultMatrix;
        m_previous = Core::m_gl;
        Core::m_gl = &m_table;
    }
    ~PrevelDrawCapture() { Core::m_gl = m_previous; }
    PrevelDrawCapture(const PrevelDrawCapture&) = delete;
    PrevelDrawCapture& operator=(const PrevelDrawCapture&) = delete;

    void clear()
    {
        primitives.clear();
        matrices.clear();
        RglKit::Calls().clear();
    }
    std::vector<Primitive> of(PrimitiveType type) const
    {
        std::vector<Primitive> out;
        for (const Primitive& p : primitives)
            if (p.type == type)
                out.push_back(p);
        return out;
    }
    // Calls of a slot of the table (by its member name).
    size_t count(const std::string& slot) const { return RglKit::CallsOf(slot).size(); }

    static inline std::vector<Primitive> primitives;
    static inline std::vector<matrix4> matrices;

private:
    static void RenderPrimitive(PrimitiveType type, int count, FatVertex const* vertices, unsigned int components)
    {
        primitives.push_back({type, std::vector<FatVertex>(vertices, vertices + (count > 0 ? count : 0)), components});
        s_record(type, count, vertices, components);
    }
    static void MultMatrix(matrix4 const& m)
    {
        matrices.push_back(m);
        s_recordMatrix(m);
    }

    rndTable m_table{};
    rndTable* m_previous = nullptr;
    void (*m_record)(PrimitiveType, int, FatVertex const*, unsigned int) = nullptr;
    void (*m_recordMatrix)(matrix4 const&) = nullptr;
    static inline void (*s_record)(PrimitiveType, int, FatVertex const*, unsigned int) = nullptr;
    static inline void (*s_recordMatrix)(matrix4 const&) = nullptr;
};
