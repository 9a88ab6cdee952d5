#pragma once
// Loading on a worker thread: a request names a package path and a decoder that runs on the
// worker (file reading, image decoding, parsing); the main thread polls the status and fetches
// the result, and makes any GPU objects from it itself (GL runs on the main thread only).
#include <any>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace zk::engine {

enum class LoadStatus { None, Loading, Loaded, Failed };

class BackgroundLoader {
public:
    // Reports progress 0..1 from inside a decoder.
    using Progress = std::function<void(float)>;
    // Gets the resolved file path; returns the result, or an empty std::any for failure.
    using Decoder = std::function<std::any(const std::string& file, const Progress& progress)>;

    BackgroundLoader();
    ~BackgroundLoader();
    BackgroundLoader(const BackgroundLoader&) = delete;
    BackgroundLoader& operator=(const BackgroundLoader&) = delete;

    // Queues a load; a path already requested is not queued again. A path no root holds
    // fails at once.
    void request(const std::string& rel, Decoder decode);
    LoadStatus status(const std::string& rel, float* progress = nullptr) const;
    // The result once Loaded (and forgets it); empty otherwise.
    std::any fetch(const std::string& rel);
    // Blocks until the path is no longer Loading.
    LoadStatus wait(const std::string& rel);

    // Decodes to an Image (std::any holding zk::engine::Image).
    static Decoder image_decoder();
    // Reads the file as text (std::any holding std::string).
    static Decoder text_decoder();

private:
    struct Job {
        LoadStatus status = LoadStatus::Loading;
        float progress = 0.0f;
        std::any result;
    };
    void work();
    mutable std::mutex _m;
    std::condition_variable _cv, _done;
    std::deque<std::pair<std::string, Decoder>> _queue;
    std::map<std::string, Job> _jobs;
    bool _stop = false;
    std::thread _worker;
};

}  // namespace zk::engine
