/*
 * Hands decode jobs from a calling thread to one worker, first in, first out. Push feeds jobs_,
 * Run moves each job out and decodes it with the lock released, and TakeFinished empties
 * finished_; mutex_ guards the state they share.
 */
#include "engine/net/PictureDecodeQueue.h"

#include <algorithm>
#include <span>
#include <utility>

namespace pm {

PictureDecodeQueue::~PictureDecodeQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    // A decode already under way is not interrupted, so this waits for it to end.
    if (thread_.joinable()) thread_.join();
}

void PictureDecodeQueue::Push(std::uint64_t id, std::string bytes, PictureLimits limits) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(Job{id, std::move(bytes), limits});
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void PictureDecodeQueue::Drop(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    std::erase_if(jobs_, [id](const Job& job) { return job.id == id; });
    std::erase_if(finished_, [id](const Result& result) { return result.id == id; });
    // A running job is in neither list, so it can only be flagged; Run checks the flag under the
    // lock before storing the result.
    if (running_ == id) runningDropped_ = true;
}

std::vector<PictureDecodeQueue::Result> PictureDecodeQueue::TakeFinished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
}

void PictureDecodeQueue::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Tested before jobs_, which may be empty when stopping.
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = job.id;
        runningDropped_ = false;
        lock.unlock();
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(job.bytes.data());
        DecodedPicture decoded = DecodePicture(std::span(bytes, job.bytes.size()), job.limits);
        lock.lock();
        if (!runningDropped_) finished_.push_back(Result{job.id, std::move(decoded)});
        running_ = 0;
    }
}

}  // namespace pm
