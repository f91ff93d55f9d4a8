// A DOS machine for the tests that run MKLAUNCH.COM in DOSBox, and the
// batch lines and expectations they share. Each suite that includes it
// defines MKLAUNCH_COM, KORVID_COM, SIMDOS_COM and MKLAUNCH_MAP.
#ifndef MKLAUNCH_TESTS_DOS_DOS_MACHINE_H
#define MKLAUNCH_TESTS_DOS_DOS_MACHINE_H

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/dosbox.h"
#include "tests/support/expected_output.h"
#include "tests/support/scratch.h"

namespace mklaunch::testing {

inline constexpr uid_t kNobody = 65534;

// A DOS machine: drive folders and disk images on the host, and a batch
// file C:\RUN.BAT that one DOSBox start runs.
class DosMachine {
public:
    // reach: everyone, for a machine that DOSBox runs as another user.
    explicit DosMachine(ScratchDir::Reach reach = ScratchDir::Reach::kOwner) : scratch_(reach) {
        for (const char* program : {MKLAUNCH_COM, KORVID_COM, SIMDOS_COM}) {
            const std::filesystem::path from(program);
            write_file(host_path("C:\\BIN\\") + from.filename().string(), read_file(program));
        }
        make_dirs(root() + "/home");  // before a chown, for a DOSBox run as nobody
    }

    [[nodiscard]] const std::string& root() const { return scratch_.path(); }

    // Where a DOS path on a mounted folder lies on the host.
    [[nodiscard]] std::string host_path(const std::string& dos_path) const {
        std::string path = root() + "/" + dos_path[0];
        for (char c : dos_path.substr(2)) path += c == '\\' ? '/' : c;
        return path;
    }

    // Mounts a further host folder as the given drive.
    void mount_folder(char drive) {
        make_dirs(host_path(std::string(1, drive) + ":\\"));
        mounts_.push_back(std::string("mount ") + drive + " " + root() + "/" + drive);
    }

    struct ImageFile {
        std::string path;  // from the root, as in "RO\PROCESS.BAT"; its folder is made
        std::string bytes;
        std::vector<std::string> attributes;  // for mattrib, as in "+r"
    };

    // Mounts a 1.44 MB FAT image, made with mtools, as floppy drive A:.
    void mount_floppy_image(const std::vector<ImageFile>& files) {
        image_ = root() + "/A.IMG";
        ASSERT_EQ(run_program({"mformat", "-C", "-f", "1440", "-i", image_, "::"}, root()).status,
                  0);
        for (const ImageFile& entry : files) {
            const std::string path = image_path(entry.path);
            const size_t folder_end = path.rfind('/');
            if (folder_end != 2) {
                ASSERT_EQ(
                    run_program({"mmd", "-i", image_, path.substr(0, folder_end)}, root()).status,
                    0);
            }
            write_file(root() + "/image-file", entry.bytes);
            ASSERT_EQ(
                run_program({"mcopy", "-i", image_, root() + "/image-file", path}, root()).status,
                0);
            if (entry.attributes.empty()) continue;
            std::vector<std::string> mattrib{"mattrib", "-i", image_};
            mattrib.insert(mattrib.end(), entry.attributes.begin(), entry.attributes.end());
            mattrib.push_back(path);
            ASSERT_EQ(run_program(mattrib, root()).status, 0);
        }
        mounts_.push_back("imgmount a " + image_ + " -t floppy");
    }

    // A file's bytes as DOS left them, or nothing when it is absent.
    [[nodiscard]] std::optional<std::string> file(const std::string& dos_path) const {
        if (dos_path[0] == 'A') {
            const ProgramResult copy = run_program(
                {"mcopy", "-n", "-i", image_, image_path(dos_path.substr(3)), "-"}, root());
            if (copy.status != 0) return std::nullopt;
            return copy.out;
        }
        const std::string path = host_path(dos_path);
        if (!std::filesystem::is_regular_file(path)) return std::nullopt;
        return read_file(path);
    }

    // The attribute letters mattrib shows for a file on the A: image, as
    // in "AHS" (archive, hidden, system).
    [[nodiscard]] std::string image_attributes(const std::string& dos_path) const {
        const ProgramResult shown =
            run_program({"mattrib", "-i", image_, image_path(dos_path.substr(3))}, root());
        std::string letters;
        for (char c : shown.out.substr(0, shown.out.find("::"))) {
            if (c != ' ') letters += c;
        }
        return letters;
    }

