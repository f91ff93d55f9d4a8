// mklaunch: writes PROCESS.BAT, a batch file that runs the viewer on one file.
#include "launcher/run.h"
#include "platform/posix/posix_platform.h"

int main(int argc, char** argv) {
    mklaunch::PosixPlatform os;
    return mklaunch::run(os, argc > 1 ? argv[1] : nullptr);
}
