// The legacy camera transition on a real device (offscreen, 256 x 192) with the camera of the
// program's demo cinematic: a scene of two spheres (the Lancer where the cinematic put it and a
// marker at the origin, each coloured by its normals: red +x, green +y, blue +z) seen through the
// view the transition hands out at fixed frames of a blend in and of a fade in, the fade drawn by the game view's full-screen
// fade from the level the transition set through the interface. The same frames again with a
// subtitle card of the program's subtitle file, drawn by the subtitle system into the subtitle
// screen in the project's font; and the demo cinematic played by the manager with its own script,
// mid-play: its letterbox, its card and its speech's subtitle over the cinematic camera's view.
// Each frame is compared with its reference picture (each channel within 8, at most
// 0.5 % of the pixels outside); any OpenGL error fails.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Ent.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/SubtitleScreen.h"
#include "Source/Engine/NIS/MotionCamera.h"
#include "Source/Engine/NIS/MotionFollower.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISLoad.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/NIS/NISTransition.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/mainuiRender.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Draw.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StyleSheet.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/VRK3/InputProbe.h"
#include "tests/legacy/Source/Engine/NIS/CinematicKit.h"
#include "tests/legacy/Source/Render/Objects/LegacyFontKit.h"

#ifndef CINEMATIC_REFERENCES
#error "CINEMATIC_REFERENCES must name the folder of the reference pictures"
#endif

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 192;
// A power of two, so that the stepped times add up exactly.
constexpr float kFrame = 0.0625f;

bool FrameSize(int& width, int& height)
{
    width = kWidth;
    height = kHeight;
    return true;
}

class LegacyCinematicTransitionGL : public CinematicKit::World {
protected:
    void SetUp() override
    {
        CinematicKit::World::SetUp();
        const std::string failed = m_window.open(m_gl, kWidth, kHeight);
        ASSERT_EQ(failed, "");
        Core::setTable(&m_gl);
        m_previousSize = MainUIImpl::s_windowSize;
        MainUIImpl::s_windowSize = &FrameSize;
        MainUI::i();
        // The program's demo cinematic, started at the origin: its camera watches the Lancer from
        // a fixed eye. The game camera looks at the origin from further back.
        ASSERT_TRUE(m_nis.load("nis/demo")) << NISLoad::lastRefusal();
        m_nis.start(vector3::zero, matrix3::ident);
        m_camera = m_nis.getMotionCamera("MainCamera");
        ASSERT_NE(m_camera, nullptr);
        m_lancer = m_nis.getMotionFollower("Lancer")->getEnt();
        ASSERT_NE(m_lancer, nullptr);
        m_game.position = vector3(0.0f, 300.0f, -3000.0f);
        m_game.target = vector3(0.0f, 0.0f, 0.0f);
        m_game.fov = 60.0f;
        nisSetGameCameraForTests(&m_game);
    }
    void TearDown() override
    {
        m_nis.stop();
        nisSetGameCameraForTests(nullptr);
        MainUI::release();
        MainUIImpl::s_windowSize = m_previousSize;
        Draw_releaseInstance();
        if (m_window.attached()) {
            m_window.finish();
            EXPECT_EQ(m_window.error(), 0u) << "an OpenGL error was left";
        }
        Core::setTable(nullptr);
        m_window.close();
        InputProbe::DestroyAllWindows();
        CinematicKit::World::TearDown();
    }
    // The scene through the transition's view (the game camera's when the transition gives none),
    // then the interface's fade over it; the frame read back.
    std::vector<uint8_t> drawFrame(NISTransition& transition, const std::function<void()>& overlay = {})
    {
        float fov = -1.0f;
        matrix4 view;
        const bool cinematicView = transition.getCameraTransition(fov, view);
        // A fade's cut writes no field of view: the cinematic camera's own.
        if (cinematicView && fov <= 0.0f)
            fov = m_camera->getVerticalFOV();
        if (!cinematicView)
            fov = m_game.fov;
        RglKit::BeginPerspective(m_gl, kWidth, kHeight, vector4(0.05f, 0.05f, 0.2f, 1.0f));
        m_gl.setMatrixMode(projectionMatrix);
        matrix4 projection;
        m_gl.genPerspective(projection, fov, float(kWidth) / float(kHeight), 10.0f, 5000.0f);
        m_gl.setMatrix(projection);
        m_gl.setMatrixMode(modelviewMatrix);
        if (cinematicView) {
            m_gl.setMatrix(view);
        } else {
            m_gl.setIdentity();
            m_gl.multLookAt(m_game.position, m_game.target, vector3(0.0f, 1.0f, 0.0f));
        }
        // The Lancer where the cinematic put it, and a marker at the origin.
        drawSphere(m_lancer->getPosition(), 150.0f);
        drawSphere(vector3(0.0f, 0.0f, 0.0f), 100.0f);
        m_gl.setCap(1, false);
        muiDrawFullscreenFade(&MainUI::i()->impl());
        if (overlay)
            overlay();
        m_window.finish();
        EXPECT_EQ(m_window.error(), 0u);
        return m_window.readFrame();
    }
    void drawSphere(const vector3& centre, float radius)
    {
        RglKit::Sphere sphere = RglKit::MakeSphere();
        for (FatVertex& v : sphere.vertices) {
            v.values[kFatPosition] = centre.x + v.values[kFatPosition] * radius;
            v.values[kFatPosition + 1] = centre.y + v.values[kFatPosition + 1] * radius;
            v.values[kFatPosition + 2] = centre.z + v.values[kFatPosition + 2] * radius;
        }
        m_gl.renderIndexedPrimitive(trianglePrim, int(sphere.indices.size()), sphere.vertices.data(),
                                    sphere.indices.data(), kVertexPosition | kVertexColour);
    }
    // Steps frame and game clock together until `time`.
    void runTo(NISTransition& transition, float& time, float until)
    {
        while (time + kFrame * 0.5f < until) {
            time += kFrame;
            transition.renderTimeUpdate(kFrame);
            transition.update(kFrame);
        }
    }

