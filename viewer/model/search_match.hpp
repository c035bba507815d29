// Which samples a search counts: the key against a sample's display name or title.
#pragma once

#include "viewer/model/kinds.hpp"

#include <string>
#include <string_view>
#include <vector>

// ALL_LABEL matches every sample. An application search matches the display name equal to
// the key; a keyword search, a title that holds the key when both are case folded. A key
// with one to four "|" is a list of parts, any of which may match; an empty or one-blank
// part ends the list there.
class SearchMatch {
public:
    SearchMatch(std::string searchkey, SearchType searchtype);

    bool matches(std::string_view app, std::string_view title) const;

private:
    std::string searchkey_;
    bool by_keyword_ = false;
    bool split_ = false;
    std::vector<std::string> parts_, folded_parts_;
    std::string folded_key_;
};
