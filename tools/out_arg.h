#pragma once
// The output folder a content generator is given as --out=FOLDER; empty when none is.
#include <string>
#include <string_view>

namespace zk::tools {

inline std::string out_arg(int argc, char** argv) {
    std::string out;
    for (int i = 1; i < argc; i++) {
        const std::string_view a = argv[i];
        if (a.substr(0, 6) == "--out=") out = std::string(a.substr(6));
    }
    return out;
}

}  // namespace zk::tools
