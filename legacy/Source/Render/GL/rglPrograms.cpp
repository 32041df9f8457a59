// ARB programs and register combiners: each operation in its least form (nothing sent, a neutral answer) until
// its family is built, so that every slot of the table is filled from the start.
#include <cstdint>
#include <cstdio>

#include "Source/Render/GL/rglInternal.h"

// stand-in: qv_rgl
void rglCombinerParameteriv(unsigned int, int const*) { }

// stand-in: qv_rgl
void rglCombinerParameterfv(unsigned int, float const*) { }

// stand-in: qv_rgl
void rglCombinerParameterf(unsigned int, float) { }

// stand-in: qv_rgl
void rglCombinerParameteri(unsigned int, unsigned int) { }

// stand-in: qv_rgl
void rglCombinerInput(unsigned int, unsigned int, unsigned int, unsigned int, unsigned int, unsigned int) { }

// stand-in: qv_rgl
void rglCombinerOutput(unsigned int, unsigned int, unsigned int, unsigned int, unsigned int, unsigned int, unsigned int, bool, bool, bool) { }

// stand-in: qv_rgl
void rglFinalCombinerInput(unsigned int, unsigned int, unsigned int, unsigned int) { }

// stand-in: qv_rgl
void rglGetCombinerInputParameterfv(CombinerStage, unsigned int, CombinerVariable, CombinerInputParam, float*) { }

// stand-in: qv_rgl
void rglGetCombinerInputParameteriv(CombinerStage, unsigned int, CombinerVariable, CombinerInputParam, int*) { }

// stand-in: qv_rgl
void rglGetCombinerOutputParameterfv(CombinerStage, unsigned int, CombinerOutputParam, float*) { }

// stand-in: qv_rgl
void rglGetCombinerOutputParameteriv(CombinerStage, unsigned int, CombinerOutputParam, int*) { }

// stand-in: qv_rgl
void rglGetFinalCombinerInputParameterfv(CombinerVariable, CombinerInputParam, float*) { }

// stand-in: qv_rgl
void rglGetFinalCombinerInputParameteriv(CombinerVariable, CombinerInputParam, int*) { }

// stand-in: qv_rgl
void rglCombinerStageParameterfv(unsigned int, unsigned int, float const*) { }

// stand-in: qv_rgl
void rglGetCombinerStageParameterfv(CombinerStage, CombinerConstColor, float*) { }

// stand-in: qv_rgl
bool rglProgamString(eProgramType, char const*) { return {}; }

// stand-in: qv_rgl
void rglGenPrograms(unsigned int, unsigned int*) { }

// stand-in: qv_rgl
void rglDeletePrograms(unsigned int, unsigned int const*) { }

// stand-in: qv_rgl
bool rglIsProgram(unsigned int) { return {}; }

// stand-in: qv_rgl
void rglSetProgramEnvironmentVar(eProgramType, unsigned int, vector4 const&) { }

// stand-in: qv_rgl
void rglSetProgramLocalVar(eProgramType, unsigned int, vector4 const&) { }

// stand-in: qv_rgl
void rglGetProgramEnvironmentVar(eProgramType, unsigned int, vector4&) { }

// stand-in: qv_rgl
void rglGetProgramLocalVar(eProgramType, unsigned int, vector4&) { }

// stand-in: qv_rgl
void rglGetProgramInformation(eProgramType, eProgramQuerey, int*) { }

// stand-in: qv_rgl
bool rglProgramStringIsNative(eProgramType, char const*) { return {}; }

// stand-in: qv_rgl
void rglBindProgram(eProgramType type, unsigned int program)
{
    const int index = type == fragmentProgram ? 1 : 0;
    if (!rglMustSend(rglState.boundProgram[index], program))
        return;
    if (!rglState.inList)
        rglState.boundProgram[index] = program;
    if (rglGL.glBindProgramARB != nullptr)
        rglGL.glBindProgramARB(index == 1 ? rglgl::FRAGMENT_PROGRAM_ARB : rglgl::VERTEX_PROGRAM_ARB, program);
}
