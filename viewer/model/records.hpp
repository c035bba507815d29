// Matched samples as the report model keeps them. A year holds up to 525,600 samples
// whose texts repeat all the time, so every text is stored once in a TextPool and the
// samples hold small ids.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using TextId = std::uint32_t;

class TextPool {
public:
    TextPool();
    // The id of `text`, adding it at its first appearance.
    TextId intern(std::string_view text) { return intern(text, hash(text)); }
    // The same, with `text`'s hash(), which any thread may work out beforehand.
    TextId intern(std::string_view text, std::size_t hash);
    static std::size_t hash(std::string_view text);
    // Valid as long as the pool lives; never moves.
    std::string_view view(TextId id) const { return views_[id]; }
    std::size_t size() const { return views_.size(); }

    static constexpr TextId EMPTY = 0;  // the empty text is always id 0

private:
    // Texts are packed into large blocks (no allocation per text) and found through an
    // open-addressing table of ids.
    std::string_view store(std::string_view text);
    void grow();

    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t block_left_ = 0;
    char* block_next_ = nullptr;
    std::vector<std::string_view> views_;
    std::vector<std::size_t> hashes_;
    std::vector<TextId> slots_;  // id + 1; 0 is free
};

// One sample with its display name ("app"), as read from a day file.
struct LogRecord {
    TextId path = TextPool::EMPTY;
    TextId exe = TextPool::EMPTY;
    TextId title = TextPool::EMPTY;
    TextId app = TextPool::EMPTY;
    // Seconds, 0 to daylog::TIMESPAN_MAX (a day) as the reader checks them: 32 bits keep a
    // year's half million samples a quarter smaller. Sums are taken in 64 bits.
    std::int32_t timespan = 0;
};

// One matched sample with its time stamp "%H:%M:%S".
struct StampedRecord {
    TextId stamp = TextPool::EMPTY;
    LogRecord record;
};

// One day of the table data: its date as "%Y/%m/%d" and its matched samples in order.
struct TableDay {
    std::string date;
    std::vector<StampedRecord> records;
    // With other PCs' folders set: the PC's name of each record, place by place. Empty
    // with one PC, so that a year of one PC's samples costs nothing more.
    std::vector<TextId> pcs;
};

// Every day of a period in date order; the texts live in `texts`.
struct TableData {
    std::shared_ptr<TextPool> texts = std::make_shared<TextPool>();
    std::vector<TableDay> days;
};
