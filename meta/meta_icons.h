#pragma once
// MetaIcons: the front end's line icons, SVG bodies on a 24 x 24 view box. Bodies carry no
// colour: stroke and fill come from the document MetaUI::icon wraps them in; solid shapes paint
// themselves with "currentColor" and no stroke.
#include <map>
#include <string>
#include <string_view>

namespace zk {

class MetaIcons {
public:
    static const std::map<std::string, std::string, std::less<>>& I();
    // The body of name; empty when the table has no such icon.
    static std::string_view body(std::string_view name);
};

}  // namespace zk
