// Loading a static record's model from its type's mesh file: the model cache, the patch scripts,
// and the loading steps of EntStatic and EntWithMeshStatic.
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "Source/Engine/EntStaticLoad.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/MadHeader.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/StaticModelRegistry.h"
#include "Source/Engine/TagManager.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Builds a shared model from a type's mesh file and the patch scripts in its folder. LoadModel
// takes the model from the cache or drives three virtual steps: Begin merges the patches, reads
// the file and registers the chunk handlers; Execute parses, applies the patches and computes the
// bounds; End hands the result to the cache and the record and frees the loading state. Between
// the steps that state lives in loadingEnv and, for mesh kinds, also in loadingPair, whose
// overrides call the base step first. A patch script or patch mesh that cannot be used is left
// out, and the type's own model still loads.
constexpr float kMaxRadius = 8192.0f;
constexpr uint32_t kChannelENTS = 0x454E5453;  // 'ENTS'

std::string ModelNameUpperCased(const char* text)
{
    std::string out = text != nullptr ? text : "";
    // Only the letters a to z change, whatever the locale. Null gives an empty string.
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// Kinds whose folders hold no patch scripts.
bool ReadsPatches(EntType type)
{
    switch (type) {
    case EntType::WeaponFire:
    case EntType::Volume:
    case EntType::Formation:
    case EntType::Weapon:
    case EntType::DefenseField:
    case EntType::Waypoint:
        return false;
    default:
        return true;
    }
}

// The text up to (not including) the last '\' or '/'; false without one.
bool FolderOf(const std::string& path, std::string& folder)
{
    // Both separators count: "data:X\Abc\Abc.pmx" gives "data:X\Abc".
    const size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos)
        return false;
    folder = path.substr(0, slash);
    return true;
}

bool SameJointName(const std::string& a, const std::string& b)
{
    // Compares generated identifiers, made with the same flag as a hard point's nameId, so that
    // the hide and show lists and the hard points agree on when two names are the same.
    return GFX_identGenStr(a.c_str(), true) == GFX_identGenStr(b.c_str(), true);
}

bool Listed(const std::vector<std::string>& names, const std::string& name)
{
    for (const std::string& listed : names) {
        if (SameJointName(listed, name))
            return true;
    }
    return false;
}

// Every patch script matching "<folder>\Patches\*.lua", in the listing's order.
void CollectPatches(const std::string& folder, std::vector<PatchEdit*>& patches)
{
    const std::string dir = folder + "\\Patches\\";
    FilePath::FindState state;
    char found[kPathMax + 1];
    for (bool more = FilePath::FindFirst((dir + "*.lua").c_str(), found, &state); more;
         more = FilePath::FindNext(found, &state)) {
        // The listing gives bare file names, hence the folder in front. Scripts that return null
        // are left out; the others belong to the caller, which must delete them.
        if (PatchEdit* patch = HELP_LoadPatchScript((dir + found).c_str()))
            patches.push_back(patch);
    }
}

// The patch list is kept in discovery order: this comparison orders no patch before another.
bool PatchEdit_PrioritySort(const PatchEdit*, const PatchEdit*) { return false; }

