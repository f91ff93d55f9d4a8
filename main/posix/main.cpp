// mklaunch: writes PROCESS.BAT, a batch file that runs the viewer on one
// file, for DOSBox's drives.
#include <signal.h>

#include "program/program.h"

int main(int argc, char** argv) {
    // A write past a file-size limit then fails with EFBIG, reported as any
    // failed write is, instead of killing the program half done.
    static_cast<void>(signal(SIGXFSZ, SIG_IGN));
    return mklaunch::run_program(argc, argv);
}
