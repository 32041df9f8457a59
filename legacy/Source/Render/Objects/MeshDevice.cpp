/*
 * Keeps the single table of function pointers through which the legacy meshes reach the renderer,
 * and the do-nothing functions that fill it at first. MeshDevice hands out the table by reference,
 * MeshDeviceInstall overwrites it as a whole and MeshDeviceReset puts the defaults back. Callers
 * can therefore call through an entry without testing for a device: they get null, 0, false or -1
 * and take their ordinary path for an absent shader, texture or value.
 */
#include "Source/Render/Objects/MeshDevice.h"

#include "Source/Render/Objects/PMXRead.h"

namespace {

CompoundStateBlockInstance* NoShader(const char*) { return nullptr; }
CompoundStateBlockInstance* NoShaderCopy(const CompoundStateBlockInstance*) { return nullptr; }
void NoShaderDelete(CompoundStateBlockInstance*) {}
void NoPositionValue(CompoundStateBlockInstance*, int, const void*) {}
void NoNamedValue(CompoundStateBlockInstance*, const char*, const void*) {}
std::vector<std::string> NoStatics(const CompoundStateBlockInstance*) { return {}; }
CompoundStateBlockInstance* NoAlternative(const CompoundStateBlockInstance*, const char*) { return nullptr; }
void NoTextureVariables(CompoundStateBlockInstance*, const ParentMesh&) {}
CompoundStateBlock* NoBlock(const CompoundStateBlockInstance*) { return nullptr; }
// An empty mask makes MeshInstance::isBlockActive answer false for passes 0 to 31.
uint32_t NoMask(const CompoundStateBlockInstance*) { return 0; }
StateVariableInstance* NoValues(const CompoundStateBlockInstance*) { return nullptr; }
bool NoPass(CompoundStateBlockInstance*, const char*, bool) { return false; }
// -1 means absent; 0 would be a valid position, and MeshInstance::initCacheVariable would cache
// it.
int NoVariable(const StateVariableInstance*, uint32_t) { return -1; }
void NoVariableData(StateVariableInstance*, int, const void*) {}
// Without a device the texture's bytes are passed over with the rest of the chunk.
Texture* NoTexture(IFFChunk*, const std::string&) { return nullptr; }
void NoTextureRelease(Texture*) {}
int NoLights(IFF*, IFFChunk*) { return 0; }
// Without a device nothing is drawn, so nothing is compiled into lists either.
bool VBOsAssumed() { return true; }
void NoMeshWork(BasicMesh&) {}
void NoMeshDraw(BasicMesh&, const MeshInstance*, float, const vector4&) {}
void NoMeshDrawWith(BasicMesh&, const CompoundStateBlockInstance*, float, const vector4&) {}
bool NoGroupApply(BasicMesh::TriGroup&) { return false; }
void NoGroupWork(BasicMesh::TriGroup&) {}
void NoVaryWork(VaryMesh&) {}
void NoVaryDraw(VaryMesh&, const MeshInstance*) {}
bool NoTwoSidedLighting() { return false; }
void NoSimpleWork(SimpleMesh&) {}

// The table is built on the first call, so code running during static initialisation can already
// use it. MeshDeviceDefaults must not call back into this function, since it runs inside that
// initialisation.
MeshDeviceHooks& Installed()
{
    static MeshDeviceHooks hooks = MeshDeviceDefaults();
    return hooks;
}

}  // namespace

MeshDeviceHooks MeshDeviceDefaults()
{
    // Zeroed first, so a hook added to the struct but not assigned below stays null, and calling
    // through it would crash.
    MeshDeviceHooks hooks{};
    hooks.newShader = NoShader;
    hooks.copyShader = NoShaderCopy;
    hooks.deleteShader = NoShaderDelete;
    hooks.setByPosition = NoPositionValue;
    hooks.setByName = NoNamedValue;
    hooks.staticVariables = NoStatics;
    hooks.alternative = NoAlternative;
    hooks.resolveTextures = NoTextureVariables;
    hooks.shaderBlock = NoBlock;
    hooks.shaderMask = NoMask;
    hooks.shaderValues = NoValues;
    hooks.activatePass = NoPass;
    hooks.findVariable = NoVariable;
    hooks.setVariableData = NoVariableData;
    hooks.readTexture = NoTexture;
    hooks.releaseTexture = NoTextureRelease;
    hooks.readLights = NoLights;
    hooks.canUseVBO = VBOsAssumed;
    hooks.optimizeMesh = NoMeshWork;
    hooks.displayLists = NoMeshWork;
    hooks.renderMesh = NoMeshDraw;
    hooks.renderMeshWith = NoMeshDrawWith;
    hooks.renderMeshSimple = NoMeshWork;
    hooks.releaseMesh = NoMeshWork;
    hooks.applyGroup = NoGroupApply;
    hooks.unapplyGroup = NoGroupWork;
    hooks.drawGroup = NoGroupWork;
    hooks.optimizeVary = NoVaryWork;
    hooks.renderVary = NoVaryDraw;
    hooks.releaseVary = NoVaryWork;
    hooks.twoSidedLighting = NoTwoSidedLighting;
    hooks.optimizeSimpleMesh = NoSimpleWork;
    hooks.renderSimpleMesh = NoSimpleWork;
    hooks.releaseSimpleMesh = NoSimpleWork;
    return hooks;
}

const MeshDeviceHooks& MeshDevice() { return Installed(); }
// Copies the whole struct, so a partly filled one does not keep the earlier entries; start from
// MeshDeviceDefaults to replace only some. References from MeshDevice see the new entries at once.
void MeshDeviceInstall(const MeshDeviceHooks& hooks) { Installed() = hooks; }
void MeshDeviceReset() { Installed() = MeshDeviceDefaults(); }
