#pragma once
// HomeModals: the home screen's modal sheets, built on request by kind: "file" (the dossier,
// with its tabs) and "learn" (training). A sheet is a control that sizes itself; the home
// centres it over a backdrop.
#include <memory>
#include <string>

namespace zk::engine {
class Control;
}

namespace zk {

class Home;

class HomeModals {
public:
    // The sheet of kind for home, or nullptr when this build has no such sheet.
    static std::unique_ptr<engine::Control> build(const std::string& kind, Home* home);
};

}  // namespace zk
