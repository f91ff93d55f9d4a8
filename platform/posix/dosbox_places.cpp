/*
 * Turns a base folder and a path below it into a host path, and maps DOSBox builds between option
 * word, enum value and full name. resolve_place gets its base from base_folder; when the path
 * holds a '*', it lists the folder with FolderScan and keeps the matching name whose starred part
 * higher_version ranks highest. Without a '*' it does not look whether the file exists.
 */
#include "platform/posix/dosbox_places.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

#include "platform/posix/folder_scan.h"
#include "platform/posix/home.h"
#include "platform/posix/message.h"
#include "platform/posix/text_view.h"

namespace mklaunch {
namespace {

// Whether version a ("0.84.3") is higher than b, comparing the dotted
// numbers one by one.
bool higher_version(const char* a, const char* b) {
    while (*a != '\0' || *b != '\0') {
        char* a_end = nullptr;
        char* b_end = nullptr;
        const unsigned long a_number = std::strtoul(a, &a_end, 10);
        const unsigned long b_number = std::strtoul(b, &b_end, 10);
        if (a_number != b_number) return a_number > b_number;
        // The end of a string can also land here, since it reads as 0 with no digits: "0.84.0"
        // beats "0.84" because "0" sorts after "". Returning keeps the loop from standing still.
        if (a_end == a || b_end == b) return std::strcmp(a, b) > 0;  // not numbers
        a = a_end + (*a_end == '.' ? 1 : 0);
        b = b_end + (*b_end == '.' ? 1 : 0);
    }
    return false;
}

// The base folder of a place; null when it is not known.
const char* base_folder(PlaceBase base, Message& scratch) {
    const char* home = home_folder();
    switch (base) {
        case PlaceBase::kHome:
            return home;
        case PlaceBase::kConfigHome: {
            const char* config = std::getenv("XDG_CONFIG_HOME");
            if (config != nullptr && config[0] == '/') return config;
            if (home == nullptr) return nullptr;
            // The result points into scratch, so the caller must keep scratch alive and unchanged
            // while it uses the base.
            return scratch.clear().add(home).add("/.config").text();
        }
        case PlaceBase::kLocalAppData:
            return nullptr;  // a Windows folder
    }
    return nullptr;
}

}  // namespace

namespace {

// Each DOSBox build, by --dosbox's name for it and its own.
struct Build {
    Dosbox dosbox;
    const char* option;
    const char* name;
};
constexpr Build kBuilds[] = {{Dosbox::k074, "0.74", "DOSBox 0.74-3"},
                             {Dosbox::kStaging, "staging", "DOSBox Staging"},
                             {Dosbox::kX, "x", "DOSBox-X"}};

const Build& build_of(Dosbox dosbox) {
    // The end is not checked for, so each Dosbox value needs a row in kBuilds.
    return *std::find_if(std::begin(kBuilds), std::end(kBuilds),
                         [dosbox](const Build& each) { return each.dosbox == dosbox; });
}

}  // namespace

const char* dosbox_name(Dosbox dosbox) {
    return build_of(dosbox).name;
}

bool dosbox_named(const char* option, Dosbox& dosbox) {
    const Build* named =
        std::find_if(std::begin(kBuilds), std::end(kBuilds),
                     [option](const Build& each) { return std::strcmp(option, each.option) == 0; });
    if (named == std::end(kBuilds)) return false;
    dosbox = named->dosbox;
    return true;
}

bool resolve_place(const DosboxPlace& place, char (&out)[PATH_MAX]) {
    Message scratch;
    const char* base = base_folder(place.base, scratch);
    Message path;
    // With no base known, out still gets the path, under a literal "~", though the call returns
    // false.
    path.add(base != nullptr ? base : "~").add('/').add(place.path);
    const bool fits = !path.cut_short() && path.size() < sizeof out;
    std::memcpy(out, path.text(), fits ? path.size() + 1 : 1);
    if (!fits) out[0] = '\0';
    const char* star = std::strchr(out, '*');
    if (base == nullptr || !fits) return false;
    if (star == nullptr) return true;

    // The highest version of the files that match around the '*'.
    char* slash = std::strrchr(out, '/');
    // The '*' must be in the last name of the path. With "dosbox-*.conf" the prefix is "dosbox-"
    // and the suffix ".conf", so "dosbox-0.84.3.conf" gives version "0.84.3".
    const std::string_view prefix(slash + 1, static_cast<size_t>(star - slash - 1));
    const std::string_view suffix(star + 1);
    *slash = '\0';
    // The scan opens the folder while out is cut at the slash. prefix and suffix are views into
    // out, so those bytes must stay as they are until the loop ends.
    FolderScan scan(out);
    *slash = '/';
    char best[NAME_MAX + 1] = "";
    char best_version[NAME_MAX + 1] = "";
    for (const char* name = scan.next(); name != nullptr; name = scan.next()) {
        const std::string_view entry(name);
        // The '*' has to stand for at least one character, which also keeps prefix and suffix from
        // overlapping in a short name.
        if (entry.size() <= prefix.size() + suffix.size() ||
            first_of(entry, prefix.size()) != prefix ||
            after(entry, entry.size() - suffix.size()) != suffix) {
            continue;
        }
        char version[NAME_MAX + 1];
        const size_t version_length = entry.size() - prefix.size() - suffix.size();
        std::memcpy(version, name + prefix.size(), version_length);
        version[version_length] = '\0';
        if (best[0] == '\0' || higher_version(version, best_version)) {
            std::memcpy(best, name, entry.size() + 1);
            std::memcpy(best_version, version, version_length + 1);
        }
    }
    // On this failure and the one below, out still holds the pattern with its '*'.
    if (best[0] == '\0') return false;
    const size_t folder_length = static_cast<size_t>(slash - out) + 1;
    if (folder_length + std::strlen(best) >= sizeof out) return false;
    std::memcpy(out + folder_length, best, std::strlen(best) + 1);
    return true;
}

}  // namespace mklaunch
