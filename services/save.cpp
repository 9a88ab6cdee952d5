/*
 * Keeps a JSON object in memory and mirrors it to a file with a backup beside it. load() fills the
 * store once, at construction, and measures what the file and its backup hold. Later changes mark
 * the store dirty and queue one deferred flush(), which compares those two measures to decide
 * whether the old file may become the backup before the new one replaces it. A failed flush leaves
 * the store dirty, and _process() tries again on a growing delay. The preference methods read with
 * getv() and end in setv(), so their changes take the same path.
 */
#include "services/save.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>

#include "engine/core/args.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/user_files.h"
#include "engine/scene/scene_tree.h"
#include "services/device_link.h"
#include "services/service_lookup.h"

namespace zk {

namespace {

constexpr const char* QUALITY_NAMES[] = {"low", "medium", "high"};
constexpr double PAN_MIN = 0.4, PAN_MAX = 2.5;  // the camera-speed slider's range

int quality_index(const std::string& q) {
    for (int i = 0; i < 3; ++i)
        if (q == QUALITY_NAMES[i]) return i;
    return -1;
}

// Keeps the file now at path as the backup: a hard link when the file system allows it, else a copy.
void keep_backup(const std::string& path) {
    if (engine::path_kind(path) != engine::PathKind::Regular) return;
    const std::string bak = path + Save::BACKUP_SUFFIX;
    // link() does not replace an existing name, so the link is made under a temporary name and
    // then renamed over the old backup, which stays in place until that moment. A leftover
    // temporary would make link() fail, hence the removal first.
    const std::string tmp = bak + ".tmp";
    engine::remove_file(tmp);
    // The link shares the file's contents rather than copying them. That works because the writer
    // puts a new file in place by renaming; one that wrote into the old file would change the
    // backup along with it.
    if (::link(path.c_str(), tmp.c_str()) == 0) {
        if (!engine::rename_file(tmp, bak)) engine::remove_file(tmp);
        return;
    }
    std::string text;
    if (engine::read_file(path, text, Save::MAX_BYTES)) engine::write_file_atomic(bak, text);
}

}  // namespace

std::string Save::check_path_arg(const std::optional<std::string>& path_arg) {
    if (!path_arg || path_arg->empty()) return {};
    if (engine::path_kind(*path_arg) == engine::PathKind::Other)
        return "--save=" + *path_arg + ": not a regular file (give a file path, or none for no file)";
    return {};
}

Save::Save(std::optional<std::string> path_arg) : engine::Node("Save"), _writer(engine::write_file_atomic) {
    // Writes happen under the pause menu too.
    set_process_mode(engine::ProcessMode::Always);
    if (!path_arg) {
        _path = engine::user_path(FILE_NAME);
        // An empty path switches the whole class to memory only; load() then returns at once, so
        // this notice is not overwritten.
        if (_path.empty()) {
            engine::log_line("GAMELOG", "save=off reason=no_data_dir");
            tell(Notice::NoFolder);
        }
    } else {
        _path = *path_arg;
    }
    load();
}

Save::Save() : Save(engine::Args::user().save_path()) {}

Save::~Save() {
    flush_if_dirty();
}

// ---------------------------------------------------------------------------------------------
// Loading

namespace {

// Reads file as a JSON object; false when it cannot be read or is anything else.
bool load_object(const std::string& file, engine::Json& out) {
    std::string text;
    if (!engine::read_file(file, text, Save::MAX_BYTES)) return false;
    auto j = engine::parse_json(text);
    if (!j || !j->is_object()) return false;
    out = std::move(*j);
    return true;
}

// Moves a bad file to a name not yet taken; returns that name, empty when it could not be moved.
std::string keep_aside(const std::string& file) {
    // Only a file of our own is ever moved: never a folder, a pipe or a device node.
    struct stat st{};
    if (::lstat(file.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) return {};
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string aside = file + ".bad-" + stamp;
    for (int n = 2; engine::file_exists(aside); ++n) aside = file + ".bad-" + stamp + "-" + std::to_string(n);
    return engine::rename_file(file, aside) ? aside : std::string();
}

}  // namespace

void Save::load() {
    if (in_memory()) return;
    const std::string bak = _path + BACKUP_SUFFIX;
    // Temporaries of writes that a kill cut short.
    engine::remove_stale_temporaries(_path);
    engine::remove_stale_temporaries(bak);
    Json backup = Json::object();
    // The backup is read even when the main file turns out good, because rotate_backup() needs to
    // know how much it holds.
    const bool bak_good = load_object(bak, backup);
    if (bak_good) _bak = Extent::of(backup);
    const engine::PathKind kind = engine::path_kind(_path);
    if (kind == engine::PathKind::Regular && load_object(_path, _data)) {
        _disk = Extent::of(_data);
        return;
    }
    // From here on _disk stays unset, so rotate_backup() says no at the first write and a good
    // backup survives it.
    _data = Json::object();
    std::string kept = "no";
    if (kind != engine::PathKind::Missing) {
        // The bad file is kept aside so nothing the player had is ever overwritten.
        _disk_bad = true;
        const std::string aside = keep_aside(_path);
        if (!aside.empty()) {
            _disk_bad = false;
            kept = aside;
        }
    }
    if (kind == engine::PathKind::Missing && !bak_good) return;  // a first start
    if (bak_good) _data = std::move(backup);
    engine::log_line("GAMELOG", "save=" + std::string(kind == engine::PathKind::Missing ? "missing" : "corrupt") +
                                    " path=" + _path + " kept=" + kept + " start=" + (bak_good ? "backup" : "empty"));
    tell(bak_good ? Notice::Restored : Notice::StartedFresh);
}

// Values of the wrong shape count as nothing held. A store with "campaign" and "lang" sets bits 0
// and 3, so keys is 9. Extents are recomputed at each start and not stored, so the order of KEYS
// may change, but their number must fit the bits of an unsigned.
Save::Extent Save::Extent::of(const Json& store) {
    Extent e;
    if (!store.is_object()) return e;
    for (size_t i = 0; i < std::size(KEYS); ++i)
        if (store.contains(KEYS[i])) e.keys |= 1u << i;
    const auto c = store.find("campaign");
    if (c != store.end() && c->is_object()) {
        const auto done = c->find("done"), best = c->find("best");
        if (done != c->end() && done->is_array()) e.done = done->size();
        if (best != c->end() && best->is_object()) e.best = best->size();
    }
    return e;
}

// True when any one measure shrank, even if another grew: 6 done and 2 best is less than 5 done
// and 3 best. Two extents can therefore each be less than the other.
bool Save::Extent::less_than(const Extent& o) const {
    return (o.keys & ~keys) != 0 || done < o.done || best < o.best;
}

// ---------------------------------------------------------------------------------------------
// Store

Save::Json Save::getv(std::string_view key, Json fallback) const {
    auto it = _data.find(key);
    return it == _data.end() ? fallback : *it;
}

void Save::setv(std::string_view key, Json value) {
    // The file could not be read back (and copying it would recurse that deep).
    if (engine::json_depth(value) >= engine::JSON_MAX_DEPTH) {
        engine::log_line("GAMELOG", "save=refused key=" + std::string(key) + " reason=too_deep");
        return;
    }
    _data[std::string(key)] = std::move(value);
    // Only the change from clean to dirty queues a flush. After a failed write the store is still
    // dirty, so further changes are left to the retry in _process() or to a close.
    if (!_dirty) {
        _dirty = true;
        schedule();
    }
}

bool Save::has(std::string_view key) const {
    return _data.contains(key);
}

bool Save::assign(std::string_view key, Json value) {
    const bool known = std::find(std::begin(KEYS), std::end(KEYS), key) != std::end(KEYS);
    if (!known && !has(key)) return false;
    setv(key, std::move(value));
    return true;
}

void Save::erase(std::string_view key) {
    auto it = _data.find(key);
    if (it != _data.end()) _data.erase(it);
    if (!_dirty) {
        _dirty = true;
        schedule();
    }
}

// ---------------------------------------------------------------------------------------------
// Writing

void Save::schedule() {
    engine::SceneTree* tree = get_tree();
    // Outside a tree nothing is queued; _enter_tree() catches up on a store that is already dirty.
    if (!tree || _scheduled) return;
    _scheduled = true;
    tree->call_deferred([this, life = life_token()] {
        if (life.expired()) return;
        _scheduled = false;
        flush_if_dirty();
    });
}

void Save::flush_if_dirty() {
    if (_dirty) flush();
}

bool Save::flush() {
    if (in_memory()) {
        _dirty = false;
        _failed = false;
        return true;
    }
    const std::string text = engine::dump_json(_data);
    std::string err;
    bool ok = false;
    // load() refuses a file above this size, so one written here could not be read back.
    if (text.size() > MAX_BYTES) {
        err = "the save would be bigger than " + std::to_string(MAX_BYTES) + " bytes";
    } else {
        // A bad file that could not be moved aside must not become the backup.
        if (!_disk_bad && rotate_backup()) keep_backup(_path);
        ok = _writer(_path, text, &err);
    }
    if (!ok) {
        _failed = true;
        // Waits of 1, 2, 4, 8, 16, 32 and then 60 seconds, until a success resets the delay. A
        // flush from a close or a loss of focus does not wait.
        _retry_in = _retry_delay;
        _retry_delay = std::min(_retry_delay * 2.0, RETRY_MAX);
        // The log flag is cleared by the next success, so each run of failures is logged once;
        // _told_unwritable is not cleared, so the player hears of it once.
        if (!_fail_logged) {
            engine::log_line("GAMELOG", "save=write_failed path=" + _path + " reason=\"" + err +
                                            "\" retry=backoff kept=memory");
            _fail_logged = true;
        }
        if (!_told_unwritable) {
            _told_unwritable = true;
            tell(Notice::Unwritable);
        }
        return false;
    }
    _disk = Extent::of(_data);
    _dirty = false;
    _failed = false;
    _fail_logged = false;
    _disk_bad = false;
    _retry_delay = RETRY_FIRST;
    return true;
}

// Whether the file on disk may replace the backup: not when it holds less than the backup does,
// unless the player reset their progress.
bool Save::rotate_backup() {
    if (!_disk) return false;
    if (_bak && _disk->less_than(*_bak)) {
        // A reset spans two writes. The first still finds the old progress on disk, say 5 done
        // against 5 in the backup, and rotates without spending the permission. The second finds 0
        // against 5, spends it and lets the smaller file become the backup.
        if (!_shrink_ok) return false;
        _shrink_ok = false;
    }
    _bak = _disk;
    return true;
}

void Save::_enter_tree() {
    engine::SceneTree* tree = get_tree();
    _on_close = tree->close_requested.connect(*this, [this] { flush_if_dirty(); });
    _on_focus = tree->focus_changed.connect(*this, [this](bool foreground) {
        if (!foreground) flush_if_dirty();
    });
    // A flush queued on an earlier tree may not run, so the flag is reset lest it block schedule()
    // for good.
    _scheduled = false;
    if (_dirty) schedule();
}

void Save::_exit_tree() {
    _on_close.disconnect();
    _on_focus.disconnect();
}

void Save::_process(double dt) {
    if (!_failed || !_dirty) return;
    _retry_in -= dt;
    if (_retry_in <= 0.0) flush();
}

// ---------------------------------------------------------------------------------------------
// Preferences

DeviceLink* Save::device() const {
    return find_service<DeviceLink>(get_tree(), "Device");
}

std::string Save::tier_name() const {
    const DeviceLink* d = device();
    if (!d) return "high";
    return QUALITY_NAMES[std::clamp(d->tier(), 0, 2)];
}

bool Save::mobile() const {
    if (const DeviceLink* d = device()) return d->is_mobile();
    return engine::PHONE_BUILD || engine::Args::user().mobile();
}

Save::Json Save::prefs() const {
    Json p = Json::object();
    p["panSpeed"] = 1.0;
    p["quality"] = tier_name();
    p["qualityAuto"] = true;
    p["tips"] = !mobile();
    p["edgePan"] = false;
    const Json stored = getv("prefs");
    if (!stored.is_object()) return p;
    const bool has_auto = stored.contains("qualityAuto");
    // A stored value replaces a known default only if it has the right type, so those keys hold
    // usable values whatever the file contains: a panSpeed of 3 reads as 2.5 and one of "fast" as
    // 1.
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        // A fixed quality counts only when the automatic flag was stored with it.
        if (k == "quality") {
            if (has_auto && v.is_string() && quality_index(v.get<std::string>()) >= 0) p[k] = v;
        } else if (k == "panSpeed") {
            if (v.is_number()) p[k] = std::clamp(v.get<double>(), PAN_MIN, PAN_MAX);
        } else if (k == "qualityAuto" || k == "tips" || k == "edgePan") {
            if (v.is_boolean()) p[k] = v;
        } else {
            // Unknown keys are carried over, since set_pref() writes the whole record back.
            p[k] = v;
        }
    }
    return p;
}

void Save::set_pref(const std::string& key, Json value) {
    Json p = prefs();
    const bool auto_on = key == "qualityAuto" && value.is_boolean() && value.get<bool>();
    p[key] = std::move(value);
    // Picking a tier ends the automatic choice, and turning that on drops the fixed tier, so that
    // prefs() reports the device's own.
    if (key == "quality") p["qualityAuto"] = false;
    if (auto_on) p.erase("quality");
    setv("prefs", std::move(p));
    prefs_changed.emit(key);
}

std::string Save::quality_choice() const {
    const Json p = prefs();
    if (p["qualityAuto"].get<bool>()) return "auto";
    return p["quality"].get<std::string>();
}

void Save::set_quality(const std::string& choice) {
    const int idx = quality_index(choice);
    // A choice that names no tier is the automatic one, as the device service takes it.
    if (idx < 0)
        set_pref("qualityAuto", true);
    else
        set_pref("quality", choice);
    if (DeviceLink* d = device()) d->set_tier_override(idx);
}

void Save::init() {
    if (has("q_auto_v2")) return;
    _data["q_auto_v2"] = true;
    Json stored = getv("prefs", Json::object());
    if (stored.is_object()) {
        stored["qualityAuto"] = true;
        stored.erase("quality");
        _data["prefs"] = std::move(stored);
    }
    // An in-memory store starts without the marker on each run and would migrate each time, so it
    // leaves the override alone. Services::install() calls this before Device::init(), so the
    // device must accept an override by then.
    if (DeviceLink* d = device(); d && !in_memory()) d->set_tier_override(-1);
    setv("q_auto_v2", true);
}

}  // namespace zk
