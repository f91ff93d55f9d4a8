// Whole runs against the in-memory platform with random paths, current
// drives and directories, an existing file or not, and injected failures.
// A run either writes exactly seven CR LF lines with status 0, or reports
// one failure with status 1 and leaves no file, an empty one (where the
// removal failed) or the old one untouched, whatever fault the in-memory
// platform raises. No '%' is ever written alone, no '/' reaches line 4, and
// no byte that some command processor reads as syntax or as the end of a
// word reaches any line: no '<', '>', '|', '&', '^' or back-quote, no
// control byte, and no blank but the template's own. Line 3 is empty or a
// letter and its colon, and line 4 ends in a backslash only as "cd \".
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/check.h"
#include "launcher/memory/memory_platform.h"
#include "launcher/run.h"

namespace {

using mklaunch::Failure;

bool is_seven_lines(const std::string& script) {
    size_t lines = 0;
    for (size_t i = 0; i < script.size(); ++i) {
        const bool line_end = script[i] == '\r' && i + 1 < script.size() && script[i + 1] == '\n';
        if (line_end) {
            ++lines;
            ++i;
        } else if (script[i] == '\r' || script[i] == '\n') {
            return false;
        }
    }
    return lines == 7 && script.size() >= 2 && script.compare(script.size() - 2, 2, "\r\n") == 0;
}

// Line n (from 1) of a script of seven CR LF lines, without its CR LF.
std::string line_of(const std::string& script, int n) {
    size_t start = 0;
    for (int line = 1; line < n; ++line) start = script.find("\r\n", start) + 2;
    return script.substr(start, script.find("\r\n", start) - start);
}

// Line 4 is read by the command processor, for which '/' starts a switch
// and two backslashes a network share; DR-DOS's cd refuses a directory
// that ends in a backslash, but the root.
bool line_4_changes_directory(const std::string& script) {
    const std::string line = line_of(script, 4);
    return line.find('/') == std::string::npos && line.compare(0, 5, "cd \\\\") != 0 &&
           (line == "cd \\" || line.back() != '\\');
}

// Line 3 is no drive, or a letter and its colon.
bool line_3_is_a_drive(const std::string& script) {
    const std::string line = line_of(script, 3);
    if (line.empty()) return true;
    const char letter = line[0];
    const bool is_letter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    return line.size() == 2 && line[1] == ':' && is_letter;
}

// Whether a byte would make a batch line do something else in one command
// processor or another: redirection and pipes, NT's '&', 4DOS's '^' and
// back-quote, and every control byte and blank.
bool is_syntax(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || c == '<' || c == '>' || c == '|' || c == '&' || c == '^' || c == '`';
}

// No such byte in any line, but the one blank that ends each line's first
// word in the template: "echo off", "cd ...", "korvid ...", "cd \...".
bool only_template_blanks(const std::string& script) {
    static const size_t kBlankAt[] = {
        4, std::string::npos, std::string::npos, 2, 6, std::string::npos, 2};
    size_t start = 0;
    for (size_t blank_at : kBlankAt) {
        const size_t end = script.find("\r\n", start);
        const std::string line = script.substr(start, end - start);
        for (size_t i = 0; i < line.size(); ++i) {
            if (is_syntax(line[i]) && !(line[i] == ' ' && i == blank_at)) return false;
        }
        start = end + 2;
    }
    return true;
}

bool percent_signs_paired(const std::string& script) {
    size_t run = 0;
    for (char c : script + '\n') {
        if (c == '%') {
            ++run;
        } else if (run % 2 != 0) {
            return false;
        } else {
            run = 0;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    mklaunch::MemoryPlatform os;
    os.drive_letter = static_cast<char>('A' + input.ConsumeIntegralInRange(0, 25));
    os.console = input.ConsumeBool();
    // Every fault the in-memory platform can raise.
    os.fail_current_directory = input.ConsumeProbability<float>() < 0.05F;
    os.fail_create = input.ConsumeProbability<float>() < 0.1F;
    os.fail_write = input.ConsumeProbability<float>() < 0.1F;
    os.fail_close = input.ConsumeProbability<float>() < 0.1F;
    os.fail_reopen = input.ConsumeProbability<float>() < 0.1F;
    os.fail_put_in_place = input.ConsumeProbability<float>() < 0.1F;
    os.fail_remove = input.ConsumeProbability<float>() < 0.1F;
    if (input.ConsumeProbability<float>() < 0.1F) {
        os.write_limit = input.ConsumeIntegral<uint16_t>();
    }
    if (input.ConsumeProbability<float>() < 0.1F) {
        os.lost_at_close = input.ConsumeIntegralInRange<size_t>(1, 200);
    }
    os.file_exists = input.ConsumeBool();
    if (os.file_exists) {
        os.file_is_directory = input.ConsumeProbability<float>() < 0.1F;
        os.file_read_only = input.ConsumeProbability<float>() < 0.1F;
        os.file_content = input.ConsumeRandomLengthString(64);
    }
    const bool has_argument = input.ConsumeBool();
    os.directory = input.ConsumeRandomLengthString(100);
    const std::string path = input.ConsumeRemainingBytesAsString();
    const std::string old_content = os.file_content;
    const bool old_exists = os.file_exists;

    const int status = mklaunch::run(os, has_argument ? path.c_str() : nullptr);

    CHECK(status == os.exit_status);
    CHECK(os.events.size() >= 3 && os.events.compare(os.events.size() - 3, 3, "end") == 0);
    CHECK(!os.file_open);
    if (status == 0) {
        CHECK(os.reports.empty());
        CHECK(os.file_exists);
        CHECK(is_seven_lines(os.file_content));
        CHECK(percent_signs_paired(os.file_content));
        CHECK(line_4_changes_directory(os.file_content));
        CHECK(line_3_is_a_drive(os.file_content));
        CHECK(only_template_blanks(os.file_content));
    } else {
        CHECK(status == 1);
        CHECK(os.reports.size() == 1);
        // A failed write takes the file back, or at least empties it;
        // anything else leaves it alone.
        const bool untouched = os.file_exists == old_exists && os.file_content == old_content;
        const bool taken_back = !os.file_exists || os.file_content.empty();
        CHECK(os.reports[0] == Failure::kCannotWrite ? taken_back : untouched);
    }
    return 0;
}
