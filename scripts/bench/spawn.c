/* Runs commands in turn, round after round, and prints each one's minimum
 * and median wall time, and each against the first, with the page faults
 * of its median run: a lean spawner, so that the figures are the
 * programs' own and not a shell's.
 *
 *   spawn ROUNDS NAME DIR PROGRAM [ARG]... [-- NAME DIR PROGRAM [ARG]...]...
 *
 * Each command runs in DIR (PWD set to it), its standard output and error
 * on /dev/null. A run that does not exit with 0 is left out of the
 * figures and counted, with how the first few ended and in which round:
 * one that ends early would pass for a fast one. */
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

enum { kMaxCommands = 16, kFailuresShown = 3 };

/* A run's wall time, and the page faults it met; for a run that failed,
 * a negative time and how it ended (its wait status, or -1 where it could
 * not be started or waited for). */
struct Run {
    double took;
    long faults;
    int status;
};

struct Command {
    const char* name;
    const char* dir;
    char** argv;
    struct Run* runs;
    int counted;
    int failed;
    int failed_round[kFailuresShown];
    int failed_status[kFailuresShown];
};

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

static int by_time(const void* a, const void* b) {
    const double x = ((const struct Run*)a)->took;
    const double y = ((const struct Run*)b)->took;
    return (x > y) - (x < y);
}

/* One run of command: its time in microseconds, negative where it could
 * not be started or did not exit with 0. */
static struct Run run(const struct Command* command, const posix_spawn_file_actions_t* actions) {
    struct Run failed = {-1, 0, -1};
    // In DIR with PWD naming it, as a shell's cd leaves a program.
    if (chdir(command->dir) != 0 || setenv("PWD", command->dir, 1) != 0) return failed;
    pid_t pid = 0;
    const double start = now();
    if (posix_spawn(&pid, command->argv[0], actions, NULL, command->argv, environ) != 0) {
        return failed;
    }
    int status = 0;
    struct rusage usage;
    if (wait4(pid, &status, 0, &usage) != pid) return failed;
    const struct Run done = {now() - start, usage.ru_minflt + usage.ru_majflt, status};
    failed.status = status;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? done : failed;
}

/* Says how many runs of command failed, and how the first few ended. */
static void print_failures(const struct Command* command, int rounds) {
    printf("%-34s (%d of %d runs failed and are left out:", "", command->failed, rounds);
    for (int i = 0; i < command->failed && i < kFailuresShown; ++i) {
        const int status = command->failed_status[i];
        printf("%s round %d, ", i == 0 ? "" : ";", command->failed_round[i]);
        if (status < 0) {
            printf("not started or waited for");
        } else if (WIFSIGNALED(status)) {
            printf("killed by signal %d", WTERMSIG(status));
        } else {
            printf("exit %d", WEXITSTATUS(status));
        }
    }
    printf("%s)\n", command->failed > kFailuresShown ? "; ..." : "");
}

int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: spawn ROUNDS NAME DIR PROGRAM [ARG]... [-- ...]...\n");
        return 2;
    }
    const int rounds = atoi(argv[1]);
    struct Command commands[kMaxCommands];
    int count = 0;
    for (int i = 2; i < argc && count < kMaxCommands;) {
        struct Command* command = &commands[count++];
        command->name = argv[i];
        command->dir = argv[i + 1];
        command->argv = &argv[i + 2];
        int end = i + 2;
        while (end < argc && strcmp(argv[end], "--") != 0) ++end;
        argv[end < argc ? end : argc] = NULL;
        command->runs = calloc((size_t)rounds, sizeof(struct Run));
        command->counted = 0;
        command->failed = 0;
        if (command->runs == NULL) return 1;
        i = end + 1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    for (int round = 0; round < rounds; ++round) {
        for (int c = 0; c < count; ++c) {
            const struct Run done = run(&commands[c], &actions);
            if (done.took < 0) {
                struct Command* command = &commands[c];
                if (command->failed < kFailuresShown) {
                    command->failed_round[command->failed] = round + 1;
                    command->failed_status[command->failed] = done.status;
                }
                ++command->failed;
            } else {
                commands[c].runs[commands[c].counted++] = done;
            }
        }
    }
    double first_min = 0;
    double first_median = 0;
    for (int c = 0; c < count; ++c) {
        if (commands[c].counted == 0) {
            fprintf(stderr, "spawn: every run of %s failed\n", commands[c].name);
            print_failures(&commands[c], rounds);
            return 1;
        }
    }
    for (int c = 0; c < count; ++c) {
        const int counted = commands[c].counted;
        qsort(commands[c].runs, (size_t)counted, sizeof(struct Run), by_time);
        const double min = commands[c].runs[0].took;
        const double median = commands[c].runs[counted / 2].took;
        if (c == 0) {
            first_min = min;
            first_median = median;
        }
        printf("%-34s min %8.1f us  median %8.1f us  (%.2fx, %.2fx %s)  %ld faults\n",
               commands[c].name, min, median, min / first_min, median / first_median,
               commands[0].name, commands[c].runs[counted / 2].faults);
        if (commands[c].failed > 0) print_failures(&commands[c], rounds);
    }
    return 0;
}
