// The ARB program managers: two singletons that load the game's assembly GPU programs from fixed
// lists of files when the renderer starts and bind one of them by a small number. State blocks
// call the selection functions with their integer operand. The fragment manager patches the two
// shadow programs to sample their first texture as a shadow map.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Source/Render/GL/rglTable.h"

enum eVertexPrograms : uint32_t { vpNone = 0, vpAsteroid0 = 1, vpAsteroid1 = 2, vpAsteroidLit = 3 };

enum eFragmentPrograms : uint32_t {
    fpNone = 0,
    fpShip,
    fpShipLightPassAdditive,
    fpShipBasePass,
    fpShipGlowPass,
    fpBadge,
    fpAdditive,
    fpShipBaseWithBadgePass,
    fpThruster,
    fpThrusterLightPassAdditive,
    fpThrusterBasePass,
    fpThrusterGlowPass,
    fpMegalith,
    fpMegalithGlowPass,
    fpShadowAndLight,
    fpCount
};

class VertexProgram;
class FragmentProgram;

// The file names of the programs, by number ("" where the number has none).
extern const char* const kVertexProgramNames[10];
extern const char* const kFragmentProgramNames[15];

// Inserts the shadow option before the first precision hint and makes texture 0 a shadow map in
// every texture declaration; the text of any other program is left as it is.
std::string rglShadowPatch(const std::string& name, const std::string& text);

class VertexProgramManager {
public:
    using eVertexProgramsInternal = uint32_t;

    static bool startup();
    static bool shutdown();
    static bool release();
    static VertexProgramManager* instance() { return m_instance; }
    // Loads every program; false in every case (the caller ignores it).
    bool initialize(rndTable* gl);
    static void setVertexProgram(eVertexPrograms p);

    const std::map<eVertexProgramsInternal, VertexProgram*>& programs() const { return m_programs; }
    rndTable* table() const { return m_gl; }

private:
    static VertexProgramManager* m_instance;
    rndTable* m_gl = nullptr;
    std::map<eVertexProgramsInternal, VertexProgram*> m_programs;
};

class VertexProgram {
public:
    VertexProgram(VertexProgramManager::eVertexProgramsInternal number, std::string const& name);
    static bool loadProgram(std::string const& name, std::string& text);
    void createProgram(std::string const& text);

    const std::string& name() const { return m_name; }
    uint32_t handle() const { return m_handle; }
    VertexProgramManager::eVertexProgramsInternal number() const { return m_number; }

private:
    std::string m_name;
    uint32_t m_handle = 0;
    VertexProgramManager::eVertexProgramsInternal m_number;
};

class FragmentProgramManager {
public:
    static bool startup();
    static bool shutdown();
    static bool release();
    static FragmentProgramManager* instance() { return m_instance; }
    // Loads every program; false (with the trace naming the command-line way out) when any failed.
    bool initialize(rndTable* gl);
    static void setFragmentProgram(eFragmentPrograms p);

    const std::map<eFragmentPrograms, FragmentProgram*>& programs() const { return m_programs; }
    rndTable* table() const { return m_gl; }

private:
    static FragmentProgramManager* m_instance;
    rndTable* m_gl = nullptr;
    std::map<eFragmentPrograms, FragmentProgram*> m_programs;
};

class FragmentProgram {
public:
    bool Initialize(std::string const& name, bool strict);
    static bool loadProgram(std::string const& name, std::string& text);
    bool createProgram(std::string const& text, bool strict);

    const std::string& name() const { return m_name; }
    uint32_t handle() const { return m_handle; }

private:
    std::string m_name;
    uint32_t m_handle = 0;
};

// The managers' start with the renderer: the vertex manager always, the fragment manager unless
// the option "fragment_program" is given as 0. The stop runs in reverse under the same test.
void rglStartProgramManagers(rndTable* gl);
void rglStopProgramManagers();
// Whether the option leaves the fragment programs in use.
bool rglFragmentProgramsWanted();
