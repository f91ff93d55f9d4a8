#include "launcher/dos/dos_platform.h"

#include "launcher/dos/int21.h"
#include "launcher/run.h"

namespace mklaunch {

using dos::int21;
using dos::offset_of;
using dos::Registers;

namespace {

constexpr uint16_t kStdout = 1;
constexpr uint16_t kCharacterDevice = 0x80;      // device information bit
constexpr uint16_t kFileNotFound = 2;            // DOS error code
constexpr uint16_t kReadOnlyOrDirectory = 0x11;  // attribute bits
constexpr uint16_t kKeptAttributes = 0x26;       // hidden, system, archive

// The program's words for each failure: DOS text (each line ended by
// CR LF) in the pieces that DOS's Print String (09h) takes, each ended by
// '$'. The two file messages differ only in their verb: the start, the
// verb of Failure::kCannotCreate or kCannotWrite, and the end.
constexpr char kDosErrorStart[] = "\r\n\aError encountered trying to $";
constexpr char kDosCreateVerb[] = "create$";
constexpr char kDosWriteVerb[] = "write$";
constexpr char kDosErrorEnd[] = " PROCESS.BAT!!\r\n$";
constexpr char kDosInvalidPath[] =
    "\r\n\aInvalid character in path; PROCESS.BAT not written!!\r\n$";

// Write (40h): true when all count bytes were written.
bool write_handle(uint16_t handle, const char* bytes, size_t count) {
    const auto wanted = static_cast<uint16_t>(count);
    Registers r{0, handle, wanted, offset_of(bytes)};
    return int21<0x4000>(r) && r.ax == wanted;
}

bool close_handle(uint16_t handle) {
    return dos::int21_bx<0x3e00>(handle);
}

}  // namespace

char DosPlatform::current_drive_letter() {
    uint16_t ax = 0;
    int21<0x1900>(ax, 0);
    return static_cast<char>('A' + (ax & 0xff));
}

// The run's buffer holds what Get Current Directory writes: DOSBox's cd
// enters no directory of 79 characters or more, and DOS's are shorter.
static_assert(kCurrentDirCapacity >= 80, "room for the longest current directory and its NUL");

bool DosPlatform::current_directory(char* dir, size_t /*capacity*/) {
    return dos::get_current_directory(dir);
}

// Create File (3Ch): a new file, or an existing one cut to length 0.
bool DosPlatform::create_with_attributes() {
    uint16_t handle = 0;
    uint16_t attributes = attributes_;
    const bool created = int21<0x3c00>(handle, attributes, name_);
    file_ = created ? handle : kNoFile;
    return created;
}

bool DosPlatform::create_file(const char* name) {
    name_ = offset_of(name);
    uint16_t error = 0;
    uint16_t attributes = 0;
    if (!int21<0x4300>(error, attributes, offset_of(name))) {
        // Only an absent file is created: a lookup that failed otherwise
        // (a critical error answered Fail) tells nothing about the file.
        attributes_ = 0;
        return error == kFileNotFound && create_with_attributes();
    }
    // Not every driver refuses to open a read-only file for writing, so the
    // attribute decides, before anything is opened.
    if ((attributes & kReadOnlyOrDirectory) != 0) return false;
    attributes_ = attributes & kKeptAttributes;

    uint16_t opened = 0;
    if (!int21<0x3d01>(opened, offset_of(name))) return false;
    file_ = opened;
    if (empty_file()) return true;
    close_file();
    return false;
}

// A write of no bytes at the start cuts a file there and keeps its
// attributes. Some drivers ignore it and keep the old length, so that an
// old tail would outlive the new script; Create File truncates there.
bool DosPlatform::empty_file() {
    // One set of registers serves the three calls: each leaves CX:DX at 0
    // (the offset of both seeks, and a write of no bytes, whose count
    // needs no check), and BX the handle.
    Registers r{0, file_, 0, 0};
    if (!int21<0x4200>(r) || !int21<0x4000>(r) || !int21<0x4202>(r)) return false;
    if ((r.ax | r.dx) == 0) return true;
    close_file();
    return create_with_attributes();
}

bool DosPlatform::write_file(const char* bytes, size_t count) {
    return write_handle(file_, bytes, count);
}

bool DosPlatform::close_file() {
    const uint16_t handle = file_;
    file_ = kNoFile;
    return handle != kNoFile && close_handle(handle);
}

// Opened for reading and sought to its end, which gives the length in
// DX:AX. A directory search would also tell it, but its default transfer
// area at PSP:80h is the command tail.
bool DosPlatform::file_has_length(const char* name, size_t length) {
    uint16_t handle = 0;
    if (!int21<0x3d00>(handle, offset_of(name))) return false;
    Registers seek_end{0, handle, 0, 0};
    const bool sought = int21<0x4202>(seek_end);
    close_handle(handle);
    return sought && seek_end.dx == 0 && seek_end.ax == length;
}

void DosPlatform::remove_file(const char* name) {
    uint16_t ax = 0;
    int21<0x4100>(ax, offset_of(name));
}

bool DosPlatform::stdout_is_console() {
    uint16_t info = 0;
    return dos::get_device_information(kStdout, info) && (info & kCharacterDevice) != 0;
}

void DosPlatform::report(Failure failure) {
    if (failure == Failure::kInvalidPath) {
        dos::print_string(kDosInvalidPath);
        return;
    }
    dos::print_string(kDosErrorStart);
    dos::print_string(failure == Failure::kCannotCreate ? kDosCreateVerb : kDosWriteVerb);
    dos::print_string(kDosErrorEnd);
}

void DosPlatform::write_stdout(const char* bytes, size_t count) {
    write_handle(kStdout, bytes, count);
}

void DosPlatform::end(int status) {
    dos::exit_process(static_cast<uint8_t>(status));
}

}  // namespace mklaunch
