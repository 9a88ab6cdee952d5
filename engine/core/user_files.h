#pragma once
// Files: the user-data folder ($XDG_DATA_HOME/zarmouk, else ~/.local/share/zarmouk), reads that
// report failure, and atomic writes (temporary file in the same folder, flush, sync, rename), so
// a crash mid-write never leaves a truncated file in place of the old one.
#include <string>

namespace zk::engine {

// The user-data folder, created on first use; empty when no folder can be made.
std::string user_data_dir();
// A file name inside the user-data folder.
std::string user_path(const std::string& name);

bool read_file(const std::string& path, std::string& out);
bool file_exists(const std::string& path);
// Writes data to path atomically. On failure the previous file is untouched, the temporary file
// is removed, false is returned and err (when given) says why.
bool write_file_atomic(const std::string& path, const std::string& data, std::string* err = nullptr);
// Renames from to to (replacing to); false on failure.
bool rename_file(const std::string& from, const std::string& to);
bool remove_file(const std::string& path);
bool make_dirs(const std::string& dir);

}  // namespace zk::engine
