#include "program/script_output.h"

#include <cstring>
#include <string_view>

#include "dosbox/listing.h"
#include "host/host_path.h"
#include "host/text.h"
#include "launcher/run.h"
#include "program/message.h"
#include "program/refusal.h"

namespace mklaunch {
namespace {

constexpr char kNotAFile[] = "not a regular file or character device";

// The new file's name begins so: with a dot, and with no extension that a
// DOS command processor would run.
constexpr char kNewFilePrefix[] = ".mklaunch-";

// Says why another user's script is not replaced: whose it is.
void add_owner_refusal(Text& refusal, uint32_t owner) {
    const char* name = host::user_name(owner);
    refusal.add("it belongs to ");
    if (name != nullptr) {
        refusal.add_escaped(name);
    } else {
        refusal.add("user ").add_number(owner);
    }
    refusal.add(", and a new script could not be theirs");
}

}  // namespace

bool ScriptOutput::current_directory(char* dir, size_t capacity) {
    // The run's directory is one that DOS holds, far shorter than capacity.
    const size_t length = std::strlen(directory_);
    if (length >= capacity) return false;
    std::memcpy(dir, directory_, length + 1);
    return true;
}

bool ScriptOutput::fail(int error, const char* detail) {
    error_ = error;
    detail_.clear().add(detail != nullptr ? detail : "");
    return false;
}

// The script's path: output_ or name, and where a file of that name in
// another case exists in its folder, that file's, so that DOSBox, which
// ignores case, never finds two scripts. A folder that cannot be listed
// cannot tell, and is refused.
bool ScriptOutput::choose_path(const char* name) {
    const char* wanted = output_ != nullptr ? output_ : name;
    path_.clear().add(wanted);
    int error = 0;
    // Made absolute from the working folder as the shell names it, which
    // is the same folder and is known by now; then taken apart into the
    // folder, without the '/' before the name but a root's ("/", "C:/"),
    // and the name.
    if (path_.incomplete() || !host::absolute_path(wanted, true, folder_.path, error)) {
        return fail(error != 0 ? error : host::error_for(Condition::kNameTooLong));
    }
    const std::string_view typed_name(folder_.path + name_start(folder_.path));
    if (typed_name.size() >= sizeof name_) return fail(host::error_for(Condition::kNameTooLong));
    std::memcpy(name_, typed_name.data(), typed_name.size() + 1);
    drop_name(folder_.path, host::root_length(folder_.path));
    const std::string_view base(name_);
    if (host::names_a_stream(name_)) {
        return fail(0, "a stream of a file (NAME:stream), which no DOS program sees");
    }
    CaseMatches matches;
    if (!find_in_any_case(folder_.path, base, matches, error)) {
        // A folder that is not there or is no folder: the create says why.
        if (host::kind_of(folder_.path, true) != FileKind::kFolder) return true;
        return fail(error,
                    "its folder cannot be listed, so a script of another case there "
                    "cannot be looked for");
    }
    if (matches.count == 0) return true;
    // Two old scripts that differ only in case: DOSBox runs whichever its
    // listing gives first, which may be the one not rewritten.
    if (matches.count > 1) {
        Text refusal;
        add_both_matches(refusal, matches)
            .add(" are both there and differ only in case, and DOSBox would run either; ");
        refusal.add("remove the one not wanted");
        return fail(0, refusal.text());
    }
    // The same length in another case: it fits where the name was.
    const char* found = matches.chosen(base);
    std::memcpy(name_, found, base.size());
    path_.cut(name_start(path_.text())).add(found);
    return true;
}

// A new file beside the script's name, in the folder opened for it, once
// what the name holds (looked at in that folder) may be replaced: with the
// old script's owner, access and attributes where there is one. A
// read-only old script is refused, as DOS refuses it.
bool ScriptOutput::create_new_file(const FileStatus& old) {
    if (old.kind == FileKind::kRegular && old.read_only) {
        return fail(host::error_for(Condition::kDenied));
    }
    FilesRead::Kind read_kind{};
    if (old.kind == FileKind::kRegular && files_read_.find(old.identity, read_kind)) {
        return fail(0, read_kind == FilesRead::Kind::kProgram
                           ? "it is the file this program runs from"
                           : "it is a DOSBox configuration this run reads");
    }
    int error = 0;
    replaces_ = old.kind == FileKind::kRegular;
    if (!host::create_in(folder_, kNewFilePrefix, replaces_ ? name_ : nullptr, old, new_file_,
                         error)) {
        // Another user's script would become this user's: refused, as the
        // system refuses to write it.
        if (new_file_.access_not_kept) {
            return fail(0,
                        "its access list cannot be given to a new file here, and a new script "
                        "would have other access");
        }
        if (new_file_.owner_not_kept) {
            Text refusal;
            add_owner_refusal(refusal, old.owner);
            return fail(host::error_for(Condition::kDenied), refusal.text());
        }
        return fail(error);
    }
    file_ = new_file_.file;
    sink_ = Sink::kNewFile;
    return true;
}

// The script goes to standard output or a character device as it is, and
// otherwise to a new file that is put in place under the script's name
// once it holds the whole script: until then an old script stays as it
// was. A symbolic link is never written through nor replaced. What the
// name holds is looked at once, in its folder as opened.
bool ScriptOutput::create_file(const char* name) {
    // The run asks again only to empty what a failed write left under the
    // script's name, and nothing of this run's is ever there.
    if (sink_ != Sink::kNone) return false;
    if (to_stdout_) {
        path_.clear().add("standard output");
        sink_ = Sink::kStdout;
        file_ = host::standard_output();
        return true;
    }
    if (!choose_path(name)) return false;
    int error = 0;
    if (!host::open_folder(folder_.path, folder_, error)) {
        // A folder this user cannot open may still hold a device to write;
        // anything else it holds is told by its kind.
        FileStatus found;
        found.kind = kind_by_path();
        const bool creates = found.kind == FileKind::kMissing || found.kind == FileKind::kRegular;
        return creates ? fail(error) : take_over(found);
    }
    // The script's own name goes into the folder the run is in, which the
    // checks found by its path: where that path names another folder by
    // now (a folder on it swapped for a link), nothing is written.
    if (output_ == nullptr && !host::is_working_folder(folder_)) {
        return fail(0,
                    "the working folder's path names another folder than the one the run "
                    "is in, as if it changed while the run checked it");
    }
    FileStatus old;
    if (!host::status_in(folder_, name_, old, error)) return fail(error);
    return take_over(old);
}

// Writes the script over what its name holds, as found: a new file in
// place of nothing or an old script, a device as it is.
bool ScriptOutput::take_over(const FileStatus& found) {
    switch (found.kind) {
        case FileKind::kMissing:
        case FileKind::kRegular:
            return create_new_file(found);
        case FileKind::kDevice:
            return open_device();
        case FileKind::kLink:
            return fail(0, "a symbolic link, which the script is never written through");
        case FileKind::kFolder:
            return fail(host::error_for(Condition::kIsAFolder));
        default:
            return fail(0, kNotAFile);
    }
}

// The script's path in the one form, put together again from its folder's
// and its name: the folder's alone where it is a root that holds the name
// too, as a device's ("//./NUL") does. False when it does not fit.
bool ScriptOutput::whole_path(HostPath& path) const {
    if (host::root_length(folder_.path) > name_start(folder_.path)) {
        return copy_path(path, folder_.path);
    }
    return copy_path(path, folder_.path) && append_name(path, name_);
}

// The few ways that go by the script's whole path (a folder that cannot be
// opened, a device) put it together where they need it, in frames of their
// own, so that the common way's frames hold no path of it but its folder's.
FileKind ScriptOutput::kind_by_path() const {
    HostPath path;
    return whole_path(path) ? host::kind_of(path, false) : FileKind::kMissing;
}

bool ScriptOutput::open_device() {
    HostPath path;
    int error = 0;
    if (!whole_path(path)) return fail(host::error_for(Condition::kNameTooLong));
    if (!host::open_device(path, file_, error)) return fail(error);
    sink_ = Sink::kDevice;
    return true;
}

bool ScriptOutput::write_file(const char* bytes, size_t count) {
    int error = 0;
    return host::write_file(file_, bytes, count, error) || fail(error);
}

// Nothing of this run's is under the script's name to cut: standard output
// and devices keep what they hold, and the new file is removed whole.
bool ScriptOutput::empty_file() {
    return false;
}

// A new file takes a name only once it holds the whole script: one that
// never does is gone when it is closed, where the system made it without
// a name.
bool ScriptOutput::close_file() {
    int error = 0;
    const bool named = sink_ != Sink::kNewFile || error_ != 0 ||
                       host::name_in(folder_, kNewFilePrefix, new_file_, error);
    if (!named) fail(error);
    int close_error = 0;
    return (host::close_file(file_, close_error) || fail(close_error)) && named;
}

// The new file, looked at again by its name, must still be the one the
// run created, and hold the whole script.
bool ScriptOutput::file_has_length(const char* /*name*/, size_t length) {
    if (sink_ != Sink::kNewFile) return true;
    FileStatus status;
    int error = 0;
    if (!host::status_in(folder_, new_file_.name, status, error)) return fail(error);
    if (status.kind == FileKind::kRegular && status.identity == new_file_.identity &&
        status.size == length) {
        return true;
    }
    return fail(host::error_for(Condition::kChanged));
}

bool ScriptOutput::put_in_place(const char* /*name*/) {
    if (sink_ != Sink::kNewFile) return true;
    int error = 0;
    const char* left_aside = nullptr;
    if (!host::replace_in(folder_, new_file_.name, name_, replaces_, left_aside, error)) {
        return fail(error);
    }
    if (new_file_.not_kept[0] != '\0') {
        Text warning;
        warning.add("warning: the old ").add_path(path_.text()).add("'s ").add(new_file_.not_kept);
        warning.add(" is not kept: ").add_error(new_file_.not_kept_error);
        say(warning);
    }
    if (left_aside != nullptr) {
        Text warning;
        Text aside;
        aside.add(path_.text(), name_start(path_.text())).add(left_aside);
        warning.add("warning: the old ").add_path(path_.text()).add(" is left as ");
        warning.add_path({aside.text(), aside.size()}).add(": ").add_error(error);
        say(warning);
    }
    // In place, it has a name no more: there is nothing left to remove.
    new_file_.name[0] = '\0';
    return true;
}

// Only the new file this run created is removed, and only while its name
// still holds it; the script's name, and whatever it holds, is never
// touched.
void ScriptOutput::remove_file(const char* /*name*/) {
    if (sink_ == Sink::kNewFile && new_file_.name[0] != '\0') {
        host::remove_in(folder_, new_file_.name, new_file_.identity);
    }
}

void ScriptOutput::report(Failure failure) {
    const char* script = path_.size() != 0    ? path_.text()
                         : output_ != nullptr ? output_
                                              : kScriptFileName;
    Text message;
    switch (failure) {
        case Failure::kCannotCreate:
        case Failure::kCannotWrite:
            message.add(failure == Failure::kCannotCreate ? "cannot create " : "cannot write ");
            message.add_path(script).add(": ");
            if (detail_.size() != 0) message.add(detail_.text()).add(error_ != 0 ? ": " : "");
            if (error_ != 0) message.add_error(error_);
            break;
        case Failure::kInvalidPath:
            explain_refusal(target_, drive_, directory_, message);
            break;
    }
    say(message);
}

void ScriptOutput::end(int status) {
    host::close_folder(folder_);
    if (status == kScriptWritten && warning_ != nullptr) say(Text().add(warning_));
}

}  // namespace mklaunch
