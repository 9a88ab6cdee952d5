// Any bytes as the save file: the save loads (or sets the file aside) without crashing, and what
// it holds is an object whose preferences read back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "services/save.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    static const fs::path dir = fs::temp_directory_path() / ("zk-save-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "save.json";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    zk::Save save(std::optional<std::string>(file.string()));
    if (!save.data().is_object()) std::abort();
    (void)save.prefs();
    (void)save.quality_choice();
    return 0;
}
