// KORVID.COM, a stand-in for the viewer: appends one line to C:\KORVID.LOG
// with its command tail as typed and the drive and directory it ran in,
// "<tail>|<drive>:\<directory>" and CR LF.
#include "launcher/dos/int21.h"
#include "main/dos/command_tail.h"

extern "C" const unsigned char psp_command_tail[mklaunch::kCommandTailCapacity + 1];

namespace {

using mklaunch::dos::int21;
using mklaunch::dos::offset_of;
using mklaunch::dos::Registers;

const char kLogName[] = "C:\\KORVID.LOG";

}  // namespace

extern "C" [[noreturn]] void dos_main() {
    char line[mklaunch::kCommandTailCapacity + 80] = {};
    unsigned length = 0;
    for (unsigned i = 1; i <= psp_command_tail[0] && psp_command_tail[i] != '\r'; ++i) {
        line[length++] = static_cast<char>(psp_command_tail[i]);
    }
    line[length++] = '|';

    Registers drive{0x1900, 0, 0, 0};
    int21(drive);
    line[length++] = static_cast<char>('A' + (drive.ax & 0xff));
    line[length++] = ':';
    line[length++] = '\\';
    mklaunch::dos::get_current_directory(line + length);
    while (line[length] != '\0') ++length;
    line[length++] = '\r';
    line[length++] = '\n';

    Registers log{0x3d01, 0, 0, offset_of(kLogName)};
    if (!int21(log)) {
        log = Registers{0x3c00, 0, 0, offset_of(kLogName)};
        int21(log);
    }
    const uint16_t handle = log.ax;
    Registers seek_end{0x4202, handle, 0, 0};
    int21(seek_end);
    Registers write{0x4000, handle, static_cast<uint16_t>(length), offset_of(line)};
    int21(write);
    Registers close{0x3e00, handle, 0, 0};
    int21(close);
    Registers end{0x4c00, 0, 0, 0};
    int21(end);
    __builtin_unreachable();
}
