#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__) || defined(__has_feature)
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#endif
#endif

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/draw/DemoScene.h"
#include "engine/draw/OffscreenTarget.h"
#include "engine/draw/SceneDrawer.h"
#include "engine/draw/Window.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshShape.h"
#include "engine/render/Screen.h"
#include "engine/render/UiParticleEffect.h"
#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TempDir.h"

using namespace engine;
using namespace engine::draw;

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define STONEQUAY_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Asked in a nested condition, because a preprocessor without __has_feature could not parse the
// call, even behind an && that is already false.
#define STONEQUAY_LSAN 1
#endif
#endif

// Allocations made while it exists are not reported as leaks (those of system libraries).
struct LeakCheckPause {
#ifdef STONEQUAY_LSAN
    LeakCheckPause() {
        // The two calls have to pair up on one thread. Tying them to a scope keeps the pair
        // complete when a test leaves that scope early.
        __lsan_disable();
    }
    ~LeakCheckPause() {
        __lsan_enable();
    }
#else
    // A constructor and destructor written out, even if empty, keep compilers from warning about a
    // variable that is declared and not used again.
    LeakCheckPause() {}
    ~LeakCheckPause() {}
#endif
};

constexpr int Width = 360;
constexpr int Height = 640;

// Colours as the 8-bit target stores them.
::testing::AssertionResult Near(Color actual, Color expected, float tolerance = 1.5f / 255.0f) {
    // Compares red, green and blue and leaves alpha out. The default tolerance lets a channel be
    // one 8-bit step off, since 1/255 is below 1.5/255, but not two.
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(actual[i] - expected[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << actual.r * 255 << ", " << actual.g * 255 << ", " << actual.b * 255
                   << "), expected (" << expected.r * 255 << ", " << expected.g * 255 << ", "
                   << expected.b * 255 << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

GameObject& Named(const std::string& name) {
    for (const auto& object : SceneManager::GetActiveScene().Objects()) {
        if (object->Name() == name) {
            return *object;
        }
    }
    // Throwing ends the test with the missing name, where a null result would have to be checked
    // by each caller.
    throw std::runtime_error("no object " + name);
}

class DrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::Reset();
        SceneManager::Reset();
        Input::Reset();
        ui::EventSystem::Instance().Reset();
        // Set before a scene opens, so that cameras and canvases are laid out for the size of the
        // target.
        Screen::SetSize(Width, Height);
        std::string error;
        _target = OffscreenTarget::Create(Width, Height, error);
        ASSERT_NE(_target, nullptr) << error;
    }
    void TearDown() override {
        _target.reset();
        FrameLoop::Reset();
        SceneManager::Reset();
        Screen::Reset();
    }

    // Opens a scene made by `build` and runs its first frame.
    void Open(SceneBuilder build) {
        SceneManager::SetBuildList({"Picture"});
        SceneManager::RegisterBuilder("Picture", std::move(build));
        SceneManager::LoadScene(0);
        // Applies the load at once instead of at the end of a frame, so the one frame below
        // already runs in the new scene. A test may therefore call Open again to replace its
        // scene.
        SceneManager::ApplyPendingLoad();
        FrameLoop::RunFrame(1.0 / 60.0);
    }
    Color Render(Vector2 at) {
        _target->Render();
        return At(at);
    }
    Color At(Vector2 screenPoint) const {
        // The fraction is cut off, so (180.7, 320.2) reads pixel (180, 320). The y axis counts
        // from the bottom, as for screen points.
        return _target->Pixel(static_cast<int>(screenPoint.x), static_cast<int>(screenPoint.y));
    }
    static Vector2 OnScreen(Vector3 world) {
        Vector3 p = Camera::Main()->WorldToScreenPoint(world);
        // A point behind the camera would still project to some x and y, so a depth above zero is
        // checked before they are used.
        EXPECT_GT(p.z, 0.0f);
        EXPECT_TRUE(p.x >= 0 && p.x < Width && p.y >= 0 && p.y < Height) << p.x << ", " << p.y;
        return Vector2(p);
    }
    static ui::Rect ScreenRectOf(const std::string& name) {
        return Named(name).GetComponent<ui::RectTransform>()->ScreenRect();
    }

    std::unique_ptr<OffscreenTarget> _target;
};

TEST_F(DrawTest, TheDemoSceneShowsItsSkyShapesLineAndCanvas) {
    Open(&DemoScene::Build);
    _target->Render();
    const Vector3 up(0, 1, 0);

    // Near the top left corner, as y grows upwards.
    EXPECT_TRUE(Near(At({2, Height - 2}), DemoScene::Sky));
    // Shapes are lit by the direction of their face, so the expected colour goes through the same
    // shading with that face's normal. The route line and the interface are compared unshaded.
    EXPECT_TRUE(Near(At(OnScreen({2.5f, 0, -6})), SceneDrawer::Shade(DemoScene::Ground, up)));
    EXPECT_TRUE(Near(At(OnScreen({4, 0.01f, -1})), SceneDrawer::Shade(DemoScene::Road, up)))
        << "road over ground";
    EXPECT_TRUE(Near(At(OnScreen({-3, 1, 1})), SceneDrawer::Shade(DemoScene::RedHouse, {0, 0, -1})))
        << "front face";
    EXPECT_TRUE(Near(At(OnScreen({-3.3f, 2, 2})), SceneDrawer::Shade(DemoScene::RedHouse, up))) << "top face";
    EXPECT_TRUE(Near(At(OnScreen({-1.5f, 0.1f, -0.25f})), DemoScene::Route)) << "route line";

    const ui::Rect button = ScreenRectOf("Build");
    EXPECT_TRUE(Near(At({button.X + 3, button.Center().y}), DemoScene::Button));
    const ui::Rect bar = ScreenRectOf("Bar");
    // A quarter of the way along lies in the filled part and three quarters along lies past it, so
    // the fill has to end somewhere between.
    EXPECT_TRUE(Near(At({bar.X + bar.Width * 0.25f, bar.Center().y}), DemoScene::BarFill));
    EXPECT_TRUE(Near(At({bar.X + bar.Width * 0.75f, bar.Center().y}), DemoScene::BarBack));

    // The title's rectangle holds the label: pixels unlike the panel, some as white as the text.
    const ui::Rect title = ScreenRectOf("Title");
    // The exact glyph pixels depend on the font, so only lower bounds are checked. One pixel at
    // the rectangle's edge is skipped, where a fractional border could mix colours.
    int differing = 0;
    int white = 0;
    for (int y = static_cast<int>(title.Y) + 1; y < static_cast<int>(title.Y + title.Height); ++y) {
        for (int x = static_cast<int>(title.X) + 1; x < static_cast<int>(title.X + title.Width); ++x) {
            Color c = _target->Pixel(x, y);
            differing += Near(c, DemoScene::Panel, 8.0f / 255.0f) ? 0 : 1;
            white += Near(c, DemoScene::Title, 8.0f / 255.0f) ? 1 : 0;
        }
    }
    EXPECT_GT(differing, 100);
    EXPECT_GT(white, 20);
    const ui::Rect panel = ScreenRectOf("Panel");
    EXPECT_TRUE(Near(At({panel.X + 3, panel.Y + panel.Height - 3}), DemoScene::Panel));
}

TEST_F(DrawTest, TheDemoSceneFileDrawsTheSamePictureAsTheCode) {
    Open(&DemoScene::Build);
    _target->Render();
    // Stored row by row, so pixel (x, y) is at y * Width + x: (5, 2) is at 2 * 360 + 5 = 725.
    std::vector<Color> fromCode;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            fromCode.push_back(_target->Pixel(x, y));
        }
    }

    const char* sourceDir = std::getenv("STONEQUAY_SOURCE_DIR");
    // Checked before the scene files are installed, so leaving the test here does not skip an
    // Uninstall.
    ASSERT_NE(sourceDir, nullptr);
    const std::string file = std::string(sourceDir) + "/tests/fixtures/scenes/Demo.json";
    scenefile::ComponentRegistry registry;
    scenefile::RegisterEngineComponents(registry);
    scenefile::SceneFiles::Install(registry);
    {
        ScopedLogCapture log;
        Open([&file](Scene& scene) { scenefile::SceneFiles::TryLoad(scene, file); });
        // An entry of whatever level counts as a failure. The message is built only when the check
        // fails, and then there is a first entry to read.
        EXPECT_EQ(log->Entries().size(), 0u) << log->Entries().front().Message;
    }
    _target->Render();
    int differing = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            differing += Near(_target->Pixel(x, y), fromCode[static_cast<size_t>(y * Width + x)]) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0);
    scenefile::SceneFiles::Uninstall();
}

