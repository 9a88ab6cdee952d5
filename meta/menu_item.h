#pragma once
// MenuItem: the front end's menu row, a full-width button holding an icon tile, a title with an
// optional subtitle, an optional key cap and an optional chevron, drawn in the house style.
//
// - Fields are set before the row enters the tree, except `focused`, which restyles at once.
//   The row never takes keyboard focus: its owner moves a focus ring of its own over its rows
//   (answering `hovered`) and sets `focused`.
// - The content follows the layout direction: in Persian the icon tile stands at the right.
// - key() is the key-cap widget that shows a keyboard key.
#include <memory>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/panel_container.h"

namespace zk::engine {
class Label;
class MarginContainer;
class TextureRect;
}  // namespace zk::engine

namespace zk {

class I18n;

class MenuItem : public engine::Button {
public:
    MenuItem();

    std::string ic;          // icon name; empty hides the icon tile
    std::string title;
    std::string sub;         // subtitle; empty for none
    std::string key_cap;     // key cap text at the row's end; empty for none
    bool chev = false;       // chevron at the row's end
    bool danger = false;     // red accent instead of teal
    float ic_size = 34.0f;   // side of the icon tile
    float title_size = 15.0f;  // Persian title size; English adds 2
    float pad_y = 9.0f;      // top and bottom inner margin
    float min_h = 48.0f;

    static std::unique_ptr<MenuItem> make(const std::string& p_ic, const std::string& p_title,
                                          const std::string& p_sub = "", bool p_danger = false,
                                          const std::string& p_key = "", bool p_chev = false, float p_ic_size = 34.0f);
    // A key cap showing t.
    static std::unique_ptr<engine::PanelContainer> key(const std::string& t);

    bool focused() const { return _focused; }
    void set_focused(bool f);
    // The accent: red when danger, else teal.
    glm::vec4 accent() const;
    engine::Label* title_label() const { return _title; }
    engine::PanelContainer* tile() const { return _tile; }
    engine::TextureRect* icon_rect() const { return _icon; }

    engine::Signal<> hovered;

    glm::vec2 get_minimum_size() const override;

protected:
    void _ready() override;
    void _draw(engine::Canvas& c) override;
    void _mouse_enter() override;

private:
    void build();
    void restyle();
    I18n* i18n() const;

    bool _focused = false;
    bool _built = false;
    engine::MarginContainer* _content = nullptr;
    engine::PanelContainer* _tile = nullptr;
    engine::TextureRect* _icon = nullptr;
    engine::Label* _title = nullptr;
};

}  // namespace zk
