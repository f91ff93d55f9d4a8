/*
 * Turns one DosboxRun into a DOSBox command line and passes it to run_program, which waits for it
 * and collects its output.
 */
#include "tests/support/dosbox.h"

namespace mklaunch::testing {

ProgramResult run_dosbox(const DosboxRun& run) {
    const std::string config = run.folder + "/dosbox.conf";
    write_file(config,
               "[sdl]\nnosound=true\n[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n"
               "[midi]\nmpu401=none\nmididevice=none\n[cpu]\ncore=normal\ncycles=max\n");
    const std::string home = run.home.empty() ? run.folder + "/home" : run.home;
    make_dirs(home);
    std::vector<std::string> command = run.prefix;
    // timeout ends a hung DOSBox after 60 seconds and itself exits with 124, so the run cannot
    // pass as status 0.
    command.insert(command.end(), {"timeout", "60", "dosbox", "-conf", config});
    for (const std::string& file : run.configs) command.insert(command.end(), {"-conf", file});
    for (const std::string& line : run.commands) command.insert(command.end(), {"-c", line});
    command.insert(command.end(), {"-c", "exit"});
    return run_program(command, run.folder,
                       {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + home});
}

}  // namespace mklaunch::testing
