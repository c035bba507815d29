// Reading back the file: addresses the viewer hands to the browser.
#pragma once

#include <string>

// A file: address back to its path (the percent escapes undone).
inline std::string path_of_file_url(const std::string& url) {
    const std::string head = "file://";
    if (url.rfind(head, 0) != 0) return {};
    std::string path;
    for (std::size_t i = head.size(); i < url.size(); ++i) {
        if (url[i] == '#') break;
        if (url[i] == '%' && i + 2 < url.size()) {
            path += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += url[i];
        }
    }
    return path;
}
