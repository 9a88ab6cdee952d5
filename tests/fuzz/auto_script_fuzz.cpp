// Any text given to the scripted-actions reader, directly or as the "auto" key of a
// configuration file: every action it keeps has a finite time, in order, and no comma in its name.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sim/auto_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zk;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto list = AutoScript::parse(text);
    for (size_t i = 0; i < list.size(); ++i) {
        if (!std::isfinite(list[i].at)) std::abort();
        if (i > 0 && list[i].at < list[i - 1].at) std::abort();
        if (list[i].action.find(',') != std::string::npos) std::abort();
    }
    AutoScript script;
    script.set_text(text);
    (void)script.describe();
    return 0;
}
