// The few operating-system services a run needs. The launcher is written
// against these operations only; each system provides them in a class of
// its own, which the run (launcher/run.h) is a template over. A DOS build
// has one platform, so its calls are direct and its state is static: no
// object is passed, nothing is looked up.
//
// A platform class offers these twelve operations, called as members:
//
//   char current_drive_letter();
//       The current drive as an upper-case letter.
//   bool current_directory(char* dir, size_t capacity);
//       The current directory of the current drive in DOS form, without
//       drive and leading backslash ("WORK\SUB", empty at the root),
//       NUL-terminated in dir. False when it cannot be told or does not fit
//       in capacity bytes.
//   bool create_file(const char* name);
//       Opens the named file in the current directory for writing, emptying
//       an existing one and creating an absent one. False, with the file
//       left as it was, when it cannot be done (read-only file, directory).
//   bool write_file(const char* bytes, size_t count);
//       Writes all count bytes to the file create_file opened. False on a
//       failed or short write.
//   bool empty_file();
//       Cuts that file to length 0; used before taking back an incomplete
//       one, so that what a failed removal leaves behind runs nothing.
//       False when it cannot be done (a device has no length), or when
//       nothing of the run is under the script's name (a platform that
//       writes the script aside removes it whole).
//   bool close_file();
//       Closes that file. False when the close fails.
//   bool file_has_length(const char* name, size_t length);
//       Whether the named file, closed, holds exactly length bytes, as read
//       back from the system: a host that buffers the bytes, answers the
//       write as done and loses them at a close it does not check (DOSBox
//       on a full disk) then shows the true length. False when it does
//       not, or when the file cannot be opened again to tell.
//   bool put_in_place(const char* name);
//       Gives the written, closed and checked file the script's name, for a
//       platform that writes it aside so that the name holds the whole
//       script or the old one, never a part; a platform that writes it in
//       place has it there already. False when it cannot.
//   void remove_file(const char* name);
//       Deletes the named file; used to take back an incomplete one.
//   bool stdout_is_console();
//       Whether standard output is a character device rather than a file:
//       a report is then given at once, else when the process ends.
//   void report(Failure failure);
//       Tells the user why the run failed, in the system's words: on DOS
//       its message on standard output.
//   void end(int status);
//       Ends the process with the given exit status. The real systems do
//       not return from it; the test double does.
#ifndef MKLAUNCH_LAUNCHER_PLATFORM_H
#define MKLAUNCH_LAUNCHER_PLATFORM_H

namespace mklaunch {

// Why a run ends without a script. A byte, which MKLAUNCH.COM moves and
// keeps in shorter instructions than a 32-bit int.
enum class Failure : unsigned char {
    kCannotCreate,  // the file cannot be created or opened, or the directory told
    kCannotWrite,   // a write or the close failed; the file was taken back
    kInvalidPath,   // the path or the current directory would change the script
};

}  // namespace mklaunch

#endif
