/*
 * Runs the picture through a series of full-screen passes, with later passes reading the targets
 * of earlier ones as textures. run picks the parts from the environment, has ensure make the
 * targets they need, then draws occlusion, the glow chain and the final pass in that order. draw
 * is the shared step: it fetches the pass's program, built on first use, and binds uniforms from
 * _vals, so values beyond texel, p0 and p1 must be put there beforehand.
 */
#include "engine/gfx/post_chain.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/gfx/builtin_shaders.h"

namespace zk::engine {

namespace {

// Indexed by Pass, and SLOT_NAME by Slot, so the order here must follow those enums.
const char* const PASS_DEFINE[] = {"POST_BRIGHT", "POST_DOWN", "POST_UP", "POST_SSAO", "POST_FINAL"};
const char* const SLOT_NAME[] = {"scene", "extra", "occl", "texel", "p0", "p1",
                                 "inv_proj", "tonemap", "exposure", "white", "encode_srgb"};

// Never reaches 0: 5 gives 2 and 1 stays 1, so thin pictures still get targets of at least 1 x 1.
int half(int v) {
    return std::max(1, v / 2);
}

}  // namespace

PostChain::PostChain(Device& dev, bool full_path) : _dev(dev), _full(full_path) {
    _slots.reserve(S_COUNT);
}

PostChain::~PostChain() {
    release();
    for (Program& p : _programs)
        if (p.handle) _dev.destroy_program(p.handle);
}

// exchange zeroes each handle as it goes, so a second release does nothing and ensure sees what is
// missing.
void PostChain::release() {
    for (TargetHandle& t : _buf.down)
        if (t) _dev.destroy_target(std::exchange(t, 0));
    for (TargetHandle& t : _buf.up)
        if (t) _dev.destroy_target(std::exchange(t, 0));
    if (_buf.occl) _dev.destroy_target(std::exchange(_buf.occl, 0));
    _buf.w = _buf.h = 0;
}

PostChain::Program& PostChain::program(Pass p) {
    Program& prog = _programs[p];
    if (_made[p]) return prog;
    // Set before compiling, so a shader that fails is tried and logged once instead of in each
    // frame.
    _made[p] = true;
    const std::string src = post_shader();
    const std::string def = std::string("#define ") + PASS_DEFINE[p] + " 1\n";
    std::string err;
    prog.handle = _dev.create_program("#define ZK_VERTEX 1\n" + def + src, "#define ZK_FRAGMENT 1\n" + def + src, &err);
    if (!prog.handle && !_dev.is_null()) {
        log_line("DEVICE", std::string("post_shader_failed ") + PASS_DEFINE[p] + " " + err);
        _failures++;
    }
    for (int s = 0; s < S_COUNT; s++) prog.loc[s] = _dev.uniform_location(prog.handle, SLOT_NAME[s]);
    return prog;
}

void PostChain::ensure(int w, int h, bool glow, bool occl) {
    // Targets are sized for one picture, so a new size drops them. At the same size, those of a
    // part now switched off are kept for later.
    if (_buf.w != w || _buf.h != h) release();
    _buf.w = w;
    _buf.h = h;
    TargetDesc d;
    d.depth = false;
    d.color = _full && _dev.float_targets() ? TextureFormat::RGBA16F : TextureFormat::RGBA8;
    if (glow && !_buf.down[0]) {
        int lw = w, lh = h;
        // 1920 x 1080 gives 960 x 540, 480 x 270, 240 x 135, 120 x 67 and 60 x 33. The last has no
        // up target, as the way up starts by reading it.
        for (int i = 0; i < LEVELS; i++) {
            lw = half(lw);
            lh = half(lh);
            d.w = lw;
            d.h = lh;
            _buf.down[i] = _dev.create_target(d);
            if (i < LEVELS - 1) _buf.up[i] = _dev.create_target(d);
        }
    }
    if (occl && !_buf.occl) {
        // d may still hold the glow format, so it is set anew here.
        d.color = TextureFormat::RGBA8;
        d.w = half(w);
        d.h = half(h);
        _buf.occl = _dev.create_target(d);
    }
}

void PostChain::draw(Pass p, TargetHandle target, int w, int h, TextureHandle t0, TextureHandle t1, TextureHandle t2,
                     const glm::vec2& texel, const glm::vec4& p0, const glm::vec4& p1, VertexArrayHandle vao,
                     const PassDesc* out) {
    Program& prog = program(p);
    PassDesc pd;
    if (out) {
        pd = *out;
    } else {
        pd.target = target;
        pd.w = w;
        pd.h = h;
    }
    _dev.begin_pass(pd);
    _vals[S_TEXEL] = texel;
    _vals[S_P0] = p0;
    _vals[S_P1] = p1;
    DrawCall c;
    c.program = prog.handle;
    c.vao = vao;
    c.indexed = false;
    c.count = 3;
    c.pass = DrawPass::Post;
    c.state.depth_test = false;
    c.state.depth_write = false;
    c.state.cull = CullMode::None;
    c.textures[0] = {t0, false};
    // Units without a picture get t0, so none is left with a texture from an earlier draw.
    c.textures[1] = {t1 ? t1 : t0, false};
    c.textures[2] = {t2 ? t2 : t0, false};
    _slots.clear();
    for (int s = 0; s < S_COUNT; s++) {
        if (prog.loc[s] < 0 && !_dev.is_null()) continue;
        UniformSlot u;
        u.location = prog.loc[s];
        // The first three slots are samplers whose slot number is also the texture unit. The
        // others point into _vals, which the next pass overwrites, so the device has to read them
        // within the draw call.
        if (s <= S_OCCL) u.sampler_unit = s;
        else u.value = &_vals[s];
        _slots.push_back(u);
    }
    c.uniforms = _slots;
    _dev.draw(c);
    _last_passes++;
}

void PostChain::run(const Input& in, const PassDesc& out, const Environment* env, VertexArrayHandle vao) {
    _last_passes = 0;
    const GlowSettings* glow = env && env->glow.enabled ? &env->glow : nullptr;
    const SsaoSettings* ssao = env && env->ssao.enabled && _full && in.depth ? &env->ssao : nullptr;
    const AdjustSettings* adjust = env && env->adjust.enabled ? &env->adjust : nullptr;
    const float exposure = env ? env->exposure : 1.0f;
    ensure(in.w, in.h, glow != nullptr, ssao != nullptr);

    if (ssao) {
        _vals[S_INV_PROJ] = glm::inverse(in.projection);
        draw(SSAO, _buf.occl, half(in.w), half(in.h), in.depth, 0, 0,
             glm::vec2(1.0f / static_cast<float>(in.w), 1.0f / static_cast<float>(in.h)),
             glm::vec4(ssao->radius, ssao->intensity, ssao->power, ssao->detail), glm::vec4(0.0f), vao);
    }

    TextureHandle glow_tex = 0;
    if (glow) {
        // Down: the bright pass into the first halving, then each halving from the one above.
        int lw = in.w, lh = in.h;
        TextureHandle src = in.scene;
        std::array<glm::ivec2, LEVELS> size{};
        for (int i = 0; i < LEVELS; i++) {
            // Taken before halving: the texel is that of the picture being read, not of the
            // target.
            const glm::vec2 texel(1.0f / static_cast<float>(lw), 1.0f / static_cast<float>(lh));
            lw = half(lw);
            lh = half(lh);
            size[i] = {lw, lh};
            if (i == 0)
                draw(BRIGHT, _buf.down[0], lw, lh, src, 0, 0, texel,
                     glm::vec4(exposure, glow->hdr_threshold, glow->hdr_scale, glow->bloom), glm::vec4(0.0f), vao);
            else
                draw(DOWN, _buf.down[i], lw, lh, src, 0, 0, texel, glm::vec4(0.0f), glm::vec4(0.0f), vao);
            src = _dev.target_texture(_buf.down[i]);
        }
        // Up: each level adds its weight of its own halving to the spread-out levels below it.
        TextureHandle lower = _dev.target_texture(_buf.down[LEVELS - 1]);
        // The smallest level's weight is used once; after that, lower is already weighted and
        // takes 1. With levels 0, 1, 1, 1, 0.5 the first step gets weights 1 and 0.5, the next two
        // 1 and 1, and the last 0 and 1.
        float lower_w = glow->levels[LEVELS - 1];
        for (int i = LEVELS - 2; i >= 0; i--) {
            const glm::ivec2 ls = size[i + 1];
            draw(UP, _buf.up[i], size[i].x, size[i].y, lower, _dev.target_texture(_buf.down[i]), 0,
                 glm::vec2(1.0f / static_cast<float>(ls.x), 1.0f / static_cast<float>(ls.y)),
                 glm::vec4(glow->levels[i], lower_w, std::max(glow->strength, 0.0f), 0.0f), glm::vec4(0.0f), vao);
            lower = _dev.target_texture(_buf.up[i]);
            lower_w = 1.0f;
        }
        glow_tex = lower;
    }

    int tonemap = 0;
    if (env) tonemap = env->tonemap == ToneMap::Aces ? 1 : env->tonemap == ToneMap::Agx ? 2 : 0;
    _vals[S_TONEMAP] = tonemap;
    _vals[S_EXPOSURE] = exposure;
    _vals[S_WHITE] = env ? env->white : 1.0f;
    _vals[S_SRGB] = _full ? 1 : 0;
    const float blend = glow ? static_cast<float>(static_cast<int>(glow->blend)) : 0.0f;
    // Without glow or occlusion, draw puts the scene in their units, so the 0 in p0.x or p0.w is
    // what marks them as absent. p1.w does the same for the adjustment.
    draw(FINAL, 0, 0, 0, in.scene, glow_tex, ssao ? _dev.target_texture(_buf.occl) : 0,
         glm::vec2(1.0f / static_cast<float>(in.w), 1.0f / static_cast<float>(in.h)),
         glm::vec4(glow ? 1.0f : 0.0f, glow ? glow->intensity : 0.0f, blend, ssao ? 1.0f : 0.0f),
         adjust ? glm::vec4(adjust->brightness, adjust->contrast, adjust->saturation, 1.0f) : glm::vec4(0.0f), vao,
         &out);
}

}  // namespace zk::engine
