#pragma once
// CachedLayer: draws a widget into an off-screen picture that is rendered again only after the
// widget (or anything below it) redrew or changed its visibility, and no more often than
// min_interval; the screen shows the last picture in between. Pointer input still reaches the
// widget through the layer.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/signal.h"
#include "engine/ui/sub_viewport.h"

namespace zk {

class CachedLayer : public engine::SubViewportContainer {
  public:
    // Takes the widget; it becomes the sub-viewport's only child.
    explicit CachedLayer(std::unique_ptr<engine::Control> content);

    engine::SubViewport* vp = nullptr;
    engine::Control* content = nullptr;
    double min_interval = 0.0;  // seconds between two renders; 0: no limit
    // Wall clock in seconds (tests replace it).
    std::function<double()> clock;

    void mark() { _dirty = true; }
    bool dirty() const { return _dirty; }
    // Draws the widget at scale z and sizes the layer to match (2 px larger than the scaled widget).
    void fit(float z);
    // The per-frame step: asks for one render when something changed and the interval allows.
    void tick();
    int renders_requested() const { return _requests; }

  protected:
    void _process(double dt) override;

  private:
    void watch_all();
    size_t count_nodes() const;

    bool _dirty = true;
    double _last = -1.0;
    int _requests = 0;
    size_t _watched = 0;
    std::vector<engine::ScopedConnection> _conns;
};

}  // namespace zk
