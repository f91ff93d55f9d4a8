// MKLAUNCH.COM: writes PROCESS.BAT, a batch file that runs the viewer on one file.
#include "launcher/dos/dos_platform.h"
#include "launcher/run.h"
#include "main/dos/command_tail.h"
#include "main/dos/usage.h"

// The command tail in the program segment prefix (placed by the linker
// script): a length byte, then the text ended by a carriage return.
extern "C" const unsigned char psp_command_tail[mklaunch::kCommandTailCapacity + 1];

namespace {

// "/?" as the first argument asks for the usage. '?' cannot be part of a
// DOS file name, so no path is lost to it.
bool is_usage_request(const char* argument) {
    return argument != nullptr && argument[0] == '/' && argument[1] == '?' && argument[2] == '\0';
}

}  // namespace

extern "C" [[noreturn]] void dos_main() {
    static char storage[mklaunch::kCommandTailCapacity + 1];
    const char* first = nullptr;
    // The tail holds at most 127 characters before its CR; a larger length
    // byte would reach past the PSP.
    const size_t length = psp_command_tail[0] < mklaunch::kCommandTailCapacity
                              ? psp_command_tail[0]
                              : mklaunch::kCommandTailCapacity - 1;
    mklaunch::split_command_tail(reinterpret_cast<const char*>(psp_command_tail + 1), length,
                                 storage, &first, 1);
    // The platform holds no state of its own: its operations are static.
    mklaunch::DosPlatform os;
    if (is_usage_request(first)) {
        mklaunch::DosPlatform::write_stdout(mklaunch::kDosUsage, sizeof mklaunch::kDosUsage - 1);
        mklaunch::DosPlatform::end(0);  // showing the usage is a success
    }
    mklaunch::run(os, first);
    __builtin_unreachable();
}
