/*
 * Gives interface tests a live scene tree with a 400 by 300 viewport and a default font. SetUp
 * installs the font before the viewport is made, so controls added through add() measure text with
 * it, and TearDown clears that default again. Controls belong to the tree, so the pointers add()
 * returns are borrowed.
 */
#pragma once
// A scene tree with one viewport for interface tests, and the game's base font as default.
#include <gtest/gtest.h>

#include "engine/scene/scene_tree.h"
#include "engine/text/font.h"
#include "engine/ui/viewport.h"

namespace zk::engine::test {

inline std::shared_ptr<Font> ui_test_font() {
    // Loaded once per process and shared by the tests, since the static outlives each fixture.
    static std::shared_ptr<Font> f = [] {
        const std::string dir = std::string(ZK_SOURCE_DIR) + "/assets/fonts/";
        auto latin = Font::load(dir + "vazirmatn-latin-wght-normal.woff2", 400);
        auto persian = Font::load(dir + "vazirmatn-arabic-wght-normal.woff2", 400);
        auto font = Font::make(latin ? latin->face() : nullptr);
        font->set_fallbacks({persian, latin});
        return font;
    }();
    return f;
}

struct UiTest : ::testing::Test {
    SceneTree tree;
    Viewport* vp = nullptr;
    void SetUp() override {
        Font::set_default(ui_test_font());
        vp = tree.root()->emplace_child<Viewport>();
        vp->set_size({400, 300});
    }
    void TearDown() override { Font::set_default(nullptr); }
    template <class T, class... A>
    T* add(Node* parent, A&&... a) {
        return parent->emplace_child<T>(std::forward<A>(a)...);
    }
};

}  // namespace zk::engine::test
