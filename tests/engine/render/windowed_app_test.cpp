// The windowed loop in screenshot mode: ticks and per-frame callbacks run before the frame is
// drawn, the main 3D view is drawn, and the picture is written as a PNG.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/app/windowed_app.h"
#include "engine/gfx/primitive_mesh.h"
#include "engine/gfx/view_3d.h"
#include "engine/scene/node.h"
#include "engine/ui/control.h"
#include "engine/ui/viewport.h"

namespace zk::engine {
namespace {

// View3D::main() is shared by the whole process, not owned by the tree, so what the constructor
// puts into it the destructor takes out again. Otherwise the box and its camera would still be
// there for the tests that run afterwards.
struct ColourBox : Node {
    std::shared_ptr<MeshInstance> box = std::make_shared<MeshInstance>();
    std::shared_ptr<UnshadedMaterial> mat = std::make_shared<UnshadedMaterial>();
    int ticks = 0, frames = 0;
    glm::ivec2 window_px{0};
    LoopTimes times;
    ColourBox() {
        box->mesh = std::make_shared<Mesh>();
        box->mesh->add_surface(PrimitiveMesh::box(glm::vec3(2.0f)), mat);
        // Starts blue, so a picture drawn without the third callback's change fails the red and
        // green checks below.
        mat->color = {0, 0, 1, 1};
        View3D::main().world.add(box);
        // From four units away the box covers the middle of the picture and leaves the corners
        // empty; the two pixel checks at the end depend on both.
        View3D::main().camera.look_at_from({0, 0, 4}, {0, 0, 0});
        View3D::main().camera_current = true;
    }
    ~ColourBox() override {
        // The world is given the plain pointer, which is still good here because the member box is
        // released only after this body has run.
        View3D::main().world.remove(box.get());
        View3D::main().camera_current = false;
    }
    void _physics_process(double) override { ticks++; }
    // Turns the box yellow by the frame that is drawn last.
    void _process(double) override {
        // The test asks for three drawn frames, so the third callback is the last chance to change
        // the picture. With >= the colour also holds through the closing frame.
        if (++frames >= 3) mat->color = {1, 1, 0, 1};
        window_px = WindowedApp::window_pixel_size();
        // Callbacks run before their own frame is drawn, so the times read in the third one belong
        // to a frame already finished. In the first callback there would be nothing measured yet.
        if (frames == 3) times = WindowedApp::last_frame_times();
    }
};

TEST(WindowedApp, ScreenshotDrawsTheMainViewAfterTheFrameCallbacks) {
    SceneTree tree;
    auto scene = std::make_unique<ColourBox>();
    // The tree takes over the scene in the next line. This pointer stays usable for the checks
    // after the run because the tree is still alive then.
    ColourBox* box = scene.get();
    tree.set_current_scene(std::move(scene));
    const std::string png = std::string(ZK_BINARY_DIR) + "/render/windowed_shot.png";
    std::filesystem::create_directories(std::string(ZK_BINARY_DIR) + "/render");
    // A picture left by an earlier run would otherwise satisfy the checks even if this run wrote
    // nothing.
    std::filesystem::remove(png);
    WindowedOptions opt;
    opt.width = 160;
    opt.height = 90;
    opt.size_given = true;
    opt.screenshot = png;
    opt.frames = 3;
    ASSERT_EQ(WindowedApp::run(tree, opt), 0);
    EXPECT_EQ(box->frames, 4) << "three drawn frames, then the closing frame";
    EXPECT_GE(box->ticks, 3);
    EXPECT_EQ(box->window_px, glm::ivec2(160, 90));
    EXPECT_GT(box->times.render_ms, 0.0) << "the frames before were drawn and timed";
    EXPECT_EQ(WindowedApp::window_pixel_size(), glm::ivec2(0)) << "no window after the run";
    const Image img = Image::load(png);
    ASSERT_EQ(img.width(), 160);
    // The centre of 160 x 90, where the box stands: yellow means high red and green with almost no
    // blue.
    const glm::vec4 c = img.get_pixel(80, 45);
    EXPECT_GT(c.r, 0.9f);
    EXPECT_GT(c.g, 0.9f);
    EXPECT_LT(c.b, 0.1f);
    // Blue and red are added so that one check catches both the box's first colour and its last
    // one reaching the corner.
    EXPECT_LT(img.get_pixel(2, 2).b + img.get_pixel(2, 2).r, 0.1f) << "cleared to black around the box";
}

// Low-processor mode: idle frames still tick but draw nothing until a redraw is asked for.
struct IdleProbe : Node {
    // The snapshots of the draw counter are taken inside the callbacks, before that frame's own
    // drawing. Comparing two of them therefore counts the draws of the frames in between: at8 -
    // at4 covers frames 4 to 7, at10 - at8 covers frames 8 and 9.
    int frames = 0;
    uint64_t at4 = 0, at8 = 0, at10 = 0;
    void _process(double) override {
        ++frames;
        if (frames == 1) WindowedApp::set_low_processor_mode(true);
        if (frames == 4) at4 = WindowedApp::frames_drawn();
        if (frames == 8) {
            at8 = WindowedApp::frames_drawn();
            // Asked for after at8 is taken, so the requested draw falls between the last two
            // snapshots.
            WindowedApp::request_redraw();
        }
        if (frames == 10) {
            at10 = WindowedApp::frames_drawn();
            // run_small sets no frame count and no screenshot, so the probe has to end the loop
            // itself.
            get_tree()->quit(0);
        }
    }
};

// Runs the window loop at 64 x 64 with a fresh scene of type P; gives the scene and the exit code.
template <class P>
std::pair<P*, int> run_small(SceneTree& tree) {
    auto scene = std::make_unique<P>();
    P* p = scene.get();
    tree.set_current_scene(std::move(scene));
    WindowedOptions opt;
    opt.width = opt.height = 64;
    opt.size_given = true;
    // The scene belongs to the tree, so the caller may read through the pointer only while its
    // tree lives. The run is over by the time the pair is returned.
    return {p, WindowedApp::run(tree, opt)};
}

TEST(WindowedApp, LowProcessorModeDrawsOnlyWhenAsked) {
    SceneTree tree;
    const auto [probe, code] = run_small<IdleProbe>(tree);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(probe->at8, probe->at4) << "idle frames draw nothing";
    EXPECT_EQ(probe->at10, probe->at8 + 1) << "one frame for the request";
    EXPECT_FALSE(WindowedApp::low_processor_mode()) << "the mode ends with the run";
}

// The app sent to the background and back, then the window closed: the tree hears of each,
// and the close ends the loop cleanly.
struct LifecycleProbe : Node {
    int frames = 0;
    bool closed = false;
    std::vector<bool> focus;
    // The signals belong to the tree, which the node can reach only once it has entered one; a
    // constructor would be too early to connect.
    void _enter_tree() override {
        get_tree()->close_requested.connect(*this, [this] { closed = true; });
        get_tree()->focus_changed.connect(*this, [this](bool fg) { focus.push_back(fg); });
    }
    static void push(uint32_t type) {
        // The braces zero the fields that are not set. SDL copies the event into its queue, so a
        // local one is enough.
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    void _process(double) override {
        ++frames;
        // One event per frame, sent through SDL's own queue, so the loop has to pick each up just
        // as it would a real one.
        if (frames == 1) push(SDL_APP_WILLENTERBACKGROUND);
        if (frames == 2) push(SDL_APP_DIDENTERFOREGROUND);
        if (frames == 3) push(SDL_QUIT);  // what the window manager's close button sends
        // Keeps a broken close from hanging the test, and the code 7 then fails the check for 0.
        if (frames > 30) get_tree()->quit(7);  // never reached when closing works
    }
};

TEST(WindowedApp, BackgroundForegroundAndCloseReachTheTree) {
    SceneTree tree;
    const auto [probe, code] = run_small<LifecycleProbe>(tree);
    EXPECT_EQ(code, 0);
    // Leaving gives false and returning gives true, each reported once and in that order.
    EXPECT_EQ(probe->focus, (std::vector<bool>{false, true}));
    EXPECT_TRUE(probe->closed);
    EXPECT_EQ(probe->frames, 3) << "no frame after the close";
    EXPECT_FALSE(WindowedApp::running());
}

struct DpiProbe : Node {
    float dpi = -1.0f;
    void _process(double) override { dpi = WindowedApp::screen_dpi(); }
};

// An emulated phone: a phone-sized window measured in CSS pixels (160 dpi per screen unit).
TEST(WindowedApp, MobileEmulationUsesAPhoneSizedWindowUnlessASizeIsGiven) {
    const std::string png = std::string(ZK_BINARY_DIR) + "/render/mobile_shot.png";
    std::filesystem::create_directories(std::string(ZK_BINARY_DIR) + "/render");
    // Width and height are set in both passes, so size_given alone decides: without it 200 x 100
    // is ignored and the window is 915 x 412. As the two passes expect different sizes, a picture
    // left over from the previous pass cannot pass for the new one.
    for (const bool sized : {false, true}) {
        SceneTree tree;
        auto scene = std::make_unique<DpiProbe>();
        DpiProbe* probe = scene.get();
        tree.set_current_scene(std::move(scene));
        WindowedOptions opt;
        opt.mobile = true;
        opt.size_given = sized;
        opt.width = 200;
        opt.height = 100;
        opt.screenshot = png;
        opt.frames = 1;
        ASSERT_EQ(WindowedApp::run(tree, opt), 0);
        const Image img = Image::load(png);
        EXPECT_EQ(glm::ivec2(img.width(), img.height()), sized ? glm::ivec2(200, 100) : glm::ivec2(915, 412));
        EXPECT_FLOAT_EQ(probe->dpi, 160.0f);
    }
}

// A content size lays the interface out in its own units and scales it to the window.
struct ContentProbe : Node {
    glm::vec2 ui_size{0.0f};
    ContentProbe() {
        auto box = std::make_unique<Control>();
        box->set_position({0.0f, 0.0f});
        box->set_size({16.0f, 16.0f});
        // Fills the whole control with red, so its edge in the picture shows the scale.
        box->draw_fn = [](Control& c, Canvas& cv) { cv.draw_rect(Rect2({0.0f, 0.0f}, c.size()), {1, 0, 0, 1}); };
        add_child(std::move(box));
    }
    void _process(double) override {
        // Set before the size is read, so ui_size already reflects the content size in the same
        // callback.
        WindowedApp::set_content_scale_size({32, 16});
        ui_size = Viewport::main().size();
    }
};

TEST(WindowedApp, ContentScaleSizeScalesTheInterfaceToTheWindow) {
    SceneTree tree;
    auto scene = std::make_unique<ContentProbe>();
    ContentProbe* probe = scene.get();
    tree.set_current_scene(std::move(scene));
    const std::string png = std::string(ZK_BINARY_DIR) + "/render/content_scale.png";
    std::filesystem::create_directories(std::string(ZK_BINARY_DIR) + "/render");
    WindowedOptions opt;
    opt.width = 64;
    opt.height = 64;
    opt.size_given = true;
    opt.screenshot = png;
    opt.frames = 3;
    ASSERT_EQ(WindowedApp::run(tree, opt), 0);
    // A 64 x 64 window holds 32 x 16 units at scale min(64 / 32, 64 / 16) = 2. At that scale the
    // window is 32 units high, so the layout grows from 16 to 32 rather than being stretched.
    EXPECT_EQ(probe->ui_size, glm::vec2(32.0f, 32.0f)) << "the window's taller shape extends the height";
    const Image img = Image::load(png);
    // The red control ends at pixel 16 * 2 = 32, so 30 lies inside it and 34 outside.
    EXPECT_GT(img.get_pixel(30, 30).r, 0.9f) << "16 units are 32 pixels";
    EXPECT_LT(img.get_pixel(34, 34).r, 0.1f);
    EXPECT_EQ(WindowedApp::content_scale_size(), glm::ivec2(0)) << "ends with the run";
}

TEST(WindowedApp, UnwritableScreenshotFails) {
    SceneTree tree;
    WindowedOptions opt;
    opt.width = 32;
    opt.height = 32;
    opt.size_given = true;
    // The folder does not exist, so the frame can be drawn but not saved, and the exit code has to
    // tell.
    opt.screenshot = "/no/such/folder/shot.png";
    opt.frames = 1;
    EXPECT_EQ(WindowedApp::run(tree, opt), 1);
}

}  // namespace
}  // namespace zk::engine
