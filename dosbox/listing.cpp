/*
 * Looks up names in a host folder without regard to case. One pass over the folder hands each
 * entry to a matcher, which fills a caller-owned record that every lookup clears first.
 */
#include "dosbox/listing.h"

#include <cstring>

#include "host/text.h"

namespace mklaunch {

Text& add_both_matches(Text& message, const CaseMatches& matches) {
    // Needs two matches recorded: with fewer, second is the empty string and would be quoted as a
    // name.
    const bool in_order = std::strcmp(matches.first, matches.second) < 0;
    message.add_quoted(in_order ? matches.first : matches.second).add(" and ");
    return message.add_quoted(in_order ? matches.second : matches.first);
}

namespace {

// Counts entry among the matches of name, where it is one: of more than
// two, the first two are named, and an exact one is kept as the second.
void take_if_match(std::string_view entry, FileKind listed, std::string_view name,
                   CaseMatches& matches) {
    if (!same_ignoring_case(entry, name)) return;
    if (matches.count == 0) matches.first_kind = listed;
    const bool is_exact = entry == name;
    // For "art" in a folder listing ART, Art, art: ART goes to first, Art to second, then art
    // overwrites Art, with count 3.
    char* into = matches.count == 0               ? matches.first
                 : matches.count == 1 || is_exact ? matches.second
                                                  : nullptr;
    // The extra byte is the NUL just past the view, so entry must come from a NUL-terminated
    // string.
    if (into != nullptr) std::memcpy(into, entry.data(), entry.size() + 1);
    if (is_exact) matches.exact = true;
    ++matches.count;
}

}  // namespace

bool find_in_any_case(const char* folder, std::string_view name, CaseMatches& matches, int& error) {
    matches.clear();
    auto visit = [&](const char* entry, FileKind listed) {
        take_if_match(entry, listed, name, matches);
        // Goes on even after an exact match, since count covers the whole folder.
        return true;
    };
    return for_each_name(folder, visit, error);
}

bool find_both_in_any_case(const char* folder, std::string_view name, CaseMatches& matches,
                           std::string_view other, CaseMatches& other_matches, int& error) {
    matches.clear();
    other_matches.clear();
    auto visit = [&](const char* entry, FileKind listed) {
        const std::string_view each(entry);
        take_if_match(each, listed, name, matches);
        // One entry may count in both records.
        take_if_match(each, listed, other, other_matches);
        return true;
    };
    return for_each_name(folder, visit, error);
}

}  // namespace mklaunch
