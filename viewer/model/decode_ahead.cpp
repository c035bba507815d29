#include "viewer/model/decode_ahead.hpp"

#include "viewer/model/records.hpp"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

void decode_day(const std::string& path, DecodedDay& out, daylog::DayScanner& scanner) {
    out.fingerprint = file_io::file_fingerprint(path);
    const auto bytes = file_io::read_file_into(path, out.buffer);
    out.present = bytes.has_value();
    if (!bytes && out.fingerprint != file_io::FINGERPRINT_NONE) out.fingerprint = file_io::FINGERPRINT_UNKNOWN;
    out.scan.records.clear();
    out.scan.readable = false;
    out.hashes.clear();
    if (!bytes) return;
    // The one rule of both programs: what the logger would keep of this file counts.
    scanner.scan(*bytes, out.scan);
    for (std::size_t i = 0; i < out.scan.records.size(); ++i) {
        const auto& r = out.scan.records[i];
        const unsigned same = i == 0 ? 0u : r.same;
        if (!(same & daylog::SAME_PATH)) out.hashes.push_back(TextPool::hash(r.path));
        if (!(same & daylog::SAME_EXE)) out.hashes.push_back(TextPool::hash(r.exe));
        if (!(same & daylog::SAME_TITLE)) out.hashes.push_back(TextPool::hash(r.title));
    }
}

namespace {

// Days decoded ahead by a second thread while this one takes them in, in order. The
// window bounds how many decoded days wait at once; a thread whose next step must wait
// decodes the next day itself instead.
class DecodeAhead {
public:
    static constexpr std::size_t WINDOW = DECODE_WINDOW;

    DecodeAhead(const std::vector<const std::string*>& paths, const std::atomic<bool>* build_stop)
        : paths_(paths), slots_(std::min(WINDOW, paths.size())), done_(paths.size(), 0), build_stop_(build_stop) {}

    // The helper's loop: decodes days as long as there are any, the window has room and
    // the build goes on.
    void help() {
        daylog::DayScanner scanner;
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return stop_ || next_ >= paths_.size() || has_room(); });
            if (stop_ || next_ >= paths_.size() || build_stopped()) return;
            decode_next(lock, scanner);
        }
    }

    bool build_stopped() const { return build_stop_ && build_stop_->load(std::memory_order_relaxed); }

    // Day `i` decoded (by either thread); it stays valid until release(i).
    DecodedDay& wait_for(std::size_t i, daylog::DayScanner& scanner) {
        std::unique_lock lock(mutex_);
        while (!done_[i]) {
            if (next_ < paths_.size() && has_room()) decode_next(lock, scanner);
            else changed_.wait(lock);
        }
        return slots_[i % slots_.size()];
    }

    void release(std::size_t i) {
        {
            std::lock_guard lock(mutex_);
            taken_ = i + 1;
        }
        changed_.notify_all();
    }

    void stop() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
    }

private:
    bool has_room() const { return next_ < taken_ + slots_.size(); }

    // Claims the next day under the lock, decodes it without.
    void decode_next(std::unique_lock<std::mutex>& lock, daylog::DayScanner& scanner) {
        const std::size_t i = next_++;
        lock.unlock();
        decode_day(*paths_[i], slots_[i % slots_.size()], scanner);
        lock.lock();
        done_[i] = 1;
        changed_.notify_all();
    }

    const std::vector<const std::string*>& paths_;
    std::vector<DecodedDay> slots_;
    std::vector<char> done_;
    std::size_t next_ = 0;   // the first day nobody claimed yet
    std::size_t taken_ = 0;  // the days before this one were taken in; their slots are free
    bool stop_ = false;
    const std::atomic<bool>* build_stop_;
    std::mutex mutex_;
    std::condition_variable changed_;
};

}  // namespace

DecodeOutcome decode_in_order(const std::vector<const std::string*>& paths, daylog::DayScanner& scanner,
                              const std::function<void(std::size_t, const DecodedDay&)>& take,
                              const std::atomic<bool>* stop) {
    DecodeAhead ahead(paths, stop);
    if (ahead.build_stopped()) return DecodeOutcome::stopped;
    std::thread helper;
    try {
        helper = std::thread([&ahead] { ahead.help(); });
    } catch (...) {
        return DecodeOutcome::no_thread;
    }
    struct Joiner {
        DecodeAhead& ahead;
        std::thread& helper;
        ~Joiner() {
            ahead.stop();
            helper.join();
        }
    } joiner{ahead, helper};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Between two days: a day already decoded ahead is dropped unseen.
        if (ahead.build_stopped()) return DecodeOutcome::stopped;
        take(i, ahead.wait_for(i, scanner));
        ahead.release(i);
    }
    return DecodeOutcome::taken;
}
