/*
 * Builds the real font chain from the font files in the source tree and checks which face ends up
 * supplying a letter.
 */
#include "services/engine_font_source.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_tree.h"
#include "services/i18n.h"

using namespace zk;

TEST(EngineFontSource, BuildsTheBaseChainFromTheCommittedFonts) {
    engine::SceneTree tree;
    auto* i18n = tree.root()->emplace_child<I18n>(std::make_shared<EngineFontSource>(ZK_SOURCE_DIR));
    i18n->init();
    const auto base = EngineFontSource::font_of(i18n->font(500, 2));
    ASSERT_NE(base, nullptr);
    EXPECT_FLOAT_EQ(base->spacing(), 2.0f);
    ASSERT_EQ(base->fallbacks().size(), 2u);
    // Persian letters come from the Persian-script face, unspaced; Latin ones from the Latin face.
    const engine::Font* zeh = base->font_for(U'ز');
    ASSERT_NE(zeh, nullptr);
    EXPECT_EQ(zeh, base->fallbacks()[0].get());
    EXPECT_FLOAT_EQ(zeh->spacing(), 0.0f);
    EXPECT_EQ(base->font_for(U'Z'), base.get());
    EXPECT_FLOAT_EQ(base->face()->weight(), 500.0f);

    const auto raj = EngineFontSource::font_of(i18n->raj(640));
    ASSERT_NE(raj, nullptr);
    // The Rajdhani font falls back to font(640), which itself falls back to the Persian face, so
    // the search has to pass through nested fallbacks. Equal pointers also show that both routes
    // share one engine font.
    EXPECT_EQ(raj->font_for(U'ز'), EngineFontSource::font_of(i18n->font(640))->fallbacks()[0].get());
    EXPECT_NE(EngineFontSource::font_of(i18n->osw()), nullptr);
    EXPECT_EQ(i18n->theme().default_font, EngineFontSource::font_of(i18n->font(400)));
    // Keeps the comparison above from passing with two null pointers.
    EXPECT_NE(i18n->theme().default_font, nullptr);
}