    rndTable m_gl{};
    RglKit::Window m_window;
    bool (*m_previousSize)(int&, int&) = nullptr;
    NISGameCamera m_game;
    NIS m_nis;
    MotionCamera* m_camera = nullptr;
    Ent* m_lancer = nullptr;
};

struct Still {
    float time;
    const char* reference;
};

TEST_F(LegacyCinematicTransitionGL, ABlendInFliesFromTheGameCameraToTheCinematicOne)
{
    NISTransition transition(nullptr);
    transition.setCameraBlendIn(m_camera, 2.0f);
    transition.cameraTransitionInSetup();
    const Still stills[] = {{0.0625f, "cinematic_blend_start"}, {1.0f, "cinematic_blend_half"},
                            {2.0f, "cinematic_blend_end"}};
    float time = 0.0f;
    for (const Still& still : stills) {
        SCOPED_TRACE(still.reference);
        runTo(transition, time, still.time);
        const std::vector<uint8_t> frame = drawFrame(transition);
        EXPECT_EQ(RglKit::CompareWithReference(frame, kWidth, kHeight, CINEMATIC_REFERENCES, still.reference), "");
    }
}

TEST_F(LegacyCinematicTransitionGL, AFadeInDarkensCutsInTheBlackAndClearsOnTheCinematicCamera)
{
    NISTransition transition(nullptr);
    transition.setCameraFadeIn(m_camera, 1.0f, 2.0f, 1.0f);
    transition.cameraTransitionInSetup();
    // Half dark on the game camera, black after the cut half way through the hold, half clear on
    // the cinematic camera; the interface's fade is the one the transition set.
    const struct {
        Still still;
        float fade;
        bool cinematicView;
    } rows[] = {{{0.5f, "cinematic_fade_out_half"}, 0.5f, false},
                {{2.5f, "cinematic_fade_black"}, 1.0f, true},
                {{3.5f, "cinematic_fade_in_half"}, 0.5f, true}};
    float time = 0.0f;
    for (const auto& row : rows) {
        const Still& still = row.still;
        SCOPED_TRACE(still.reference);
        runTo(transition, time, still.time);
        EXPECT_NEAR(MainUI::i()->impl().m_fadeLevel, row.fade, 1e-4f);
        float fov = 0.0f;
        matrix4 view;
        EXPECT_EQ(transition.getCameraTransition(fov, view), row.cinematicView);
        const std::vector<uint8_t> frame = drawFrame(transition);
        EXPECT_EQ(RglKit::CompareWithReference(frame, kWidth, kHeight, CINEMATIC_REFERENCES, still.reference), "");
    }
}

