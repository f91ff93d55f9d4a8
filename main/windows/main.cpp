// mklaunch for Windows: writes PROCESS.BAT, a batch file that runs the
// viewer on one file, for DOSBox's drives. The arguments arrive in UTF-16
// (wmain), lossless, and go on in UTF-8.
#include <windows.h>

#include "host/windows/wide.h"
#include "program/program.h"

namespace {

// Room for the longest command line Windows passes, in UTF-8.
constexpr size_t kArgumentBytes = size_t{3} * 32768;
constexpr size_t kMaxArguments = 16384;

}  // namespace

int wmain(int argc, wchar_t** wide_argv) {
    static char bytes[kArgumentBytes];
    static char* argv[kMaxArguments + 1];
    size_t used = 0;
    int count = 0;
    for (; count < argc && static_cast<size_t>(count) < kMaxArguments; ++count) {
        const int length =
            WideCharToMultiByte(CP_UTF8, 0, wide_argv[count], -1, bytes + used,
                                static_cast<int>(sizeof bytes - used), nullptr, nullptr);
        if (length <= 0) return 2;
        argv[count] = bytes + used;
        used += static_cast<size_t>(length);
    }
    argv[count] = nullptr;
    return mklaunch::run_program(count, argv);
}
