// The facade's making and unmaking, its two-argument command dispatch over the stored command
// table, the letterbox without its sound, its part of a save and the engine's tuning texts.
#include "Source/Engine/MainUI.h"

#include <algorithm>
#include <memory>

#include "Source/Engine/MainUICommands.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Movepad.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/mainuiRender.h"

const muiCmd::CommandCallback* MainUI::s_commands = g_commandCallbacks;

MainUI::MainUI()
{
    // The selector is a member, made first; then the sensors manager, the disc and the engine
    // that links the three. A failed making takes back what was made.
    m_allCommandsDisabled = false;
    std::unique_ptr<SensorsManager> sensors(new SensorsManager(this));
    std::unique_ptr<Movepad> disc(new Movepad);
    std::unique_ptr<MainUIImpl> engine(new MainUIImpl(disc.get(), &m_selector, sensors.get()));
    m_sensorsManager = sensors.release();
    m_movepad = disc.release();
    m_impl = engine.release();
    m_impl->m_enabledCommands = (1ull << kCommandCount) - 1ull;
    m_impl->m_enabledModes = (1u << kCommandModes) - 1u;
    MainUIImpl::Switches& s = m_impl->m_switches;
    s.mouseSelection = s.drawGUI = s.clickLeft = s.clickRight = s.clickMiddle = s.dragLeft = s.dragRight = true;
    m_render = true;
}

MainUI::~MainUI()
{
    // The manager closes an open sensors view through the engine, so it goes first; the engine
    // then forgets it before unlinking.
    delete m_sensorsManager;
    m_sensorsManager = nullptr;
    if (m_impl != nullptr)
        m_impl->forgetSensorsManager();
    delete m_impl;
    m_impl = nullptr;
    delete m_movepad;
    m_movepad = nullptr;
    if (MainUIImpl::m_cinematics.resetSubtitles != nullptr)
        MainUIImpl::m_cinematics.resetSubtitles();
    m_selector.clearAll();
}

void MainUI::uiCommand(unsigned id, int first, int second)
{
    if (id >= kCommandCount || !m_impl->isCommandEnabled(id))
        return;
    m_impl->m_args[0] = first;
    m_impl->m_args[1] = second;
    for (const muiCmd::CommandCallback* entry = s_commands; entry != nullptr && entry->handler != nullptr; ++entry) {
        if (entry->number == id) {
            entry->handler(*m_impl);
            return;
        }
    }
}

void MainUI::wideScreenInNoSound(float time, float aspect, bool force) { m_impl->wideScreenIn(time, aspect, force); }

void MainUI::setSensorsThreshold(float first, float second, float dim)
{
    const auto [nearer, farther] = std::minmax(first, second);
    m_impl->m_sensorsSwitch = first;
    m_impl->m_sensorsNear = nearer;
    m_impl->m_sensorsFar = farther;
    m_impl->m_backgroundDim = std::clamp(dim, 0.0f, 1.0f);
}

void MainUI::setBackgroundDim(float dim) { m_impl->m_backgroundDim = dim; }

bool muiSavePrepare(SaveGameData*, SaveType)
{
    MainUI::i()->selector().clearAll();
    return true;
}

// A load asks nothing of the interface first: the save's preparation only emptied the selections,
// display state that the restored game fills again.
bool muiRestorePrepare(SaveGameData*) { return true; }

namespace {

// The tuning texts' own storage: a script writes within the text's length.
char s_sensorsSphereTexture[] = "ui/textures/SensorTexture.tga";
char s_sensorsSphereMesh[] = "ui/meshes/SensorSphere.pmx";

}  // namespace

char* muiTwkSensorsSphereTexture = s_sensorsSphereTexture;
char* muiTwkSensorsSphereMesh = s_sensorsSphereMesh;

void muiImplRegisterTweaks()
{
    const int text = sctGetTypeTag(SCT_String);
    sctRegisterGlobal("sensorsSphereTexture", &muiTwkSensorsSphereTexture, text, 0, "string",
                      "texture that will be displayed on sensors spheres");
    sctRegisterGlobal("sensorsSphereMesh", &muiTwkSensorsSphereMesh, text, 0, "string",
                      "the sensors sphere mesh .pmx");
}

void muiRegisterTweaks()
{
    muiRenderRegisterTweaks();
    muiImplRegisterTweaks();
    selectorRegisterTweaks();
}