// The subtitle system over the program's subtitle file and the cinematics' texts, showing through
// the subtitle screen in the project's font, on a clock the test steps.
class LegacyCinematicCardsGL : public LegacyCinematicTransitionGL {
protected:
    class StepTimer : public TimerProxy {
    public:
        float GetDelta() const override { return step; }
        float step = 0.0f;
    };

    void SetUp() override
    {
        LegacyCinematicTransitionGL::SetUp();
        if (HasFatalFailure())
            return;
        m_font = std::make_unique<LegacyFontKit::ProjectFont>(kWidth, kHeight);
        ASSERT_TRUE(m_font->aliased());
        Localizer::Initialize();
        ASSERT_TRUE(Localizer::TxtLoad(kTexts));
        UI::NewUIScreenManager::Create();
        // The shipped subtitle screen, its labels in the default style sheet.
        ASSERT_TRUE(UI::StyleSheet::i()->Load("data:UI\\NewUI\\StyleSheet.lua", "DefaultStyleSheet"));
        ASSERT_TRUE(m_screen->Load("data:UI\\NewUI\\SubtitleScreen.lua", "SubtitleScreen", true));
        ASSERT_NE(m_screen->FindNamedElement("MovieText"), nullptr);
        UI::NewUIScreenManager::i()->AddScreen(m_screen.get());
        UI::NewUIScreenManager::i()->ActivateScreen(m_screen.get(), UI::ST_Add);
        UI::NewUIScreenManager::i()->Flush();
        ASSERT_TRUE(Subtitle::startSystem());
        Subtitle::instance()->TimerPush(&m_clock);
    }
    void TearDown() override
    {
        if (Subtitle* subtitles = Subtitle::instance())
            subtitles->TimerPop();
        Subtitle::endSystem();
        if (UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i()) {
            screens->RemoveScreen(m_screen.get());
            m_screen.reset();
            UI::NewUIScreenManager::Destroy();
        }
        UI::StyleSheet::Destroy();
        Localizer::ResUnload(kTexts);
        Localizer::Shutdown();
        Interpolator::m_lastTime = 0.0f;
        m_font.reset();
        if (m_window.attached())
            TextureRegistry::release();
        LegacyCinematicTransitionGL::TearDown();
    }
    // The subtitle system's frame after `seconds` (its cards advance and are handed to the screen),
    // then the interface pass: the active screens in the unit square, as the main screen draws them.
    void drawSubtitles(float seconds)
    {
        m_clock.step = seconds;
        Subtitle::instance()->update();
        const rndTable saved = ::gl;
        ::gl = m_gl;
        m_gl.setMatrixMode(projectionMatrix);
        m_gl.setIdentity();
        m_gl.multOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
        m_gl.setMatrixMode(modelviewMatrix);
        m_gl.setIdentity();
        UI::NewUIScreenManager::DrawFunction();
        ::gl = saved;
    }

    static constexpr const char* kTexts = "data:locale\\English\\cinematics.dat";
    std::unique_ptr<LegacyFontKit::ProjectFont> m_font;
    std::unique_ptr<UI::SubtitleScreen> m_screen = std::make_unique<UI::SubtitleScreen>("SubtitleScreen");
    StepTimer m_clock;
};

// Movie mode's interface switch: every other screen goes with the pushed state, the subtitle screen
// that was showing stays on top; back on, the state comes back.
TEST_F(LegacyCinematicCardsGL, TheGameInterfaceGoesOffButShowingSubtitlesStay)
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    UI::NewUIScreen other("TaskbarLike");
    screens->AddScreen(&other);
    screens->ActivateScreen(&other, UI::ST_Add);
    screens->ActivateScreen(m_screen.get(), UI::ST_Add);
    screens->Flush();
    ASSERT_TRUE(screens->IsActive("TaskbarLike"));
    ASSERT_TRUE(screens->IsActive("SubtitleScreen"));
    MenuSupport::DisableQV2Interface();
    screens->Flush();
    EXPECT_FALSE(screens->IsActive("TaskbarLike"));
    EXPECT_TRUE(screens->IsActive("SubtitleScreen"));
    MenuSupport::EnableQV2Interface();
    screens->Flush();
    EXPECT_TRUE(screens->IsActive("TaskbarLike"));
    screens->RemoveScreen(&other);
}

