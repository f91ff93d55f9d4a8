// Where the DOSBox model hands the warnings it finds, one at a time, for
// its caller to give: the program says each, a test keeps them.
#ifndef MKLAUNCH_DOSBOX_WARNINGS_H
#define MKLAUNCH_DOSBOX_WARNINGS_H

#include "host/text.h"

namespace mklaunch {

class Warnings {
public:
    using Take = void (*)(void* context, const Text& warning);

    constexpr Warnings(Take take, void* context) : take_(take), context_(context) {}

    void add(const Text& warning) const { take_(context_, warning); }

private:
    Take take_;
    void* context_;
};

}  // namespace mklaunch

#endif
