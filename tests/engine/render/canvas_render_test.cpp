// The canvas on Mesa's software GL, desktop and ES: nine pictures, a glyph mask, a premultiplied
// picture and plain colour drawn in two calls (a batch holds eight textures), each quad showing
// its own texture read its own way.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/gfx/canvas_renderer.h"
#include "engine/gfx/texture.h"
#include "gl_fixture.h"

namespace zk::engine::test {
namespace {

constexpr int CW = 200, CH = 40;

std::shared_ptr<Texture> solid(const glm::vec4& c) {
    Image img(4, 4);
    img.fill(c);
    return Texture::from_image(img);
}

struct Expect {
    Rect2 rect;
    glm::vec4 color;
};

// Records the canvas and what each quad's middle must show over opaque black.
std::vector<Expect> record(Canvas& c) {
    std::vector<Expect> want;
    c.begin({CW, CH});
    for (int i = 0; i < 9; i++) {
        const glm::vec4 col(static_cast<float>(i) / 8.0f, 1.0f - static_cast<float>(i) / 8.0f, (i % 2) ? 1.0f : 0.0f, 1.0f);
        const Rect2 r(20.0f * static_cast<float>(i), 0, 16, 16);
        c.draw_texture_rect(solid(col), r);
        want.push_back({r, col});
    }
    // A coverage mask of 50 %, tinted red: half red over black.
    const auto mask = Texture::from_image(Image::from_bytes(4, 4, ImageFormat::R8, std::vector<uint8_t>(16, 128)));
    c.draw_mask_quad(mask, Rect2(0, 20, 16, 16), Rect2(0, 0, 1, 1), glm::vec4(1, 0, 0, 1));
    want.push_back({Rect2(0, 20, 16, 16), glm::vec4(0.5f, 0, 0, 1)});
    // Premultiplied half-transparent green: half green over black.
    c.set_premultiplied(true);
    c.draw_texture_rect(solid(glm::vec4(0, 0.5f, 0, 0.5f)), Rect2(20, 20, 16, 16));
    c.set_premultiplied(false);
    want.push_back({Rect2(20, 20, 16, 16), glm::vec4(0, 0.5f, 0, 1)});
    c.draw_rect(Rect2(40, 20, 16, 16), glm::vec4(0, 0, 1, 1));
    want.push_back({Rect2(40, 20, 16, 16), glm::vec4(0, 0, 1, 1)});
    return want;
}

void check(GlDevice& dev, const char* what) {
    const TargetHandle t = GlFixture::color_target(dev, CW, CH);
    Canvas c;
    const std::vector<Expect> want = record(c);
    CanvasRenderer cr(dev);
    dev.begin_frame();
    cr.render(c, t, {CW, CH}, true, glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(cr.last_error(), "") << what;
    EXPECT_EQ(dev.stats().calls_of(DrawPass::Offscreen, DrawTag::Interface), 2) << what;
    Image img(CW, CH);
    ASSERT_TRUE(dev.read_pixels(t, 0, 0, CW, CH, img.data().data()));
    for (const Expect& e : want) {
        const glm::vec2 m = e.rect.pos + e.rect.size * 0.5f;
        const glm::vec4 got = img.get_pixel(static_cast<int>(m.x), static_cast<int>(m.y));
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(got[k], e.color[k], 0.02f) << what << " at " << m.x << "," << m.y << " channel " << k;
    }
    dev.destroy_target(t);
}

TEST_F(GlFixture, CanvasDrawsManyTexturesInOneCallEachReadItsOwnWay) {
    ASSERT_TRUE(dev);
    check(*dev, "desktop GL");
    if (std::unique_ptr<Window> es = open_gles()) {
        GlDevice es_dev;
        es_dev.set_window_size(W, H);
        check(es_dev, "OpenGL ES");
    }
    window()->make_current();
}

}  // namespace
}  // namespace zk::engine::test
