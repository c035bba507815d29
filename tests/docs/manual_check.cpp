/*
 * Picks the manual's HTML apart with regular expressions, not a parser, and compares what it finds
 * with a set of known names or with the disk. The checks return the offending items in page order,
 * so an empty list is a pass. all_matches feeds them the first capture group of a pattern.
 * unknown_names sets marked_names, the page's side, against forms made by name_forms; both sides
 * go through trim, so spaces at the ends never decide a match.
 */
#include "manual_check.hpp"

#include <regex>

namespace manual_check {

namespace {

std::string trim(std::string text) {
    const auto not_space = [](char c) { return c != ' ' && c != '\n' && c != '\r' && c != '\t'; };
    while (!text.empty() && !not_space(text.back())) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && !not_space(text[start])) ++start;
    return text.substr(start);
}

std::string decode_entities(std::string text) {
    // &amp; comes last so that text is decoded only once: "&amp;lt;" ends as "&lt;", while taking
    // &amp; first would turn it into "<".
    static const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities) {
        const std::string f = from;
        for (std::size_t at = text.find(f); at != std::string::npos; at = text.find(f, at + 1))
            text.replace(at, f.size(), to);
    }
    return text;
}

std::vector<std::string> all_matches(const std::string& html, const std::regex& pattern) {
    std::vector<std::string> out;
    for (std::sregex_iterator it(html.begin(), html.end(), pattern), end; it != end; ++it)
        out.push_back((*it)[1].str());
    return out;
}

bool has_scheme(const std::string& link) {
    static const std::regex scheme("^[A-Za-z][A-Za-z0-9+.-]*:");
    return std::regex_search(link, scheme);
}

}  // namespace

std::vector<std::string> marked_names(const std::string& html) {
    // The marked element holds its name as plain text: no element inside it.
    static const std::regex marked(R"re(<[a-z0-9]+\s+class="ui"\s*>([^<]*)<)re");
    std::vector<std::string> out;
    for (auto& name : all_matches(html, marked)) out.push_back(trim(decode_entities(name)));
    return out;
}

std::set<std::string> name_forms(const std::vector<std::string>& texts) {
    std::set<std::string> out;
    for (const auto& text : texts) {
        out.insert(trim(text));
        std::size_t start = 0;
        // With "a\nb" the first pass takes "a" and moves start to 2, the second finds no newline,
        // takes "b" up to size 3 and sets start to 4, which ends the loop. A final newline gives
        // an empty line, erased below.
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            out.insert(trim(text.substr(start, end - start)));
            start = end + 1;
        }
        // The mark is cut only from the start of the whole text, not from its later lines.
        for (const std::string fold : {"▼ ", "▶ "})
            if (text.starts_with(fold)) out.insert(trim(text.substr(fold.size())));
    }
    out.erase("");
    return out;
}

std::vector<std::string> unknown_names(const std::string& html, const std::set<std::string>& forms) {
    std::vector<std::string> out;
    for (const auto& name : marked_names(html))
        if (name.empty() || !forms.contains(name)) out.push_back(name);
    return out;
}

std::vector<std::string> missing_anchors(const std::string& html) {
    static const std::regex link(R"re(href="#([^"]*)")re");
    // The leading \s keeps attributes such as data-id="…" from counting as ids.
    static const std::regex id(R"re(\sid="([^"]*)")re");
    const auto ids = all_matches(html, id);
    const std::set<std::string> known(ids.begin(), ids.end());
    std::vector<std::string> out;
    for (const auto& fragment : all_matches(html, link))
        if (!known.contains(fragment)) out.push_back(fragment);
    return out;
}

// The first use of an id is not listed, each later one is: an id given three times comes out
// twice.
std::vector<std::string> repeated_ids(const std::string& html) {
    static const std::regex id(R"re(\sid="([^"]*)")re");
    std::set<std::string> seen;
    std::vector<std::string> out;
    for (const auto& name : all_matches(html, id))
        if (!seen.insert(name).second) out.push_back(name);
    return out;
}

std::vector<std::string> missing_files(const std::string& html, const std::filesystem::path& folder) {
    static const std::regex ref(R"re(\s(?:src|href)="([^"#][^"]*)")re");
    std::vector<std::string> out;
    for (const auto& target : all_matches(html, ref)) {
        if (has_scheme(target)) continue;
        const std::string file = decode_entities(target.substr(0, target.find('#')));
        std::error_code ec;
        // Joining an absolute path to folder would drop folder and look elsewhere on the disk, so
        // a leading slash is refused first. A directory is no regular file and is listed too.
        if (file.starts_with("/") || !std::filesystem::is_regular_file(folder / file, ec)) out.push_back(target);
    }
    return out;
}

std::string marked_version(const std::string& html) {
    static const std::regex version(R"re(<[a-z0-9]+\s+class="version"\s*>([^<]*)<)re");
    const auto found = all_matches(html, version);
    return found.empty() ? std::string() : trim(found.front());
}

}  // namespace manual_check