    // Writes C:\RUN.BAT (lines joined by CR LF) and runs it in one DOSBox
    // start. As root, as_nobody runs DOSBox as an unprivileged user, for
    // whom it enforces the host's file permissions. prefix is a command
    // line that DOSBox's is appended to.
    void boot(const std::vector<std::string>& lines, bool as_nobody = false,
              const std::vector<std::string>& prefix = {}) {
        std::string batch = "@echo off\r\nset PATH=C:\\BIN;Z:\\\r\n";
        for (const std::string& line : lines) batch += line + "\r\n";
        write_file(host_path("C:\\RUN.BAT"), batch);

        DosboxRun run{root(), {}, {"mount c " + root() + "/C"}, prefix, {}};
        if (as_nobody && geteuid() == 0) {
            ASSERT_EQ(run_program({"chown", "-R", "65534:65534", root()}, root()).status, 0);
            ASSERT_EQ(chmod(root().c_str(), 0755), 0);
            run.prefix.insert(run.prefix.begin(),
                              {"setpriv", "--reuid=" + std::to_string(kNobody),
                               "--regid=" + std::to_string(kNobody), "--clear-groups"});
        }
        run.commands.insert(run.commands.end(), mounts_.begin(), mounts_.end());
        run.commands.insert(run.commands.end(), {"c:", "call RUN.BAT"});
        const ProgramResult result = run_dosbox(run);
        ASSERT_EQ(result.status, 0) << "DOSBox did not finish the batch file:\n"
                                    << result.out << result.err;
    }

private:
    // mtools' name of a path on the image.
    static std::string image_path(const std::string& path_from_root) {
        std::string path = "::/";
        for (char c : path_from_root) path += c == '\\' ? '/' : c;
        return path;
    }

    ScratchDir scratch_;
    std::vector<std::string> mounts_;
    std::string image_;
};

// The batch lines that run one command line in dir and keep what it says:
// standard output in OUT.TXT, and ONE in EL1.TXT for ERRORLEVEL 1 or more,
// TWO in EL2.TXT for 2 or more.
inline std::vector<std::string> run_in(const std::string& dir, const std::string& command,
                                       bool redirect = true) {
    return {dir.substr(0, 2), "cd " + dir.substr(2), command + (redirect ? " > OUT.TXT" : ""),
            "if errorlevel 1 echo ONE> EL1.TXT", "if errorlevel 2 echo TWO> EL2.TXT"};
}

// The DOS path of a file in dir, which may be a drive's root ("C:\").
inline std::string in_dir(const std::string& dir, const char* name) {
    return (dir.back() == '\\' ? dir : dir + "\\") + name;
}

// ERRORLEVEL as run_in keeps it.
inline int status_in(const DosMachine& machine, const std::string& dir) {
    const std::string one = machine.file(in_dir(dir, "EL1.TXT")).value_or("");
    const std::string two = machine.file(in_dir(dir, "EL2.TXT")).value_or("");
    if (two == "TWO\r\n") return 2;
    if (one == "ONE\r\n" && two.empty()) return 1;
    if (one.empty() && two.empty()) return 0;
    return -1;
}

// The whole script for lines 3 to 5, returning to dir.
inline std::string script(const std::string& dir, std::initializer_list<std::string> lines_3_to_5) {
    std::vector<std::string> lines(lines_3_to_5);
    lines.insert(lines.end(), {dir.substr(0, 2), "cd " + dir.substr(2)});
    return launcher_script(lines);
}

inline const std::string kLongOldScript = [] {
    std::string old;
    for (int i = 0; i < 40; ++i) old += "echo old line " + std::to_string(i) + "\r\n";
    return old;
}();

// A symbol's value in MKLAUNCH.COM's link map.
inline unsigned map_symbol(const std::string& name) {
    const std::string map = read_file(MKLAUNCH_MAP);
    const size_t at = map.find(" " + name + " = ");
    if (at == std::string::npos) {
        ADD_FAILURE() << name << " is not in " << MKLAUNCH_MAP;
        return 0;
    }
    return static_cast<unsigned>(std::stoul(map.substr(map.rfind("0x", at)), nullptr, 16));
}

// Four upper-case hex digits, as SIMDOS takes and writes numbers.
inline std::string hex4(unsigned value) {
    std::string digits;
    for (int shift = 12; shift >= 0; shift -= 4)
        digits += "0123456789ABCDEF"[(value >> shift) & 15];
    return digits;
}

// MKLAUNCH C:\ART\LOGO.ANS run by SIMDOS with the given options, and what
// SIMDOS.LOG then says when nothing went wrong with the vectors.
inline std::string simdos(const std::string& options) {
    return "SIMDOS " + options + " C:\\BIN\\MKLAUNCH.COM C:\\ART\\LOGO.ANS";
}
inline std::string simdos_log(unsigned prompts, unsigned breaks) {
    return "prompts " + hex4(prompts) + "\r\nbreaks " + hex4(breaks) +
           "\r\nvectors back\r\nstack 0000\r\n";
}

}  // namespace mklaunch::testing

#endif
