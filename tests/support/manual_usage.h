// The usage that MKLAUNCH.TXT shows for "MKLAUNCH /?", as the program must
// print it: the block of lines indented by four after the line that ends
// in "written or changed:", as DOS text.
#ifndef MKLAUNCH_TESTS_SUPPORT_MANUAL_USAGE_H
#define MKLAUNCH_TESTS_SUPPORT_MANUAL_USAGE_H

#include <string>

namespace mklaunch::testing {

// From the manual's text (LF line ends, as the build writes it): each line
// of the block without its indent and with CR LF; empty when there is none.
inline std::string usage_in_manual(const std::string& manual) {
    const std::string intro = "written or changed:\n\n";
    size_t at = manual.find(intro);
    if (at == std::string::npos) return "";
    at += intro.size();
    std::string usage;
    std::string blank_lines;  // kept only when the block goes on after them
    while (at < manual.size()) {
        const size_t end = manual.find('\n', at);
        const std::string line = manual.substr(at, end - at);
        at = end == std::string::npos ? manual.size() : end + 1;
        if (line.empty()) {
            blank_lines += "\r\n";
            continue;
        }
        if (line.compare(0, 4, "    ") != 0) break;
        usage += blank_lines + line.substr(4) + "\r\n";
        blank_lines.clear();
    }
    return usage;
}

}  // namespace mklaunch::testing

#endif
