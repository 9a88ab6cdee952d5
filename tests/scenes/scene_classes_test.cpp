// Scenes by name: every scenes/<name>.json names a root class the game knows, and registering
// makes the game scene reachable by name.
#include "scenes/scene_classes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/res/resources.h"
#include "engine/scene/scene_tree.h"

namespace zk {
namespace {

TEST(SceneClasses, EverySceneFileNamesAKnownRootAndRegisters) {
    engine::Resources::set_roots({ZK_SOURCE_DIR});
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ZK_SOURCE_DIR) + "/scenes")) {
        if (entry.path().extension() != ".json") continue;
        files++;
        const std::string scene = entry.path().stem().string();
        const std::string cls = SceneClasses::root_of(scene);
        EXPECT_FALSE(cls.empty()) << scene;
        EXPECT_TRUE(SceneClasses::find(cls)) << scene << " names unknown class " << cls;
    }
    EXPECT_GE(SceneClasses::register_scenes(), 1);
    EXPECT_TRUE(engine::SceneTree::has_scene("game"));
    EXPECT_FALSE(SceneClasses::find("NoSuchRoot"));
    EXPECT_TRUE(SceneClasses::root_of("no_such_scene").empty());
    EXPECT_GE(files, 1);
}

}  // namespace
}  // namespace zk