// For joint names and hard points the first patch to mention one decides; for the radius the last
// positive value does. If the first patch hides X with radius 50 and the second shows X with
// radius 80, X stays hidden and the radius is 80.
EntStatic::PatchResult* MergePatches(const std::vector<PatchEdit*>& patches)
{
    auto* result = new EntStatic::PatchResult;
    for (const PatchEdit* patch : patches) {
        // A patch without a radius holds -1 and must not wipe out one set earlier.
        if (patch->radius > 0.0f)
            result->radius = patch->radius;
        for (const std::string& file : patch->pmxFiles) {
            EntStatic::Model* loaded = HELP_LoadPatchPMX(file.c_str());
            if (loaded == nullptr)
                continue;
            if (result->patchModel != nullptr) {
                if (loaded->renderModel != nullptr) {
                    // The newer model absorbs the render model gathered so far and takes its
                    // place, so a single patch model remains however many files were read.
                    loaded->renderModel->mergeModels(result->patchModel->renderModel);
                } else {
                    loaded->renderModel = result->patchModel->renderModel;
                    // The pointer has moved to the newer model; left in place, it would be deleted
                    // together with the old one just below.
                    result->patchModel->renderModel = nullptr;
                }
                delete result->patchModel;
            }
            result->patchModel = loaded;
        }
        for (const std::string& name : patch->hide) {
            if (!Listed(result->hidden, name) && !Listed(result->shown, name))
                result->hidden.push_back(name);
        }
        for (const std::string& name : patch->show) {
            if (!Listed(result->shown, name) && !Listed(result->hidden, name))
                result->shown.push_back(name);
        }
        for (const PatchEdit::HardPoint& entry : patch->hardPoints) {
            bool present = false;
            for (const PatchEdit::HardPoint& held : result->hardPoints)
                present = present || held.nameId == entry.nameId;
            if (!present)
                result->hardPoints.push_back(entry);
        }
        // Tested after the patch's own content is merged. With three patches and the second
        // exclusive, the first and second take effect and the third is ignored.
        if (patch->exclusive)
            break;
    }
    return result;
}

// Applies the merged patches to the model's joints; the radius they set (-1 for none) and their
// render model come back through the arguments.
void ApplyPatches(const EntStatic::PatchResult* patches, EntStatic::Model* model, float& radius,
                  RenderModel*& patchRenderModel)
{
    // Both outputs get their "none" values before any early return, so the caller can use them
    // without knowing whether there were patches.
    radius = -1.0f;
    patchRenderModel = nullptr;
    if (patches == nullptr)
        return;
    radius = patches->radius;
    if (patches->patchModel != nullptr)
        patchRenderModel = patches->patchModel->renderModel;
    HierarchyStatic* hierarchy = model->hierarchy;
    if (hierarchy == nullptr)
        return;
    for (const std::string& name : patches->hidden) {
        // Names the hierarchy does not have are passed over silently, so one patch can list joints
        // that only some models contain.
        if (HierarchyJoint* joint = hierarchy->getJoint(name.c_str()))
            joint->setVisible(false);
    }
    for (const std::string& name : patches->shown) {
        if (HierarchyJoint* joint = hierarchy->getJoint(name.c_str()))
            joint->setVisible(true);
    }
    bool moved = false;
    for (const PatchEdit::HardPoint& entry : patches->hardPoints) {
        const HierarchyTransform transform{entry.pos, entry.rot, entry.axis};
        // An existing joint is moved, an unknown one is created under its parent. The hide and
        // show lists have already run, so they do not reach joints created here.
        if (HierarchyJoint* joint = hierarchy->getJoint(entry.name.c_str()))
            joint->assignData(transform);
        else
            hierarchy->createChild(entry.name.c_str(), entry.parentName.c_str(), transform);
        moved = true;
    }
    // Joints added as well as joints moved need their model-space transforms.
    if (moved && hierarchy->getRoot() != nullptr)
        hierarchy->getRoot()->updateTransform(vector3::zero, matrix3::ident);
}

bool TracePMXs()
{
    static const bool trace = CmdLine::Exist("tracePMXs");
    return trace;
}

}  // namespace

// Models --------------------------------------------------------------------------------------

EntStatic::Model::Model() : hierarchy(new HierarchyStatic) {}

EntStatic::Model::~Model()
{
    // The render model was constructed on a reference to the hierarchy, so it goes first. The mesh
    // is given back with release(), not deleted.
    delete renderModel;
    delete hierarchy;
    if (mesh != nullptr)
        mesh->release();
}

