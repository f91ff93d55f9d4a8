#include "program/message.h"

#include "host/host.h"

namespace mklaunch {

void say(const Text& message) {
    // Should the message not get out, the exit status still tells.
    Text line;
    line.add("mklaunch: ").add(message.text(), message.size()).add('\n');
    static_cast<void>(host::write_stream(Stream::kError, line.text(), line.size()));
}

int not_shown() {
    say(Text().add("cannot write to standard output"));
    return 1;
}

const Warnings kSaidWarnings([](void* /*context*/, const Text& warning) { say(warning); }, nullptr);
const Warnings kUnsaidWarnings([](void* /*context*/, const Text& /*warning*/) {}, nullptr);

}  // namespace mklaunch
