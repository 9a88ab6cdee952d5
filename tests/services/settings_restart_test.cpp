// What the player sets in one run of the game is what the next run starts with, through the
// real save file: language, camera speed, edge scrolling, quality, volume and mute, the look and
// the briefing's seen flag and choice.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/scene/scene_tree.h"
#include "services/i18n.h"
#include "services/loadout.h"
#include "services/save.h"
#include "services/service_lookup.h"
#include "services/services.h"
#include "services/sfx.h"

using namespace zk;
namespace fs = std::filesystem;

TEST(SettingsRestart, EverySettingSurvivesARestartThroughTheFile) {
    const fs::path dir = fs::temp_directory_path() / ("zk-restart-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "save.json").string();
    {
        engine::SceneTree tree;
        Services s = Services::install(tree, path);
        s.i18n->set_lang("en");
        s.save->set_pref("panSpeed", 1.5);
        s.save->set_pref("edgePan", true);
        s.save->set_quality("low");
        s.sfx->set_volume(0.35);
        s.sfx->set_muted(true);
        s.loadout->set_path_value("officer.uniform", "#123456");
        s.save->setv("intro_seen", true);
        s.save->setv("intro_choice", "dialogue");
        // The game closing writes what is pending.
        tree.notify_close_request();
        set_main_tree(nullptr);
    }
    ASSERT_TRUE(fs::is_regular_file(path));
    {
        engine::SceneTree tree;
        Services s = Services::install(tree, path);
        EXPECT_EQ(s.i18n->lang(), "en");
        const engine::Json p = s.save->prefs();
        EXPECT_EQ(p["panSpeed"], 1.5);
        EXPECT_EQ(p["edgePan"], true);
        EXPECT_EQ(s.save->quality_choice(), "low");
        EXPECT_EQ(p["qualityAuto"], false);
        EXPECT_DOUBLE_EQ(s.sfx->volume(), 0.35);
        EXPECT_TRUE(s.sfx->muted());
        EXPECT_EQ(s.loadout->get_path_value("officer.uniform"), "#123456");
        EXPECT_EQ(s.save->getv("intro_seen"), true);
        EXPECT_EQ(s.save->getv("intro_choice"), "dialogue");
        set_main_tree(nullptr);
    }
    fs::remove_all(dir);
}