// The blend's half way and the fade's clearing half with fleet intelligence's line in the movie
// region, theme 0's colour: the card was added at the start and lasts the whole run.
TEST_F(LegacyCinematicCardsGL, ABlendInAndAFadeInCarryTheSubtitleCardDrawnByTheSubtitleSystem)
{
    struct Row {
        bool blend;
        Still still;
    } const rows[] = {{true, {1.0f, "cinematic_blend_half_card"}}, {false, {3.5f, "cinematic_fade_in_half_card"}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.still.reference);
        NISTransition transition(nullptr);
        if (row.blend)
            transition.setCameraBlendIn(m_camera, 2.0f);
        else
            transition.setCameraFadeIn(m_camera, 1.0f, 2.0f, 1.0f);
        transition.cameraTransitionInSetup();
        Subtitle::instance()->add(0, nullptr, "$4120", 6.0f, Subtitle::RegionDef(6));
        float time = 0.0f;
        runTo(transition, time, row.still.time);
        const std::vector<uint8_t> frame = drawFrame(transition, [&] { drawSubtitles(time); });
        EXPECT_TRUE(m_screen->IsTextVisible("MovieText"));
        EXPECT_EQ(RglKit::CompareWithReference(frame, kWidth, kHeight, CINEMATIC_REFERENCES, row.still.reference),
                  "");
        MainUI::i()->impl().fadeSet(0.0f);
    }
}

// The program's demo cinematic played by the manager with its script, 3 s in: the blend of 1.5 s
// over, 1 s after the speech event its subtitle shows, the card (faded in over 0.5 s) stands in
// the upper right at full alpha, the letterbox bars are in; the view is the cinematic camera's,
// the one the manager hands to the game camera.
TEST_F(LegacyCinematicCardsGL, TheDemoCinematicMidPlayShowsItsLetterboxCardAndSubtitle)
{
    m_nis.stop();
    ASSERT_TRUE(NISManager::startup());
    NISManager* manager = NISManager::i();
    ASSERT_NE(manager->load("nis/demo"), nullptr) << NISLoad::lastRefusal();
    NIS* nis = manager->play("nis/demo", vector3::zero, matrix3::ident);
    ASSERT_NE(nis, nullptr);
    Ent* lancer = nis->getMotionFollower("Lancer")->getEnt();
    ASSERT_NE(lancer, nullptr);
    float time = 0.0f;
    while (time + kFrame * 0.5f < 3.0f) {
        time += kFrame;
        Interpolator::m_lastTime = time;
        manager->update(kFrame);
        manager->renderTimeUpdate(kFrame);
        MainUI::i()->impl().wideScreenUpdate(kFrame);
        // The subtitles advance every frame, as the main screen's 2-D pass has them.
        m_clock.step = kFrame;
        Subtitle::instance()->update();
    }
    ASSERT_TRUE(manager->isAnyPlaying());
    EXPECT_EQ(manager->cardCount(), 1u);
    EXPECT_TRUE(m_screen->IsTextVisible("MovieText"));
    EXPECT_GT(MainUI::i()->impl().m_letterboxFraction, 0.99f);

    RglKit::BeginPerspective(m_gl, kWidth, kHeight, vector4(0.05f, 0.05f, 0.2f, 1.0f));
    m_gl.setMatrixMode(projectionMatrix);
    matrix4 projection;
    m_gl.genPerspective(projection, manager->getViewFov(), float(kWidth) / float(kHeight), 10.0f, 5000.0f);
    m_gl.setMatrix(projection);
    m_gl.setMatrixMode(modelviewMatrix);
    m_gl.setMatrix(manager->getViewMatrix());
    drawSphere(lancer->getPosition(), 150.0f);
    drawSphere(vector3(0.0f, 0.0f, 0.0f), 100.0f);
    m_gl.setCap(1, false);
    // The main screen's 2-D pass: the bars, the fade, the cinematic's cards, the subtitles.
    muiDrawScissorBars(&MainUI::i()->impl());
    muiDrawFullscreenFade(&MainUI::i()->impl());
    Draw* draw = Draw::getInstance();
    const bool began = draw->begin2D(nullptr);
    manager->render2D(time);
    if (began)
        draw->end2D();
    drawSubtitles(0.0f);
    m_window.finish();
    EXPECT_EQ(m_window.error(), 0u);
    const std::vector<uint8_t> frame = m_window.readFrame();
    EXPECT_EQ(RglKit::CompareWithReference(frame, kWidth, kHeight, CINEMATIC_REFERENCES, "cinematic_demo_midplay"), "");
    EXPECT_TRUE(manager->stop());
    NISManager::shutdown();
}

}  // namespace
