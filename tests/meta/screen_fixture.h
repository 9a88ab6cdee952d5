#pragma once
// A game tree for the front-end screens: the global services (in-memory save store, language,
// campaign, audio) and the window's viewport showing the tree.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/args.h"
#include "engine/input/touch_presence.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/font.h"
#include "engine/ui/label.h"
#include "engine/ui/viewport.h"
#include "services/engine_font_source.h"
#include "services/service_lookup.h"
#include "services/services.h"
#include "services/sfx.h"
#include "tests/engine/ui_fixture.h"

namespace zk::test {

struct ScreenTest : ::testing::Test {
    std::unique_ptr<engine::SceneTree> tree = std::make_unique<engine::SceneTree>();
    Services svc;
    Sfx* sfx = nullptr;
    engine::Viewport& vp = engine::Viewport::main();

    // fonts: build the game's real fonts (render tests) or only describe them.
    void start(glm::vec2 size = {1280, 720}, bool fonts = false) {
        engine::Font::set_default(engine::test::ui_test_font());
        std::shared_ptr<FontSource> src;
        if (fonts) src = std::make_shared<EngineFontSource>(ZK_SOURCE_DIR);
        svc = Services::install(*tree, std::string{}, src);
        sfx = svc.sfx;
        vp.set_root(tree->root());
        vp.set_size(size);
    }
    void TearDown() override {
        tree.reset();
        set_main_tree(nullptr);
        vp.set_root(nullptr);
        engine::Args::set_user(engine::Args());
        engine::reset_touch_presence();
        engine::Font::set_default(nullptr);
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) tree->iterate(1.0 / 60.0);
    }
    void key(int k) {
        engine::UiEvent e;
        e.kind = engine::UiEventKind::Key;
        e.key = k;
        e.pressed = true;
        vp.push_input(e);
    }

    // Every visible node of type T under n for which pred holds, in tree order.
    template <class T>
    static std::vector<T*> find(engine::Node* n, const std::function<bool(T*)>& pred = nullptr) {
        std::vector<T*> out;
        std::function<void(engine::Node*)> walk = [&](engine::Node* x) {
            if (auto* c = dynamic_cast<engine::Control*>(x); c && (!c->is_visible() || c->is_queued_for_deletion()))
                return;
            if (auto* t = dynamic_cast<T*>(x); t && (!pred || pred(t))) out.push_back(t);
            for (size_t i = 0; i < x->child_count(); ++i) walk(x->child(i));
        };
        if (n) walk(n);
        return out;
    }
    static engine::Label* label(engine::Node* n, const std::string& text) {
        auto v = find<engine::Label>(n, [&](engine::Label* l) { return l->text() == text; });
        return v.empty() ? nullptr : v.front();
    }
};

}  // namespace zk::test
