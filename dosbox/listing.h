// The names in a host folder, through the system's listing.
#ifndef MKLAUNCH_DOSBOX_LISTING_H
#define MKLAUNCH_DOSBOX_LISTING_H

#include <stddef.h>

#include <string_view>

#include "host/host.h"
#include "host/text.h"

namespace mklaunch {

// Calls visit(name, listed) for each name in folder but "." and "..", as
// host::list_folder() does, until it returns false. False, with error set,
// when the folder cannot be listed.
template <typename Visit>
bool for_each_name(const char* folder, Visit& visit, int& error) {
    return host::list_folder(
        folder,
        [](void* context, const char* name, FileKind listed) {
            return (*static_cast<Visit*>(context))(name, listed);
        },
        &visit, error);
}

// The names of a folder that are name in any case, as DOSBox looks names
// up: how many there are, the first two met, and the one spelled exactly
// so where there is one.
struct CaseMatches {
    // Back to no match, writing only the record's start: the small fields
    // come before the names, and each name is read only once written.
    void clear() {
        count = 0;
        first_kind = FileKind::kMissing;
        exact = false;
        first[0] = '\0';
        second[0] = '\0';
    }

    size_t count = 0;
    // first's kind as the listing gave it: kMissing where it did not tell.
    FileKind first_kind = FileKind::kMissing;
    bool exact = false;  // one of them is spelled as name is
    char first[kHostNameMax] = "";
    char second[kHostNameMax] = "";

    // The one DOSBox opens: the exact one where there is one, else the
    // first.
    [[nodiscard]] const char* chosen(std::string_view name) const {
        return exact && std::string_view(second) == name ? second : first;
    }
};

// Looks name up in folder. False, with error set, when the folder cannot
// be listed; matches then holds what was seen.
bool find_in_any_case(const char* folder, std::string_view name, CaseMatches& matches, int& error);

// Looks two names up in one listing of folder, for two walks that list it
// both; as find_in_any_case does for each.
bool find_both_in_any_case(const char* folder, std::string_view name, CaseMatches& matches,
                           std::string_view other, CaseMatches& other_matches, int& error);

// Names the first two matches in byte order, whatever order the folder
// listed them in: "'LOGO.ANS' and 'logo.ans'".
Text& add_both_matches(Text& message, const CaseMatches& matches);

}  // namespace mklaunch

#endif