Collision::OBB EntStatic::Model::GetLocalOBB() const
{
    const HierarchyJoint* root = hierarchy != nullptr ? hierarchy->getRoot() : nullptr;
    return root != nullptr ? root->box : Collision::OBB();
}

EntStatic::PatchResult::~PatchResult() { delete patchModel; }

// LoadModelEnd clears context.model when it hands the model on, so this frees only the model of a
// load that failed or was abandoned.
EntStatic::LoadingEnv::~LoadingEnv() { delete context.model; }

EntWithMeshStatic::Model::Model() { SimHooks::visuals().modelCreated(this); }

EntWithMeshStatic::Model::~Model()
{
    // The view's hook runs last, when the header and the states are already freed, so it must not
    // read either of them.
    delete[] madHeader;
    delete madStates;
    SimHooks::visuals().modelDestroyed(this);
}

// Only the model is owned here. The env pointer is borrowed from the record's loadingEnv and may
// already be dangling, because LoadModelEnd deletes that first.
EntWithMeshStatic::LoadingPair::~LoadingPair() { delete model; }

void EntStatic::DeleteLoadingEnv()
{
    delete loadingEnv;
    // The later loading steps take a null pointer to mean that no load is under way and return at
    // once.
    loadingEnv = nullptr;
}

void EntWithMeshStatic::DeleteLoadingPair()
{
    delete loadingPair;
    loadingPair = nullptr;
}

// Loading -------------------------------------------------------------------------------------

void EntStatic::LoadModel(const char* suffix)
{
    // A suffix is upper-cased while the record's own name is used as it stands, so the same text
    // given in the two ways can lead to different cache keys.
    const std::string modelName = suffix != nullptr && suffix[0] != '\0' ? ModelNameUpperCased(suffix) : name;
    const int32_t index = toIndex(type);
    const std::string key =
        std::string(index >= 0 && index < NUMBER_EntTypes ? EntTypePath[index] : "") + "\\" + modelName;
    StaticModelRegistry* cache = StaticModelRegistry::Instance();
    if (cache != nullptr && cache->IsRegistered(key.c_str())) {
        LoadModelFromCache(key.c_str());
    } else if (LoadModelBegin(type, modelName.c_str())) {
        // When a loaded record loads again and fails, LoadModelEnd leaves the old model in place.
        // Comparing with this copy tells a fresh model from the one kept.
        const std::shared_ptr<Model> before = model;
        LoadModelExecute();
        LoadModelEnd(key.c_str());
        // A model that failed to load is not cached, so that the next record tries (and reports)
        // again.
        if (cache != nullptr && model != nullptr && model != before)
            cache->Register(key.c_str());
    }
    // Without a mesh, modelKey and the scar budgets keep their earlier values.
    if (model == nullptr || model->mesh == nullptr)
        return;
    modelKey = key;
    // A value of 0 or more in either budget keeps both as they are. Otherwise they grow with the
    // polygon count: up to 500 polygons give 75 and 25, 10000 or more give 1500 for both, and 5250
    // (t = 0.5) gives 787 and 762 after truncation.
    if (battleScarBudgetLow < 0 && battleScarBudetNext < 0) {
        float t = (static_cast<float>(model->mesh->getNumPolys()) - 500.0f) / 9500.0f;
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        battleScarBudgetLow = static_cast<int32_t>(75.0f * (1.0f - t) + 1500.0f * t);
        battleScarBudetNext = static_cast<int32_t>(25.0f * (1.0f - t) + 1500.0f * t);
    }
}

