#include "platform/dos/dos_platform.h"

#include "platform/dos/int21.h"

namespace mklaunch {

using dos::int21;
using dos::offset_of;
using dos::Registers;

namespace {

constexpr uint16_t kStdout = 1;
constexpr uint16_t kCharacterDevice = 0x80;  // device information bit
constexpr size_t kDirectoryBufferSize = 64;  // what Get Current Directory fills
constexpr uint16_t kNormalFile = 0;
constexpr uint16_t kKeptAttributes = 0x27;  // read-only, hidden, system, archive

// Write (40h): true when all count bytes were written.
bool write_handle(uint16_t handle, const char* bytes, size_t count) {
    const auto wanted = static_cast<uint16_t>(count);
    Registers r{0x4000, handle, wanted, offset_of(bytes)};
    return int21(r) && r.ax == wanted;
}

bool close_handle(uint16_t handle) {
    Registers r{0x3e00, handle, 0, 0};
    return int21(r);
}

}  // namespace

char DosPlatform::current_drive_letter() {
    uint16_t ax = 0x1900;
    int21(ax, 0);
    return static_cast<char>('A' + (ax & 0xff));
}

bool DosPlatform::current_directory(char* dir, size_t capacity) {
    if (capacity < kDirectoryBufferSize) return false;
    uint16_t ax = 0x4700;
    return int21(ax, 0 /* the current drive */, dir);
}

// Create File (3Ch): a new file, or an existing one cut to length 0.
bool DosPlatform::create_with(const char* name, uint16_t attributes) {
    Registers r{0x3c00, 0, attributes, offset_of(name)};
    if (!int21(r)) return false;
    file_ = r.ax;
    return true;
}

bool DosPlatform::create_file(const char* name) {
    Registers exists{0x4300, 0, 0, offset_of(name)};
    if (!int21(exists)) return create_with(name, kNormalFile);

    // An existing file is opened for writing, which fails when it is
    // read-only or a directory, and cut to length 0 by a write of no bytes,
    // which keeps its attributes.
    uint16_t opened = 0x3d01;
    if (!int21(opened, offset_of(name))) return false;
    file_ = opened;
    write_handle(file_, name, 0);

    // Some drivers ignore that write and keep the old length, so that the
    // old tail would outlive the new script; Create File truncates there.
    Registers seek_end{0x4202, file_, 0, 0};
    if (int21(seek_end) && seek_end.ax == 0 && seek_end.dx == 0) return true;
    close_handle(file_);
    return create_with(name, exists.cx & kKeptAttributes);
}

bool DosPlatform::write_file(const char* bytes, size_t count) {
    return write_handle(file_, bytes, count);
}

bool DosPlatform::close_file() {
    return close_handle(file_);
}

void DosPlatform::remove_file(const char* name) {
    uint16_t ax = 0x4100;
    int21(ax, offset_of(name));
}

bool DosPlatform::stdout_is_console() {
    Registers r{0x4400, kStdout, 0, 0};
    return int21(r) && (r.dx & kCharacterDevice) != 0;
}

void DosPlatform::write_stdout(const char* bytes, size_t count) {
    write_handle(kStdout, bytes, count);
}

void DosPlatform::end(int status) {
    auto ax = static_cast<uint16_t>(0x4c00 | (status & 0xff));
    int21(ax, 0);
    __builtin_unreachable();
}

}  // namespace mklaunch
