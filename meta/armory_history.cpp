#include "meta/armory_history.h"

#include "services/loadout.h"

namespace zk {

void ArmoryHistory::remember(const Loadout& l) {
    _hist.push_back(l.data());
    if (_hist.size() > DEPTH) _hist.pop_front();
    _cmp = "after";
}

bool ArmoryHistory::undo(Loadout& l) {
    if (_hist.empty()) return false;
    engine::Json last = std::move(_hist.back());
    _hist.pop_back();
    l.set_data(last);
    _cmp = "after";
    return true;
}

bool ArmoryHistory::compare(Loadout& l, const std::string& k) {
    if (k == _cmp || (k != "before" && k != "after")) return false;
    if (k == "before") {
        _after = l.data();
        l.set_data(_before);
    } else if (!_after.is_null()) {
        l.set_data(_after);
    }
    _cmp = k;
    return true;
}

}  // namespace zk