bool EntStatic::LoadModelBegin(EntType kind, const char* modelName)
{
    char path[kPathMax + 1];
    // Tested before any state is touched, so a missing file leaves an earlier loading state alone
    // too.
    if (!staticGetMeshFilename(kind, modelName, path, "pmx"))
        return false;
    DeleteLoadingEnv();
    auto env = std::make_unique<LoadingEnv>();
    std::snprintf(env->meshPath, sizeof env->meshPath, "%s", path);
    env->owner = this;
    env->type = kind;
    env->typeName = modelName;
    env->context.model = new Model;
    // The two names differ when LoadModel was given a suffix: ownerName is the record, typeName
    // the model being read.
    env->context.ownerName = name;
    env->context.typeName = modelName;
    env->context.hierRequired = HasMeshKind(kind);

    std::string folder;
    if (ReadsPatches(kind) && FolderOf(path, folder)) {
        std::vector<PatchEdit*> patches;
        CollectPatches(folder, patches);
        const GameSettings* settings = GameSettings::Instance();
        // The rules' folders come after the type's own, so a joint named by a base script cannot
        // be overruled by them, while a radius can. A rules list "A,B" adds the Patches folders
        // under A and then B; without settings there are none.
        forEachRulesPath(settings != nullptr ? settings->getRulesPaths() : std::string(),
                         [&](const std::string& entry) { CollectPatches(folder + "\\" + entry, patches); });
        VRK::StdLib::Sort::sort(patches.begin(), patches.end(), PatchEdit_PrioritySort);
        if (!patches.empty())
            env->patchResult.reset(MergePatches(patches));
        // The merged result holds copies of what it needs, so the scripts can go.
        for (PatchEdit* patch : patches)
            delete patch;
    }

    // This must follow the patches: their mesh files pass through the same working buffer. From
    // here until LoadModelExecute has parsed it, no other model file may be read, or the contents
    // would be replaced.
    if (!ModelChunks::ReadWholeFile(path, env->stream))
        return false;
    env->iff.attach(&env->stream);
    env->iff.addHandler(IFF_ID("VERS"), IFF_FORM, ModelChunks::Handle_VERS, env.get(), nullptr, 1);
    // For other kinds only VERS is handled, so their hierarchy stays without joints and they get
    // no render model.
    if (HasMeshKind(kind)) {
        Model* built = env->context.model;
        built->renderModel = new RenderModel(*built->hierarchy);
        built->renderModel->setSourceName(path);
        env->iff.addHandler(IFF_ID("DTRM"), IFF_FORM, ModelChunks::Handle_DTRM, env.get(), built->renderModel, 1);
        MeshLoader::addIFFParseHandlers(&env->iff, &built->mesh, &env->errorText);
    }
    // The handlers hold the address of this object and of fields inside it. Releasing the pointer
    // passes on ownership without moving the object, so those addresses stay valid.
    loadingEnv = env.release();
    return true;
}

void EntStatic::OnHandlingDTRM(IFF* iff, IFFChunk*, void* envPointer, void* renderModel)
{
    auto* env = static_cast<LoadingEnv*>(envPointer);
    ModelChunkContext* context = &env->context;
    // These readers get the context and not the whole loading state, because patch mesh files use
    // some of them without having a LoadingEnv.
    iff->addHandler(IFF_ID("HIER"), IFF_FORM, ModelChunks::Handle_HIER, context, nullptr, HasMeshKind(type) ? 1 : 0);
    iff->addHandler(IFF_ID("KDOP"), IFF_CHUNK, ModelChunks::Handle_KDOP, context, nullptr, 0);
    iff->addHandler(IFF_ID("COLD"), IFF_FORM, ModelChunks::Handle_COLD, context, nullptr, 0);
    iff->addHandler(IFF_ID("SCAR"), IFF_NRML, ModelChunks::Handle_SCAR, context, nullptr, 0);
    RenderModel::addParseHandlers(*iff, static_cast<RenderModel*>(renderModel));
}

