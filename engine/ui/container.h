#pragma once
// Container: a control that places its visible child controls itself. Sorting runs at once
// whenever the container resizes, a child's minimum size or visibility changes, or a child
// comes or goes; a sort that triggers another re-runs afterwards instead of nesting.
#include <vector>

#include "engine/ui/control.h"

namespace zk::engine {

class Container : public Control {
public:
    explicit Container(std::string name = "Container");

    void queue_sort();
    // Places c inside r by its size flags: fill takes the whole axis, otherwise the minimum size
    // at the begin, centre or end (begin and end swap horizontally in RTL).
    void fit_child_in_rect(Control* c, const Rect2& r) const;
    // Visible child controls, in child order.
    std::vector<Control*> sortable_children() const;
    int sort_count() const { return _sorts; }

    Signal<> sort_children;  ///< after each sort

    // Called by a child whose minimum size or visibility changed.
    void child_layout_changed();

protected:
    // Places the children; the default fills each child over the whole rect.
    virtual void _sort();
    void _size_changed() override { queue_sort(); }
    void _children_reordered() override { queue_sort(); }  // children are placed in child order

private:
    bool _sorting = false, _again = false;
    int _sorts = 0;
};

}  // namespace zk::engine
