#include "dosbox/dosbox_places.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

#include "dosbox/listing.h"
#include "host/host_path.h"
#include "host/text.h"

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
        if (a_end == a || b_end == b) return std::strcmp(a, b) > 0;  // not numbers
        a = a_end + (*a_end == '.' ? 1 : 0);
        b = b_end + (*b_end == '.' ? 1 : 0);
    }
    return false;
}

}  // namespace

namespace {

// Each DOSBox build, by --dosbox's name for it and the name it goes by
// itself.
struct Build {
    Dosbox dosbox;
    const char* option;
    const char* own_name;
};
constexpr Build kBuilds[] = {{Dosbox::k074, "0.74", "0.74-3"},
                             {Dosbox::kStaging, "staging", "dosbox-staging"},
                             {Dosbox::kX, "x", "dosbox-x"}};

const Build& build_of(Dosbox dosbox) {
    return *std::find_if(std::begin(kBuilds), std::end(kBuilds),
                         [dosbox](const Build& each) { return each.dosbox == dosbox; });
}

}  // namespace

const char* dosbox_name(Dosbox dosbox) {
    return rules_of(dosbox).name;
}

bool chooses(const char* option, const DosboxPlace& place) {
    const Build& build = build_of(place.dosbox);
    return std::strcmp(option, place.choice) == 0 ||
           (std::strcmp(place.choice, build.option) == 0 &&
            std::strcmp(option, build.own_name) == 0);
}

bool dosbox_named(const char* option, Dosbox& dosbox) {
    const DosboxPlace* named =
        std::find_if(std::begin(kDosboxPlaces), std::end(kDosboxPlaces),
                     [option](const DosboxPlace& each) { return chooses(option, each); });
    if (named == std::end(kDosboxPlaces)) return false;
    dosbox = named->dosbox;
    return true;
}

namespace {

// The highest version of the files in folder whose names are prefix, a
// version and suffix, chosen as the listing goes by; each such name into
// all, where given, with its folder before it and its NUL after it.
struct Versions {
    std::string_view prefix;
    std::string_view suffix;
    char best[kHostNameMax] = "";
    char best_version[kHostNameMax] = "";
    Text* all = nullptr;
    const char* folder = "";
    size_t count = 0;

    bool take(std::string_view entry) {
        if (entry.size() <= prefix.size() + suffix.size() ||
            first_of(entry, prefix.size()) != prefix ||
            after(entry, entry.size() - suffix.size()) != suffix) {
            return true;
        }
        ++count;
        if (all != nullptr) all->add(folder).add('/').add(entry).add('\0');
        char version[kHostNameMax];
        const size_t version_length = entry.size() - prefix.size() - suffix.size();
        std::memcpy(version, entry.data() + prefix.size(), version_length);
        version[version_length] = '\0';
        if (best[0] == '\0' || higher_version(version, best_version)) {
            std::memcpy(best, entry.data(), entry.size() + 1);
            std::memcpy(best_version, version, version_length + 1);
        }
        return true;
    }
};

// Lists the folder of out, a place's path with a '*' in its last name,
// into versions; the '*' marks where the version stands.
void list_versions(HostPath& out, Versions& versions) {
    char* star = std::strchr(out, '*');
    char* slash = std::strrchr(out, '/');
    versions.prefix = std::string_view(slash + 1, static_cast<size_t>(star - slash - 1));
    versions.suffix = std::string_view(star + 1);
    *slash = '\0';
    versions.folder = out;
    // A folder that cannot be listed has no version to offer.
    int error = 0;
    auto take = [&versions](const char* name, FileKind /*listed*/) { return versions.take(name); };
    static_cast<void>(for_each_name(out, take, error));
    *slash = '/';
}

// The path of place below its base into out, a '*' kept. False when its
// base is not known, with "~" standing for the base, for a message, or
// when it does not fit, with out empty.
bool place_pattern(const DosboxPlace& place, HostPath& out) {
    const bool known = host::user_folder(place.base, out);
    const bool fits = (known || copy_path(out, "~")) && append_names(out, place.path);
    if (!fits) out[0] = '\0';
    return known && fits;
}

}  // namespace

size_t version_files(const DosboxPlace& place, Text& paths) {
    HostPath pattern;
    if (!place_pattern(place, pattern) || std::strchr(pattern, '*') == nullptr) return 0;
    Versions versions;
    versions.all = &paths;
    list_versions(pattern, versions);
    return versions.count;
}

bool resolve_place(const DosboxPlace& place, HostPath& out) {
    if (!place_pattern(place, out)) return false;
    if (std::strchr(out, '*') == nullptr) return true;

    Versions versions;
    list_versions(out, versions);
    char* slash = std::strrchr(out, '/');
    if (versions.best[0] == '\0') return false;
    const size_t name_at = static_cast<size_t>(slash - out) + 1;
    if (name_at + std::strlen(versions.best) >= sizeof out) return false;
    std::memcpy(out + name_at, versions.best, std::strlen(versions.best) + 1);
    return true;
}

}  // namespace mklaunch