void EntStatic::LoadModelExecute()
{
    LoadingEnv* env = loadingEnv;
    if (env == nullptr)
        return;
    if (TracePMXs())
        dbTracefAux("PMX Trace: %s", env->meshPath);
    ModelChunkContext& context = env->context;
    const bool meshKind = HasMeshKind(env->type);
    {
        // The watch has to exist before the parse starts. It catches trouble that was reported
        // during the parse but did not reach the result code.
        const ModelChunks::FatalWatch watch;
        const int result = env->iff.parse();
        // Done straight after the parse, before any return, because the mesh handlers were given
        // pointers into this loading state.
        MeshLoader::clearIFFParseHandlers();
        if (result != 0 || watch.Seen() || env->versCount < 1 || (meshKind && env->dtrmCount < 1))
            context.failed = true;
    }
    // The text is reported but does not make the load fail by itself.
    if (!env->errorText.empty())
        dbWarningfAux(kChannelENTS, "Load(%s):\nPmx:%s\n %s", name.c_str(), env->meshPath, env->errorText.c_str());
    Model* built = context.model;
    if (!context.failed && meshKind && (built->mesh == nullptr || built->mesh->numSubMesh() == 0)) {
        dbFatalfAux("Error in %s\r\nThere were 0 sub meshes.\r\nMaybe you have an old version of the exporter?\r\n\r\n"
                    "Contact your nearest Tessary support technician.",
                    env->meshPath);
        context.failed = true;
    }
    if (context.failed) {
        dbWarningfAux(kChannelENTS, "Load(%s):\nPmx:%s\n the model was not loaded.", name.c_str(), env->meshPath);
        // The loading state stays behind with its flag set; LoadModelEnd reads the flag, frees
        // everything and leaves the record's previous model alone.
        return;
    }

    float radiusOverride = -1.0f;
    RenderModel* patchRenderModel = nullptr;
    ApplyPatches(env->patchResult.get(), built, radiusOverride, patchRenderModel);
    if (built->renderModel != nullptr) {
        // The merge comes first so that the mesh and the markers are connected on the combined
        // model. The argument is null when no patch brought a mesh file; otherwise patchResult
        // still owns it until LoadModelEnd.
        built->renderModel->mergeModels(patchRenderModel);
        built->renderModel->setMesh(built->mesh);
        built->renderModel->connectMarkers();
    }

    vector3 centre;
    float radius = 0.0f;
    if (const HierarchyJoint* root = built->hierarchy->getRoot()) {
        centre = root->box.Center;
        // Extents of 3, 4 and 12 give a radius of 13. The mesh's own sphere is used only when
        // there is no root joint.
        radius = root->box.Extents.length();
    } else if (built->mesh != nullptr) {
        built->mesh->getBoundingSphere(&radius, &centre);
    }
    if (radiusOverride > 0.0f)
        radius = radiusOverride;
    // Applied after the patch radius, so a patch asking for 9000 also ends at 8192.
    if (radius > kMaxRadius)
        radius = kMaxRadius;
    // Replaces any sphere that a BSPH chunk stored during the parse.
    built->boundingSphere = Collision::Sphere(centre, radius);

    if (built->mesh != nullptr) {
        // The values come from the record that reads the file. Records that later take the model
        // from the cache skip this step and share what was set here.
        built->mesh->setMinLOD(minLOD);
        built->mesh->setDetailLevel(detailLevel);
    }
    LoadRenderModelEvents();
}

void EntStatic::LoadRenderModelEvents()
{
    const LoadingEnv* env = loadingEnv;
    // While a load is running the new model is not yet in the record, so it is taken from the
    // loading state; at other times the record's own model is used.
    RenderModel* renderModel = env != nullptr && env->context.model != nullptr ? env->context.model->renderModel
                               : model != nullptr                              ? model->renderModel
                                                                               : nullptr;
    if (renderModel == nullptr)
        return;
    char path[kPathMax + 1];
    if (staticGetMeshFilename(type, env != nullptr ? env->typeName : name, path, "events"))
        renderModel->loadEvents(path);
}

