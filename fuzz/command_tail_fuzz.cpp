// The DOS command-tail splitter on any tail: memory-safe within the room it
// is given, no empty argument, no CR, and every argument's bytes taken from
// the tail in order.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "fuzz/check.h"
#include "main/dos/command_tail.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte chooses how many arguments are asked for.
    const size_t max_args = data[0] % 8;
    const size_t length = size - 1;
    const auto tail = std::make_unique<char[]>(length);
    std::memcpy(tail.get(), data + 1, length);
    const auto storage = std::make_unique<char[]>(length + 1);
    const auto args = std::make_unique<const char*[]>(max_args + 1);

    const size_t count =
        mklaunch::split_command_tail(tail.get(), length, storage.get(), args.get(), max_args);
    CHECK(count <= max_args);

    size_t from = 0;  // where the next argument byte may come from
    for (size_t a = 0; a < count; ++a) {
        const char* arg = args[a];
        CHECK(arg >= storage.get() && arg < storage.get() + length + 1);
        CHECK(arg[0] != '\0');
        for (const char* c = arg; *c != '\0'; ++c) {
            CHECK(*c != '\r');
            const void* at = std::memchr(tail.get() + from, *c, length - from);
            CHECK(at != nullptr);
            from = static_cast<size_t>(static_cast<const char*>(at) - tail.get()) + 1;
        }
    }
    return 0;
}
