#pragma once
// HomeModals: the home screen's modal sheets, built on request by kind. Stateless: every build
// reads the home's fields (ui, sel, dz_tab, learn_tab) and the campaign afresh.
//
// - "file": the dossier, a full-page record of the campaign with the tabs Record, Medals and
//   Decisions (the tab lives in dz_tab of the home; a tab press reopens the kind instantly).
// - The common sheet frame (badge, title, subtitle, close button, a body that scrolls beyond a
//   height cap), the tab strip and the stage-row button serve the other sheets too.
// - "units": the cards of the six forces; "brief": the details of the selected stage. No entry
//   of the home opens these two, but the factory provides them.
// - "learn": the training sheet (home_training.cpp). An unknown kind gives an empty control.
// - Missing pictures of the dossier fall back to plain drawings or line icons.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace zk::engine {
class Button;
class Control;
class StyleBox;
class Texture;
}  // namespace zk::engine

namespace zk {

class Campaign;
class Home;

class HomeModals {
public:
    static const glm::vec4 CT, CG, TX;
    static constexpr glm::vec2 DZ_MAP_SIZE{2172.0f, 724.0f};
    // Centres of the 14 stage nodes on the dossier map picture, in its pixels.
    static const std::array<glm::vec2, 14> DZ_NODES;

    // The sheet of kind k for home (see above).
    static std::unique_ptr<engine::Control> build(const std::string& k, Home* home);

    // The common frame around a body: badge icon ic, title, subtitle, width cap w.
    static std::unique_ptr<engine::Control> _sheet(Home* home, const std::string& ic, const std::string& title,
                                                   const std::string& sub, std::unique_ptr<engine::Control> body,
                                                   float w);
    static std::unique_ptr<engine::Button> close_btn(Home* home);
    // Tab buttons from (key, label); the one whose key is cur is drawn on.
    static std::unique_ptr<engine::Control> _tabs(Home* home, const std::vector<std::pair<std::string, std::string>>& items,
                                                  const std::string& cur, std::function<void(const std::string&)> on_pick);
    // A button showing content over style; a press selects stage id on the home.
    static std::unique_ptr<engine::Button> _stage_btn(Home* home, int id, std::unique_ptr<engine::Control> content,
                                                      std::shared_ptr<engine::StyleBox> style);

    static std::unique_ptr<engine::Control> dossier(Home* home);
    // The training sheet's body: tabs over item cards or control rows (home_training.cpp).
    static std::unique_ptr<engine::Control> training(Home* home);
    // The cards of the six forces in cols columns.
    static std::unique_ptr<engine::Control> intel(Home* home, int cols = 2);
    // The details of stage id: picture and brief, objectives with their reasons, six facts.
    static std::unique_ptr<engine::Control> brief(Home* home, int id);
    // The six facts of the details sheet, "name: value", in the language.
    static std::vector<std::string> brief_facts(const Campaign& c, int id, bool en);
    static std::unique_ptr<engine::Control> _dz_record(Home* home, float body_w);
    static std::unique_ptr<engine::Control> _dz_medals(Home* home);
    static std::unique_ptr<engine::Control> _dz_decisions(Home* home);

    // The rank reached at points p: its row, the next row (-1 after the last) and the share of
    // the way to it (1 at the last rank).
    struct RankStep {
        int index = 0, next = -1;
        float progress = 1.0f;
        int missing = 0;  // points still missing to the next rank
    };
    static RankStep rank_step(int points);
    // Columns of the medals grid for a UI root width.
    static int medal_columns(float ui_w);
    // The latest achievement line (the most recent first clear), in the language; empty pair
    // fields when no stage is cleared.
    static std::string achievement(const Campaign& c, bool en);

    // A dossier picture, or nullptr when the package lacks it.
    static std::shared_ptr<engine::Texture> dz(const std::string& name);
};

}  // namespace zk