void EntStatic::LoadModelEnd(const char* key)
{
    LoadingEnv* env = loadingEnv;
    if (env == nullptr)
        return;
    env->patchResult.reset();
    if (!env->context.failed) {
        Model* built = env->context.model;
        // Cleared before the hand-over so that deleting the loading state below does not free the
        // model as well.
        env->context.model = nullptr;
        if (StaticModelRegistry* cache = StaticModelRegistry::Instance())
            model = cache->EntStatic_Register(key, built);
        else
            model.reset(built);
        // Read from the model the record now holds, after the mesh kinds' LoadModelExecute has had
        // its chance to widen the sphere.
        boundingSphere = model->boundingSphere;
    }
    DeleteLoadingEnv();
}

bool EntStatic::LoadModelFromCache(const char* key)
{
    StaticModelRegistry* cache = StaticModelRegistry::Instance();
    model = cache != nullptr ? cache->EntStatic_Find(key) : nullptr;
    if (model != nullptr)
        boundingSphere = model->boundingSphere;
    // True even when nothing was found; callers have to look at model, which is null in that case,
    // while boundingSphere keeps its old value.
    return true;
}

// Mesh kinds ----------------------------------------------------------------------------------

bool EntWithMeshStatic::LoadModelBegin(EntType kind, const char* modelName)
{
    if (!EntStatic::LoadModelBegin(kind, modelName))
        return false;
    DeleteLoadingPair();
    loadingPair = new LoadingPair;
    loadingPair->model = new EntWithMeshStatic::Model;
    // Borrowed: the record's loadingEnv remains the owner.
    loadingPair->env = loadingEnv;
    return true;
}

void EntWithMeshStatic::OnHandlingDTRM(IFF* iff, IFFChunk* chunk, void* env, void* renderModel)
{
    // The base readers are registered first, then the view adds its own for the mesh-kind model
    // being built.
    EntStatic::OnHandlingDTRM(iff, chunk, env, renderModel);
    EntWithMeshStatic::Model* building = loadingPair != nullptr ? loadingPair->model : nullptr;
    SimHooks::visuals().addModelChunkHandlers(iff, building, env);
}

void EntWithMeshStatic::LoadModelExecute()
{
    EntStatic::LoadModelExecute();
    LoadingEnv* env = loadingEnv;
    // The base step returns nothing, so its failure shows only in the context's flag.
    if (env == nullptr || env->context.failed || loadingPair == nullptr)
        return;
    EntStatic::Model* built = env->context.model;
    if (type == EntType::Ship || type == EntType::Missile || type == EntType::SubSystem) {
        char path[kPathMax + 1];
        delete[] loadingPair->model->madHeader;
        // The import is given the hierarchy after patching, so joints added by patches are already
        // in it. Without a file of this kind the header stays null.
        loadingPair->model->madHeader = staticGetMeshFilename(type, env->typeName, path, "mad")
                                            ? MadHeader::import(path, built->hierarchy)
                                            : nullptr;
    }
    SimHooks::visuals().prepareModel(loadingPair->model, built);
    // Widens the radius until a sphere of that size around the model's origin also encloses the
    // original one: a centre at (3, 4, 0) with radius 10 gives 15. The centre stays where it was,
    // and the sum is capped again because it can exceed the limit.
    const float radius = built->boundingSphere.Center.length() + built->boundingSphere.Radius;
    built->boundingSphere.Radius = radius < kMaxRadius ? radius : kMaxRadius;
}

void EntWithMeshStatic::LoadModelEnd(const char* key)
{
    // Must be read before the base call, which deletes the loading state that holds the flag.
    const bool loaded = loadingEnv != nullptr && !loadingEnv->context.failed;
    EntStatic::LoadModelEnd(key);
    if (loaded && loadingPair != nullptr) {
        EntWithMeshStatic::Model* built = loadingPair->model;
        // Prevents the pair's destructor from freeing a model that has been handed on. After a
        // failed load the pointer stays, and the model is freed with the pair.
        loadingPair->model = nullptr;
        if (StaticModelRegistry* cache = StaticModelRegistry::Instance())
            meshModel = cache->EntWithMeshStatic_Register(key, built);
        else
            meshModel.reset(built);
    }
    DeleteLoadingPair();
}

