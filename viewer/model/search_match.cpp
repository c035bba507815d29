/*
 * Splits and case folds the search key once, in the constructor, so that matches has only the
 * title left to fold. The parts are tried in key order and the first hit decides.
 */
#include "viewer/model/search_match.hpp"

#include "common/case_fold.hpp"
#include "viewer/model/teisu_model.hpp"

#include <utility>

SearchMatch::SearchMatch(std::string searchkey, SearchType searchtype) : searchkey_(std::move(searchkey)) {
    by_keyword_ = searchtype == SearchType::keyword;
    std::size_t separators = 0;
    for (char c : searchkey_) separators += c == '|';
    // "a|b" has one separator and gives two parts; a key with five is kept whole and compared as
    // one text.
    split_ = separators >= 1 && separators <= 4;
    if (split_) {
        std::size_t start = 0;
        for (;;) {
            const auto end = searchkey_.find('|', start);
            parts_.push_back(searchkey_.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        // Kept in the order of parts_, since matches uses one index for both lists.
        for (const auto& part : parts_) folded_parts_.push_back(casefold(part));
    } else {
        folded_key_ = casefold(searchkey_);
    }
}

bool SearchMatch::matches(std::string_view app, std::string_view title) const {
    if (split_) {
        std::string folded_title;
        bool folded = false;
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            const auto& part = parts_[i];
            // An empty or one-blank part ends the trying: it and the later parts match nothing.
            if (part.empty() || part == " " || part == "\u3000") return false;
            if (!by_keyword_) {
                if (part == app) return true;
            } else {
                if (!folded) folded_title = casefold(title), folded = true;
                if (folded_title.find(folded_parts_[i]) != std::string::npos) return true;
            }
        }
        return false;
    }
    // Tested only for an unsplit key; inside a split one the label is compared like other text.
    if (searchkey_ == teisu::ALL_LABEL) return true;
    if (!by_keyword_) return searchkey_ == app;
    return casefold(title).find(folded_key_) != std::string::npos;
}
