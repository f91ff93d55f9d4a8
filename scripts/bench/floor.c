/* The floor under a host run that writes over an old script: the system
 * calls such a run cannot do without, made by the smallest C program, for
 * the benchmark to set the run beside.
 *
 *   floor CONFIG MOUNT TARGET_FOLDER [PLACE]...
 *
 * Run in the working folder below MOUNT that holds PROCESS.BAT: it reads
 * CONFIG, resolves MOUNT, lists MOUNT, TARGET_FOLDER and the working
 * folder once each, and puts a new PROCESS.BAT in place of the old one
 * through a file with no name until it is whole, as the run does. The
 * checks that keep a run safe are made too, each once: a write past the
 * file-size limit fails rather than ends the run; the working folder is
 * the one $PWD names; the old script is not the program's own file; the
 * new file is known by its identity, takes a name no other run takes, and
 * is looked at again by that name before it is put in place.
 *
 * Each PLACE is where a run that reads the user's own configuration looks
 * for another DOSBox build's file besides CONFIG, the one it finds: a
 * file is opened, a folder (a PLACE ending in '/') listed, and one that
 * is not there passed over, as the run passes it over. */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

static const char kScript[] =
    "echo off\r\ncls\r\nC:\r\ncd \\ART\r\nkorvid LOGO.ANS\r\nC:\r\ncd \\MENU\r\n";

/* Lists folder; false where it cannot be opened. */
static int listed(const char* folder) {
    DIR* dir = opendir(folder);
    if (dir == NULL) return 0;
    while (readdir(dir) != NULL) {
    }
    closedir(dir);
    return 1;
}

static void list(const char* folder) {
    if (!listed(folder)) exit(1);
}

/* Looks at each place another build's file may be. */
static void look_at(int count, char** places) {
    for (int i = 0; i < count; ++i) {
        const size_t length = strlen(places[i]);
        if (length > 0 && places[i][length - 1] == '/') {
            (void)listed(places[i]);
            continue;
        }
        const int file = open(places[i], O_RDONLY | O_CLOEXEC);
        if (file >= 0) close(file);
    }
}

static void on_signal(int signal_number) {
    (void)signal_number;
}

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    look_at(argc - 4, argv + 4);
    static char text[1 << 20];
    const int config = open(argv[1], O_RDONLY | O_CLOEXEC);
    struct stat status;
    if (config < 0 || fstat(config, &status) != 0) return 1;
    signal(SIGXFSZ, SIG_IGN);
    while (read(config, text, sizeof text) > 0) {
    }
    close(config);
    char resolved[PATH_MAX];
    const char* pwd = getenv("PWD");
    if (realpath(argv[2], resolved) == NULL || stat(resolved, &status) != 0 || pwd == NULL ||
        stat(pwd, &status) != 0 || stat(".", &status) != 0) {
        return 1;
    }
    list(argv[2]);
    list(argv[3]);
    list(".");
    const int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat old;
    struct stat program;
    if (folder < 0 || fstatat(folder, "PROCESS.BAT", &old, AT_SYMLINK_NOFOLLOW) != 0 ||
        stat("/proc/self/exe", &program) != 0) {
        return 1;
    }
    const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
    for (size_t i = 0; i < sizeof signals / sizeof signals[0]; ++i) signal(signals[i], on_signal);
    const int file = openat(folder, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, 0600);
    char attributes[256];
    struct stat created;
    if (file < 0 || fstat(file, &created) != 0 ||
        llistxattr("PROCESS.BAT", attributes, sizeof attributes) < 0 ||
        fchmod(file, old.st_mode & 07777) != 0 ||
        write(file, kScript, sizeof kScript - 1) != (ssize_t)(sizeof kScript - 1)) {
        return 1;
    }
    char link[64];
    char name[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", file);
    snprintf(name, sizeof name, ".floor-%d", (int)getpid());
    if (linkat(AT_FDCWD, link, folder, name, AT_SYMLINK_FOLLOW) != 0) return 1;
    close(file);
    struct stat named;
    if (fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_ino != created.st_ino) {
        return 1;
    }
    if (renameat2(folder, name, folder, "PROCESS.BAT", RENAME_EXCHANGE) != 0 ||
        unlinkat(folder, name, 0) != 0) {
        return 1;
    }
    close(folder);
    return 0;
}