bool EntWithMeshStatic::LoadModelFromCache(const char* key)
{
    EntStatic::LoadModelFromCache(key);
    StaticModelRegistry* cache = StaticModelRegistry::Instance();
    // Both models are stored under the same key, the base model and the mesh kinds' part, and have
    // to be fetched together.
    meshModel = cache != nullptr ? cache->EntWithMeshStatic_Find(key) : nullptr;
    return true;
}

void EntWithMeshStatic::setMADStatic(MadStateStatic* states)
{
    if (meshModel == nullptr) {
        // Ownership was taken on entry, so without a model to keep them the states are freed here,
        // and the caller must not use the pointer after this call.
        delete states;
        return;
    }
    // The test guards against freeing the very states about to be stored. The change reaches every
    // record sharing this model, and pointers to the old states become invalid.
    if (meshModel->madStates != states)
        delete meshModel->madStates;
    meshModel->madStates = states;
}

// Patch scripts and patch mesh files ----------------------------------------------------------

PatchEdit* HELP_LoadPatchScript(const char* path)
{
    LuaConfig config("Patch");
    // A script counts only if it loads, passes the tag filter and has a Patch_Ops table. Otherwise
    // null is returned and the caller skips it.
    if (!config.LoadFile(path) || !TagManager::TagSetFilterExternal(config) ||
        config.GetType("Patch_Ops") != LuaConfig::LT_Table)
        return nullptr;
    const std::string script = path;
    const size_t slash = script.find_last_of("\\/");
    // The trailing separator is kept, so mesh files are found next to the script: "b.pmx" named in
    // "X\Patches\a.lua" becomes "X\Patches\b.pmx".
    const std::string folder = slash == std::string::npos ? std::string() : script.substr(0, slash + 1);
    auto patch = std::make_unique<PatchEdit>();
    config.PushTable("Patch_Ops");
    LuaConfig::Iterator entry;
    while (config.NextEntry(entry)) {
        const std::string key = ModelNameUpperCased(entry.name.c_str());
        std::string text;
        // Keys are matched by prefix and without regard to case, so one table can hold PMX1, pmx2
        // and so on. The lookups use the name as written in the script, not the upper-cased key.
        if (key.rfind("PMX", 0) == 0) {
            if (config.GetString(entry.name.c_str(), text))
                patch->pmxFiles.push_back(folder + text);
        } else if (key.rfind("HIDE", 0) == 0) {
            if (config.GetString(entry.name.c_str(), text))
                patch->hide.push_back(text);
        } else if (key.rfind("SHOW", 0) == 0) {
            if (config.GetString(entry.name.c_str(), text))
                patch->show.push_back(text);
        } else if (key.rfind("RADIUS", 0) == 0) {
            config.GetFloat(entry.name.c_str(), patch->radius, -1.0f);
        } else if (key.rfind("HP", 0) == 0 && entry.type == LuaConfig::LT_Table) {
            PatchEdit::HardPoint hardPoint;
            config.PushTable(entry.name.c_str());
            // A hard point that names no parent hangs under the joint "Root".
            if (!config.GetString("root", hardPoint.parentName))
                hardPoint.parentName = "Root";
            config.GetString("name", hardPoint.name);
            float values[3] = {0.0f, 0.0f, 0.0f};
            if (config.GetFloatArray("pos", values, 3) > 0)
                hardPoint.pos = vector3(values[0], values[1], values[2]);
            // Cleared before each read so that an array shorter than three is filled up with zeros
            // and not with numbers left from the one before.
            values[0] = values[1] = values[2] = 0.0f;
            if (config.GetFloatArray("rot", values, 3) > 0)
                hardPoint.rot = vector3(values[0], values[1], values[2]);
            values[0] = values[1] = values[2] = 0.0f;
            if (config.GetFloatArray("axis", values, 3) > 0)
                hardPoint.axis = vector3(values[0], values[1], values[2]);
            // Back to Patch_Ops before the loop asks for its next entry.
            config.PopTable();
            // A hard point without a name cannot be matched to a joint and is dropped.
            if (!hardPoint.name.empty()) {
                hardPoint.nameId = GFX_identGenStr(hardPoint.name.c_str(), true);
                hardPoint.parentId = GFX_identGenStr(hardPoint.parentName.c_str(), true);
                patch->hardPoints.push_back(hardPoint);
            }
        }
    }
    config.PopTable();
    // Patch_Ops has been popped by now: the priority and the exclusive flag stand beside that
    // table in the script, not inside it.
    config.GetFloat("Patch_Priority", patch->priority, 1.0f);
    config.GetBool("Patch_Exclusive", patch->exclusive, false);
    return patch.release();
}

