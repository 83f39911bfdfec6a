#include "engine/io/FileWriter.h"

#include <pthread.h>

#include <new>
#include <utility>

#include "engine/io/FileUtils.h"

namespace engine {

FileWriter& FileWriter::instance() {
    static FileWriter writer;
    return writer;
}

FileWriter::FileWriter() {
    ::pthread_atfork(nullptr, nullptr, &FileWriter::forgetInForkedChild);
}

FileWriter::~FileWriter() {
    // What was asked for still reaches the disk; nobody is left to hear how it went.
    waitUntilIdle();
}

void FileWriter::forgetInForkedChild() {
    // Only the forking thread lives on in the child: the writer thread, the lock it may have
    // held and the writes the parent queued stay the parent's.
    FileWriter& writer = instance();
    new (&writer.mutex_) std::mutex();
    new (&writer.changed_) std::condition_variable();
    new (&writer.worker_) std::thread();
    writer.waiting_.clear();
    writer.finished_.clear();
    writer.workerRunning_ = false;
}

void FileWriter::write(std::string path, std::string bytes, Done done) {
    std::unique_lock lock(mutex_);
    for (Job& job : waiting_) {
        if (job.path == path) {
            job.bytes = std::move(bytes);
            if (done)
                job.done.push_back(std::move(done));
            return;
        }
    }
    Job job{std::move(path), std::move(bytes), {}};
    if (done)
        job.done.push_back(std::move(done));
    waiting_.push_back(std::move(job));
    if (!workerRunning_)
        startWorkerLocked(lock);
}

void FileWriter::startWorkerLocked(std::unique_lock<std::mutex>& lock) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A browser without threads: the writes are done now, and their results wait for
    // delivery as ever.
    workerRunning_ = true;
    lock.unlock();
    run();
    lock.lock();
    return;
#endif
    // A thread that found nothing more to write is on its way out and needs no lock to leave.
    if (worker_.joinable())
        worker_.join();
    workerRunning_ = true;
    worker_ = std::thread(&FileWriter::run, this);
}

void FileWriter::run() {
    std::unique_lock lock(mutex_);
    while (!waiting_.empty()) {
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        lock.unlock();
        Result result;
        result.path = job.path;
        result.ok = FileUtils::writeFileAtomically(job.path, job.bytes, &result.error);
        lock.lock();
        ++writesDone_;
        finished_.push_back(Finished{std::move(result), std::move(job.done)});
    }
    workerRunning_ = false;
    changed_.notify_all();
}

size_t FileWriter::deliverFinished() {
    std::vector<Finished> finished;
    {
        std::lock_guard lock(mutex_);
        finished.swap(finished_);
    }
    for (const Finished& write : finished) {
        for (const Done& done : write.done)
            done(write.result);
    }
    return finished.size();
}

void FileWriter::finishAll() {
    waitUntilIdle();
    deliverFinished();
}

void FileWriter::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !workerRunning_; });
    if (worker_.joinable())
        worker_.join();
}

bool FileWriter::idle() const {
    std::lock_guard lock(mutex_);
    return !workerRunning_;
}

uint64_t FileWriter::writesDone() const {
    std::lock_guard lock(mutex_);
    return writesDone_;
}

}  // namespace engine
