#pragma once
// ArmoryHistory: the armory's undo history and before/after comparison over the look record.
//
// Every recorded edit calls remember() first: one deep copy of the whole look, at most DEPTH
// kept (the oldest dropped). The comparison swaps the live record between the look at opening
// and the working look; it is never recorded, and any recorded edit or undo returns to "after".
#include <deque>
#include <string>

#include "engine/core/json.h"

namespace zk {

class Loadout;

class ArmoryHistory {
public:
    static constexpr size_t DEPTH = 40;

    // before: the look when the screen opened.
    explicit ArmoryHistory(engine::Json before) : _before(std::move(before)) {}

    void remember(const Loadout& l);
    // Applies the newest snapshot; false when there is none.
    bool undo(Loadout& l);
    // k "before" or "after"; false when k already is the state.
    bool compare(Loadout& l, const std::string& k);

    const std::string& cmp() const { return _cmp; }
    size_t size() const { return _hist.size(); }
    bool empty() const { return _hist.empty(); }
    const engine::Json& before() const { return _before; }

private:
    std::deque<engine::Json> _hist;
    engine::Json _before, _after;
    std::string _cmp = "after";
};

}  // namespace zk