TEST_F(DrawTest, AGroupAtAlphaZeroDrawsNothing) {
    Open(&DemoScene::Build);
    auto& group = *Named("Hint").GetComponent<ui::CanvasGroup>();
    const ui::Rect hint = ScreenRectOf("HintBox");
    struct Case {
        float alpha;
        Color expected;
    };
    // At alpha 0 the panel behind must show unchanged, and at 0.5 the mean of the two colours.
    const Case cases[] = {
        {1.0f, DemoScene::Hint},
        {0.0f, DemoScene::Panel},
        {0.5f, (DemoScene::Hint + DemoScene::Panel) * 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        group.SetAlpha(c.alpha);
        // Rendering alone has to pick up the new alpha; no frame runs in between.
        _target->Render();
        int wrong = 0;
        // Every second pixel in both directions is enough to cover the box. The tolerance is a
        // little wider than the default because blending rounds as well.
        for (int y = static_cast<int>(hint.Y) + 1; y < static_cast<int>(hint.Y + hint.Height); y += 2) {
            for (int x = static_cast<int>(hint.X) + 1; x < static_cast<int>(hint.X + hint.Width); x += 2) {
                wrong += Near(_target->Pixel(x, y), c.expected, 2.5f / 255.0f) ? 0 : 1;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// A burst on a world object is part of the world, so the canvas covers it (an open popup hides a
// truck's sparks); a burst on a UI element shows over the canvas.
TEST_F(DrawTest, AWorldBurstIsDrawnUnderTheCanvasAndAUiBurstOverIt) {
    constexpr Color Spark{1.0f, 0.85f, 0.3f, 1.0f};
    for (const bool onUi : {false, true}) {
        SCOPED_TRACE(onUi ? "on a UI element" : "on a world object");
        Open(&DemoScene::Build);
        Named("Hint").GetComponent<ui::CanvasGroup>()->SetAlpha(1.0f);
        const Vector2 centre = ScreenRectOf("HintBox").Center();
        GameObject& burst = GameObject::Create("Burst", SceneManager::GetActiveScene());
        if (onUi) {
            burst.transform().SetParent(&Named("HintBox").transform(), false);
            auto& rect = burst.AddComponent<ui::RectTransform>();
            rect.SetAnchorMin({0.5f, 0.5f});
            rect.SetAnchorMax({0.5f, 0.5f});
            rect.SetPivot({0.5f, 0.5f});
            rect.SetAnchoredPosition({0.0f, 0.0f});
        } else {
            burst.transform().SetPosition(Camera::Main()->ScreenPointToRay(centre).GetPoint(5.0f));
        }
        auto& effect = burst.AddComponent<UiParticleEffect>();
        effect.SetDuration(10.0f);
        FrameLoop::RunFrame(1.0 / 60.0);
        effect.Play();
        // The spark to the right of the centre, at the burst's first radius.
        const float radius = 40.0f * static_cast<float>(Height) / 1920.0f;
        EXPECT_TRUE(
            Near(Render(centre + Vector2(radius, 0.0f)), onUi ? Spark : DemoScene::Hint, 4.0f / 255.0f));
    }
}

// A camera at the origin looking along +z over shapes made by the case.
struct ShapeCase {
    const char* name;
    std::vector<std::pair<Vector3, Vector3>> boxes; // centre, size; colours red, green, blue, ...
    // Screen points in 0..1 and the index of the box seen there, or -1 for the background.
    std::vector<std::pair<Vector2, int>> expected;
    bool groundFirst = false;       // the first box is a plane instead
    // For a plane, -90 about x turns its upper side towards the camera and 90 turns it away, which
    // gives the face and back cases.
    Vector3 firstRotation{0, 0, 0}; // Euler angles of the first shape
};

TEST_F(DrawTest, ShapesAreClippedAtTheNearPlaneAndDrawnBackToFront) {
    const Color colours[] = {Colors::Red, Colors::Green, Colors::Blue};
    const Color background(0.2f, 0.2f, 0.2f, 1.0f);
    // The field of view is 60 degrees from bottom to top. In the first case the near box reaches
    // about 0.60 of the height and the far one about 0.77, so the point at 0.7 sees the far box.
    // In the ground case the plane's centre, at depth 2, is much nearer than the box's at 18, so
    // sorting by centres alone would paint the ground over the box. The ray at 0.405 meets the
    // box's front at depth 16, and would reach the ground only at about 18.
    const ShapeCase cases[] = {
        {"the nearer box covers the farther one",
         {{{0, 0, 10}, {6, 6, 1}}, {{0, 0, 5}, {1, 1, 1}}},
         {{{0.5f, 0.5f}, 1}, {{0.5f, 0.7f}, 0}}},
        {"a box behind the camera is not drawn, not even mirrored",
         {{{0, 0, -6}, {8, 8, 2}}},
         {{{0.5f, 0.5f}, -1}, {{0.1f, 0.1f}, -1}, {{0.9f, 0.9f}, -1}}},
        {"a box through the near plane shows only the part in front",
         {{{0, -1.5f, 0}, {2, 1, 20}}},
         {{{0.5f, 0.2f}, 0}, {{0.5f, 0.8f}, -1}, {{0.1f, 0.9f}, -1}}},
        {"a ground plane never hides a box standing on it",
         {{{0, -2, 2}, {40, 1, 40}}, {{0, -1, 18}, {4, 2, 4}}},
         {{{0.5f, 0.1f}, 0}, {{0.5f, 0.405f}, 1}},
         true},
        {"an upright plane (a billboard) shows its face",
         {{{0, 0, 5}, {2, 1, 2}}},
         {{{0.5f, 0.5f}, 0}, {{0.5f, 0.9f}, -1}},
         true,
         {-90, 0, 0}},
        {"an upright plane (a billboard) shows its back too",
         {{{0, 0, 5}, {2, 1, 2}}},
         {{{0.5f, 0.5f}, 0}, {{0.5f, 0.9f}, -1}},
         true,
         {90, 0, 0}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Capturing the case by reference works because Open runs the builder before it returns.
        Open([&c, &colours, background](Scene& scene) {
            auto& camera = GameObject::Create("Camera", scene).AddComponent<Camera>();
            camera.SetBackgroundColor(background);
            camera.SetFieldOfView(60.0f);
            for (size_t i = 0; i < c.boxes.size(); ++i) {
                auto& shape = GameObject::Create("Shape", scene).AddComponent<MeshShape>();
                shape.transform().SetPosition(c.boxes[i].first);
                shape.SetSize(c.boxes[i].second);
                // There are three colours, so a case can hold three boxes at most.
                shape.SetColor(colours[i]);
                if (c.groundFirst && i == 0) {
                    shape.SetShape(ShapeKind::Plane);
                }
                if (i == 0) {
                    shape.transform().SetRotation(Euler(c.firstRotation));
                }
            }
        });
        _target->Render();
        for (const auto& [point, index] : c.expected) {
            // Fractions have to stay below 1, since 1.0 would give pixel 360, one past the last
            // column.
            Color pixel = At({point.x * Width, point.y * Height});
            if (index < 0) {
                EXPECT_TRUE(Near(pixel, background)) << point.x << ", " << point.y;
            } else {
                // Shaded, so only the hue is known: the box's own channel leads.
                const Color expected = colours[index];
                for (int k = 0; k < 3; ++k) {
                    // The background has 0.2 in each channel, below the 0.3 asked of the leading
                    // one, so it cannot pass for a box.
                    EXPECT_EQ(expected[k] > 0.5f, pixel[k] > 0.3f)
                        << point.x << ", " << point.y << " channel " << k;
                }
            }
        }
    }
}

TEST_F(DrawTest, LabelsAreRenderedOnceUntilTheyChange) {
    Open(&DemoScene::Build);
    TextCache& labels = _target->Drawer().Labels();
    // Without a font no label would be rendered and the counts below would mean nothing.
    ASSERT_TRUE(labels.HasFont());
    _target->Render();
    const int64_t first = labels.RenderCount();
    EXPECT_EQ(first, 2); // the title and the button's label
    _target->Render();
    EXPECT_EQ(labels.RenderCount(), first);
    Named("Title").GetComponent<ui::Text>()->SetText("Changed");
    _target->Render();
    // Only the label whose text changed is rendered again; the button's is taken from the cache.
    EXPECT_EQ(labels.RenderCount(), first + 1);
    Named("Title").SetActive(false);
    // Runs one render more than EvictAfterFrames, so the hidden title's label falls out and the
    // button's, still in use, remains.
    for (int64_t i = 0; i <= TextCache::EvictAfterFrames; ++i) {
        _target->Render();
    }
    EXPECT_EQ(labels.LabelCount(), 1u);
}

TEST_F(DrawTest, AMissingFontLeavesLabelsBlankAndIsReportedOnce) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    // Draws into a surface in memory, so the cache can be tested without a window.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        ScopedLogCapture log;
        TextCache labels(renderer, "/nonexistent/font.ttf");
        const int owner = 0;
        EXPECT_EQ(labels.Get(&owner, "Build", 20, 0, TextCache::Align::Left).Texture, nullptr);
        // Another text and size, so it is a second request and not a repeat of the first; still
        // only one error may be logged for both.
        EXPECT_EQ(labels.Get(&owner, "Upgrade", 30, 0, TextCache::Align::Left).Texture, nullptr);
        EXPECT_FALSE(labels.HasFont());
        EXPECT_EQ(log->Count(LogLevel::Error), 1);
    }
    // The cache went at the end of the block above, before the renderer it was given, and the
    // renderer goes before the surface it draws into.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// With a display that does not answer, SDL would fall back to a video driver that shows nothing.
TEST_F(DrawTest, NoReachableDisplayMeansNoWindow) {
    struct Saved {
        std::string name;
        // Empty when the variable was not set, which is different from being set to an empty text.
        // The value is copied, because the pointer from getenv may not survive the changes below.
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        unsetenv(name);
    }
    // The other two variables stay unset, so SDL cannot turn to a real Wayland display or to a
    // driver chosen from outside.
    setenv("DISPLAY", ":4321", 1);
    {
        ScopedLogCapture log;
        // Starting SDL's video connects to the session bus, whose library keeps a buffer for good.
        LeakCheckPause pause;
        // EXPECT and not ASSERT, so that a failure still reaches the loop that restores the
        // environment for later tests.
        EXPECT_EQ(Window::Open("test", 100, 100), nullptr);
        EXPECT_TRUE(log->Contains(LogLevel::Error, "No window"));
    }
    for (const Saved& s : saved) {
        if (s.value) {
            setenv(s.name.c_str(), s.value->c_str(), 1);
        } else {
            unsetenv(s.name.c_str());
        }
    }
}

TEST_F(DrawTest, ThePictureIsSavedAsPng) {
    Open(&DemoScene::Build);
    _target->Render();
    testsupport::TempDir dir;
    std::string error;
    ASSERT_TRUE(_target->SavePng(dir.Path() / "frame.png", error)) << error;
    // Read back with SDL_image, so the check does not rest on the engine's own idea of the format.
    SDL_Surface* loaded = IMG_Load((dir.Path() / "frame.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, Width);
    EXPECT_EQ(loaded->h, Height);
    SDL_FreeSurface(loaded);

    // The folder does not exist and is not created on the way: saving returns false and says why.
    EXPECT_FALSE(_target->SavePng(dir.Path() / "missing" / "frame.png", error));
    EXPECT_FALSE(error.empty());
}

} // namespace
