#include "dosbox/listing.h"

#include <cstring>

#include "host/text.h"

namespace mklaunch {

Text& add_both_matches(Text& message, const CaseMatches& matches) {
    const bool in_order = std::strcmp(matches.first, matches.second) < 0;
    message.add_quoted(in_order ? matches.first : matches.second).add(" and ");
    return message.add_quoted(in_order ? matches.second : matches.first);
}

bool find_in_any_case(const char* folder, std::string_view name, CaseMatches& matches, int& error) {
    matches = CaseMatches{};
    auto visit = [&](const char* entry) {
        const std::string_view each(entry);
        if (!same_ignoring_case(each, name)) return true;
        // Of more than two, the first two are named, and an exact one is
        // kept as the second.
        const bool is_exact = each == name;
        char* into = matches.count == 0               ? matches.first
                     : matches.count == 1 || is_exact ? matches.second
                                                      : nullptr;
        if (into != nullptr) std::memcpy(into, entry, each.size() + 1);
        if (is_exact) matches.exact = true;
        ++matches.count;
        return true;
    };
    return for_each_name(folder, visit, error);
}

}  // namespace mklaunch
