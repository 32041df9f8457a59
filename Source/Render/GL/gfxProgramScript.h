// Reading the ".prog" scripts of GLSL programs and the value declarations that programs and
// surfaces share ("local int2 name 3 4", "local tex name ..."). What the script says is gathered
// here without a device; gfxProgram.cpp compiles the sources and resolves the uniforms.
//
// A script has a source phase up to "compile" and a declaration phase after it; the reader hands
// them out one after the other, so that a program that does not link reads no further. On every
// line a "debugReload [seconds]" sets the reload period when the workspace allows reloads.
//
// Device-free: nothing here includes GL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/GL/gfxScript.h"
#include "Source/Render/GL/gfxTypes.h"

// A value type word: "int", "float" or "vec" with an optional element count (1 to 4, default 1),
// or "tex" (one texture). False for another word or a count below 1; counts above 4 are 4.
bool HELP_ParseValueType(const char* word, dataType& type, int& count);
// The attribute bit of a program's input name ("pos" 1 ... "misc1" 2048), 0 for none.
uint32_t HELP_ProgAttributeBit(const char* name);
// The matrix kind of a "matrix" line's kind word (0 to 7), -1 for none.
int HELP_ProgMatrixKind(const char* word);

struct progMatrixDecl {
    matrixType kind;
    std::string uniform;
};
struct progGlobalDecl {
    uint32_t identifier;  // of the global's name, case-sensitive
    std::string uniform;
};
struct progLocalDecl {
    dataType type;
    int count;
    std::string uniform;
    float numbers[4];
};

// What a program script asks for.
struct progSources {
    // Vertex, fragment, geometry: the texts in order.
    std::vector<std::string> lists[3];
    bool compile = false;
};
struct progDecls {
    uint32_t attributeMask = 0;
    // The last positive ring size given, 0 for none.
    int32_t ringSize = 0;
    std::vector<progMatrixDecl> matrices;
    std::vector<progGlobalDecl> globals;
    std::vector<progLocalDecl> locals;
    // The declaration lines that bind nothing, each quoted with why ("'matrix view u_v': no
    // matrix kind 'view'"), in script order.
    std::vector<std::string> faults;
};

// What the shader sources ask for that the declarations do not give, by name in source order:
// the vertex inputs ("in <type> <name>;" of the vertex sources, named as the script's input
// words) outside the attribute mask, then the uniforms ("uniform <type> <name>;", an array by its
// name; blocks aside) that no matrix, global or local line binds. A program missing one draws
// with that value unset, which shows as nothing drawn rather than as an error.
std::vector<std::string> HELP_ProgUnboundBindings(const progSources& sources, const progDecls& decls);

// The reload timing a script's "debugReload" lines set.
struct progReload {
    bool allowed = false;
    float displayTimer = 0.0f;
    float* period = nullptr;
    float* next = nullptr;
};

class progScriptReader {
public:
    // Opens the script in the program scope.
    progScriptReader(const char* path, const progReload& reload);

    // The source phase: sources read (shader files from "data:shaders\gl_prog\"; one that cannot be
    // read is traced with its path and adds nothing) until "compile" or the end.
    void ReadSources(progSources& sources);
    // The declaration phase: the rest of the script; a line that binds nothing is kept in
    // `decls.faults` with why.
    void ReadDeclarations(progDecls& decls);
    int32_t conditionsConsulted() const { return m_spool.conditionsConsulted(); }
    // Whether the script itself could be read; its lines read so far.
    bool scriptRead() const { return m_spool.firstFileRead(); }
    int32_t linesRead() const { return m_spool.linesReturned(); }

private:
    // The next line split as "%15s %31s %n"; false at the end.
    bool NextLine();

    HELP_Spool m_spool;
    progReload m_reload;
    char m_keyword[16] = {};
    char m_argument[32] = {};
    const char* m_rest = "";
};
