#pragma once
#include "engine/net/Picture.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pm {

// Decodes downloaded pictures on one background thread: a 1024x1024 PNG takes longer than a frame,
// so it must not run inside Poll(). Results are collected on the main thread with TakeFinished().
class PictureDecodeQueue {
public:
    struct Result {
        std::uint64_t id;
        DecodedPicture decoded;
    };

    PictureDecodeQueue() = default;
    ~PictureDecodeQueue();
    PictureDecodeQueue(const PictureDecodeQueue&) = delete;
    PictureDecodeQueue& operator=(const PictureDecodeQueue&) = delete;

    void Push(std::uint64_t id, std::string bytes, PictureLimits limits);
    // Forgets a job nobody waits for any more: not started, it is never decoded; already running,
    // its result is discarded.
    void Drop(std::uint64_t id);
    std::vector<Result> TakeFinished();

private:
    struct Job {
        std::uint64_t id;
        std::string bytes;
        PictureLimits limits;
    };
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<Result> finished_;
    std::uint64_t running_ = 0;
    bool runningDropped_ = false;
    bool stopping_ = false;
    std::thread thread_;  // started with the first job
};

}  // namespace pm
