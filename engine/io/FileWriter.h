#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// Writes whole files on a thread of its own, each through FileUtils::writeFileAtomically
// (a temporary file, flushed to disk, renamed over the old one), so that waiting for the disk
// never holds up a frame.
//
// Writes are done one at a time in the order they were asked for. A write asked for while an
// earlier one to the same path has not begun replaces that one's text: only the newest text is
// written, and both callers hear its result. Results come back on the thread that calls
// deliverFinished() (the stage does, once a frame) or finishAll(), never on the writer thread.
// A forked child starts with no writes of its own pending. In a browser build without threads
// the writes are done within write(), their results still delivered as above.
class FileWriter final {
public:
    struct Result {
        std::string path;
        bool ok = false;
        std::string error;  // names the file and what failed; empty when ok
    };
    using Done = std::function<void(const Result&)>;

    static FileWriter& instance();

    // Queues `bytes` to be written to `path` and returns at once.
    void write(std::string path, std::string bytes, Done done = {});

    // Runs the callbacks of the writes finished so far, in the order the writes were asked for.
    // Returns how many writes it reported.
    size_t deliverFinished();

    // Waits until every write asked for so far is done, then delivers their results.
    void finishAll();
    // Waits until every write asked for so far is done; their results wait for delivery.
    void waitUntilIdle();

    // True when no write waits or runs (results may still wait for delivery).
    bool idle() const;
    // Files written (or failed) since the process started.
    uint64_t writesDone() const;

    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

private:
    struct Job {
        std::string path;
        std::string bytes;
        std::vector<Done> done;
    };
    struct Finished {
        Result result;
        std::vector<Done> done;
    };

    FileWriter();
    ~FileWriter();

    void run();
    void startWorkerLocked(std::unique_lock<std::mutex>& lock);
    static void forgetInForkedChild();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> waiting_;
    std::vector<Finished> finished_;
    bool workerRunning_ = false;  // writes wait or run: the thread will look at waiting_ again
    uint64_t writesDone_ = 0;
    std::thread worker_;
};

}  // namespace engine
