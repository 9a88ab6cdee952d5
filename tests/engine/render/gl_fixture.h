#pragma once
// A hidden window with a GL context (SDL's offscreen driver under ctest), a GL device and a
// renderer, plus helpers to read back and save pictures of off-screen targets.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/window.h"
#include "engine/gfx/gl_device.h"
#include "engine/gfx/image.h"
#include "engine/gfx/renderer.h"

namespace zk::engine::test {

class GlFixture : public ::testing::Test {
public:
    static constexpr int W = 480, H = 270;

    // An off-screen colour target without depth (2D pages).
    static TargetHandle color_target(Device& device, int w, int h) {
        TargetDesc d;
        d.w = w;
        d.h = h;
        d.depth = false;
        return device.create_target(d);
    }

    // A second hidden window with an OpenGL ES 3.0 context, made current; nullptr (and the
    // fixture's context current again) where the driver has none.
    static std::unique_ptr<Window> open_gles() {
        WindowOptions o;
        o.width = W;
        o.height = H;
        o.hidden = true;
        o.vsync = false;
        o.gles = true;
        std::unique_ptr<Window> es = Window::open(o);
        if (es && es->is_gles()) return es;
        window()->make_current();
        return nullptr;
    }

protected:
    void SetUp() override { open(RenderPath::Full); }

    void open(RenderPath path) {
        renderer.reset();
        dev.reset();
        ASSERT_TRUE(window()) << "no GL context (is SDL_VIDEODRIVER=offscreen set?)";
        dev = std::make_unique<GlDevice>();
        dev->set_window_size(W, H);
        renderer = std::make_unique<Renderer>(*dev, path);
        target = color_target(W, H);
    }

    // An off-screen colour target on the fixture's device.
    TargetHandle color_target(int w, int h) { return color_target(*dev, w, h); }

    void TearDown() override {
        renderer.reset();
        dev.reset();
    }

    // One window for the whole program, kept open at exit: closing it unloads the GL driver,
    // whose few bytes left at exit could then no longer be traced to it (and suppressed).
    static Window* window() {
        static Window* win = [] {
            WindowOptions o;
            o.width = W;
            o.height = H;
            o.hidden = true;
            o.vsync = false;
            return Window::open(o).release();
        }();
        return win;
    }

    ViewDesc view() const {
        ViewDesc v;
        v.target = target;
        v.width = W;
        v.height = H;
        return v;
    }

    Image read(TargetHandle t, int w, int h) {
        Image img(w, h);
        EXPECT_TRUE(dev->read_pixels(t, 0, 0, w, h, img.data().data()));
        return img;
    }

    // Saves under the build tree's render/ folder so the pictures can be looked at.
    std::string save(const Image& img, const std::string& name) {
        const std::string dir = std::string(ZK_BINARY_DIR) + "/render";
        std::filesystem::create_directories(dir);
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(img.save_png(path));
        return path;
    }

    std::unique_ptr<GlDevice> dev;
    std::unique_ptr<Renderer> renderer;
    TargetHandle target = 0;
};

inline float luma(const glm::vec4& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

}  // namespace zk::engine::test
