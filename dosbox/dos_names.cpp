#include "dosbox/dos_names.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

#include "host/text.h"

namespace mklaunch {
namespace {

// Characters that no DOS name holds; DOSBox shows a host name with one of
// them under a made-up short name.
bool is_name_character(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > ' ' && byte != 0x7f && std::strchr("\"*+,./:;<=>?[\\]|", c) == nullptr;
}

// The names DOS and DOSBox give their devices. With any extension, such a
// name opens the device, not a file: a viewer given NUL.ANS reads nothing
// for ever, one given CON.ANS waits for the keyboard. DOSBox 0.74-3 has
// NUL, CON, AUX, PRN, COM1, COM2, LPT1 and EMMXXXX0; DOS has the others.
constexpr const char* kDeviceNames[] = {"NUL",  "CON",  "AUX",  "PRN",  "CLOCK$", "COM1",    "COM2",
                                        "COM3", "COM4", "LPT1", "LPT2", "LPT3",   "EMMXXXX0"};

}  // namespace

bool is_dos_name(const char* name, size_t length) {
    size_t dot = length;
    for (size_t i = 0; i < length; ++i) {
        if (name[i] == '.' && dot == length) {
            dot = i;
        } else if (!is_name_character(name[i])) {
            return false;
        }
    }
    const size_t extension = dot == length ? 0 : length - dot - 1;
    return dot >= 1 && dot <= 8 && (dot == length || (extension >= 1 && extension <= 3));
}

void refuse_long_name(const char* name, size_t length, Text& problem) {
    problem.clear().add_quoted({name, length});
    problem.add(" is not a DOS 8.3 name: DOSBox shows such a name under a made-up short name ")
        .add("that depends on the folder's listing, so no script can name it; rename it");
}

bool check_dos_name(const char* name, size_t length, Text& problem) {
    const std::string_view text(name, length);
    const auto* const high = std::find_if(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7f; });
    if (high != text.end()) {
        problem.clear().add_quoted({name, length});
        problem.add(
            " holds a byte over 0x7F, and DOSBox cannot open a host name with one; "
            "rename it");
        return false;
    }
    if (!is_dos_name(name, length)) {
        refuse_long_name(name, length, problem);
        return false;
    }
    const std::string_view base = first_of(text, text.find('.'));
    const auto* const device =
        std::find_if(std::begin(kDeviceNames), std::end(kDeviceNames),
                     [base](const char* each) { return same_ignoring_case(base, each); });
    if (device == std::end(kDeviceNames)) return true;
    problem.clear().add_quoted({name, length}).add(" is the DOS device ").add(*device);
    problem.add(": with any extension, DOS opens the device, not a file; rename it");
    return false;
}

}  // namespace mklaunch
