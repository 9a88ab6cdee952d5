#include "meta/home_modals.h"

#include "engine/ui/control.h"
#include "meta/home.h"

namespace zk {

std::unique_ptr<engine::Control> HomeModals::build(const std::string& /*kind*/, Home* /*home*/) { return nullptr; }

}  // namespace zk
