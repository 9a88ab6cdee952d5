/*
 * Runs decoders one at a time on a worker thread and keeps each outcome by path until it is
 * collected. request adds a job entry and a queue item; work takes the item, decodes without
 * holding the lock and writes the outcome into the entry, where status, wait and fetch find it.
 * One mutex guards the queue, the job map and the stop flag, while _cv wakes the worker and _done
 * wakes waiters.
 */
#include "engine/res/background_loader.h"

#include <exception>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/gfx/image.h"
#include "engine/res/resources.h"

namespace zk::engine {

// The thread starts here, so _worker must stay the last member: the mutex, condition variables and
// containers it uses are then already built.
BackgroundLoader::BackgroundLoader() : _worker([this] { work(); }) {}

BackgroundLoader::~BackgroundLoader() {
    {
        std::lock_guard<std::mutex> lock(_m);
        _stop = true;
    }
    _cv.notify_all();
    // A job already being decoded runs to its end first, while queued ones are dropped. Joining
    // keeps the members alive until the thread is done with them.
    _worker.join();
}

void BackgroundLoader::request(const std::string& rel, Decoder decode) {
    std::lock_guard<std::mutex> lock(_m);
    auto it = _jobs.find(rel);
    // Only a failed path may be tried again; a Loaded one keeps its result until fetch removes the
    // entry.
    if (it != _jobs.end() && it->second.status != LoadStatus::Failed) return;
    Job& j = _jobs[rel];
    j = Job();
    if (!decode) {
        j.status = LoadStatus::Failed;
        return;
    }
    _queue.emplace_back(rel, std::move(decode));
    _cv.notify_one();
}

LoadStatus BackgroundLoader::status(const std::string& rel, float* progress) const {
    std::lock_guard<std::mutex> lock(_m);
    auto it = _jobs.find(rel);
    if (it == _jobs.end()) return LoadStatus::None;
    if (progress) *progress = it->second.progress;
    return it->second.status;
}

std::any BackgroundLoader::fetch(const std::string& rel) {
    std::lock_guard<std::mutex> lock(_m);
    auto it = _jobs.find(rel);
    if (it == _jobs.end() || it->second.status != LoadStatus::Loaded) return {};
    std::any r = std::move(it->second.result);
    // Without its entry the path counts as None again, so a later request loads it afresh.
    _jobs.erase(it);
    return r;
}

LoadStatus BackgroundLoader::wait(const std::string& rel) {
    std::unique_lock<std::mutex> lock(_m);
    _done.wait(lock, [&] {
        auto it = _jobs.find(rel);
        return it == _jobs.end() || it->second.status != LoadStatus::Loading;
    });
    auto it = _jobs.find(rel);
    return it == _jobs.end() ? LoadStatus::None : it->second.status;
}

void BackgroundLoader::work() {
    for (;;) {
        std::pair<std::string, Decoder> job;
        {
            std::unique_lock<std::mutex> lock(_m);
            _cv.wait(lock, [&] { return _stop || !_queue.empty(); });
            if (_stop) return;
            job = std::move(_queue.front());
            _queue.pop_front();
        }
        const std::string& rel = job.first;
        std::any result;
        bool told = false;  // the reason was logged already
        if (auto file = Resources::resolve(rel)) {
            // rel is captured by value, so a copy of the callback owns its path. The callback
            // takes the lock itself, which is why work must not hold _m while decoding.
            auto progress = [this, rel](float p) {
                std::lock_guard<std::mutex> lock(_m);
                auto it = _jobs.find(rel);
                if (it != _jobs.end()) it->second.progress = p < 0.0f ? 0.0f : p > 1.0f ? 1.0f : p;
            };
            // A decoder that throws (a parser on a broken file) fails its load, not the game.
            try {
                result = job.second(*file, progress);
            } catch (const std::exception& e) {
                result.reset();
                log_line("GAMELOG", strf("load_error path=\"%s\" what=\"%s\"", rel.c_str(), e.what()));
                told = true;
            } catch (...) {
                result.reset();
            }
        }
        const bool ok = result.has_value();
        {
            std::lock_guard<std::mutex> lock(_m);
            auto it = _jobs.find(rel);
            if (it != _jobs.end()) {
                it->second.status = ok ? LoadStatus::Loaded : LoadStatus::Failed;
                if (ok) it->second.progress = 1.0f;
                it->second.result = std::move(result);
            }
        }
        if (!ok && !told) log_line("GAMELOG", strf("load_failed path=\"%s\"", rel.c_str()));
        // Waiters for different paths share _done, so all are woken and each checks its own entry.
        _done.notify_all();
    }
}

BackgroundLoader::Decoder BackgroundLoader::image_decoder() {
    return [](const std::string& file, const Progress& progress) -> std::any {
        Image img = Image::load(file);
        progress(1.0f);
        if (img.empty()) return {};
        return img;
    };
}

BackgroundLoader::Decoder BackgroundLoader::text_decoder() {
    return [](const std::string& file, const Progress& progress) -> std::any {
        std::ifstream f(file, std::ios::binary);
        if (!f) return {};
        std::ostringstream ss;
        ss << f.rdbuf();
        progress(1.0f);
        return ss.str();
    };
}

}  // namespace zk::engine
