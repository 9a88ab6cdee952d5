#pragma once
// StartScene: the first scene the game opens. The global services exist by then; it only hands
// over to the loading screen in mode "boot", which loads the home screen, switches to it (freeing
// this scene) and fades out. The loading screen goes directly under the root, at the end of the
// frame, so it outlives this scene.
#include "engine/scene/node.h"

namespace zk {

class StartScene : public engine::Node {
  public:
    StartScene() : engine::Node("Start") {}

  protected:
    void _ready() override;

  private:
    void hand_over();
};

}  // namespace zk