namespace {

// One patch mesh file being read: its readers' context and the forms met at its top level.
struct PatchParse {
    ModelChunkContext context;
    int versCount = 0;
    int dtrmCount = 0;
};

int Patch_HandleVERS(IFF*, IFFChunk*, void* parse, void*)
{
    // Only the presence of the form matters here; its content is not read.
    ++static_cast<PatchParse*>(parse)->versCount;
    return 0;
}

int Patch_HandleDTRM(IFF* iff, IFFChunk*, void* parsePointer, void* renderModel)
{
    auto* parse = static_cast<PatchParse*>(parsePointer);
    ++parse->dtrmCount;
    // A patch file may do without a joint hierarchy. Its KDOP and SCAR chunks get no reader here,
    // so it brings no root box or battle-scar meshes.
    iff->addHandler(IFF_ID("HIER"), IFF_FORM, ModelChunks::Handle_HIER, &parse->context, nullptr, 0);
    iff->addHandler(IFF_ID("COLD"), IFF_FORM, ModelChunks::Handle_COLD, &parse->context, nullptr, 0);
    RenderModel::addParseHandlers(*iff, static_cast<RenderModel*>(renderModel));
    return iff->parse();
}

}  // namespace

EntStatic::Model* HELP_LoadPatchPMX(const char* path)
{
    RamStream stream;
    if (!ModelChunks::ReadWholeFile(path, stream))
        return nullptr;
    PatchParse parse;
    ModelChunkContext& context = parse.context;
    context.model = new EntStatic::Model;
    context.model->renderModel = new RenderModel(*context.model->hierarchy);
    // A patch file has no record of its own, so messages from the shared readers name its path.
    context.ownerName = path;
    context.typeName = path;
    std::string errorText;
    IFF iff;
    iff.attach(&stream);
    iff.addHandler(IFF_ID("VERS"), IFF_FORM, Patch_HandleVERS, &parse, nullptr, 1);
    iff.addHandler(IFF_ID("DTRM"), IFF_FORM, Patch_HandleDTRM, &parse, context.model->renderModel, 1);
    MeshLoader::addIFFParseHandlers(&iff, &context.model->mesh, &errorText);
    // This watch covers the patch file alone. Patches are read before the type's own parse begins,
    // so their errors do not count against the type's model.
    const ModelChunks::FatalWatch watch;
    const int result = iff.parse();
    MeshLoader::clearIFFParseHandlers();
    if (!errorText.empty())
        dbWarningfAux(kChannelENTS, "Load:\nPatch Pmx:%s\n %s", path, errorText.c_str());
    if (result != 0 || watch.Seen() || context.failed || parse.versCount < 1 || parse.dtrmCount < 1) {
        dbWarningfAux(kChannelENTS, "Load:\nPatch Pmx:%s\n the patch model was not loaded.", path);
        // The context does not own its model, so a failed load has to free it here. On success the
        // model passes to the caller.
        delete context.model;
        return nullptr;
    }
    return context.model;
}
