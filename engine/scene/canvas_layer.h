#pragma once
// A layer of 2D drawing over the 3D view; layers draw in index order (HUD 10 ... splash 100).
#include "engine/scene/node.h"

namespace zk::engine {

class CanvasLayer : public Node {
public:
    explicit CanvasLayer(int layer = 1, std::string name = "CanvasLayer") : Node(std::move(name)), _layer(layer) {}
    int layer() const { return _layer; }
    void set_layer(int l) { _layer = l; }
    bool visible() const { return _visible; }
    void set_visible(bool v) { _visible = v; }

private:
    int _layer;
    bool _visible = true;
};

}  // namespace zk::engine
