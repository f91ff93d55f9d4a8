// A host file read with host::read_file through a buffer of a given size,
// its pieces joined, for the tests of each system's layer.
#ifndef MKLAUNCH_TESTS_SUPPORT_READ_PIECES_H
#define MKLAUNCH_TESTS_SUPPORT_READ_PIECES_H

#include <stddef.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/host.h"

namespace mklaunch::testing {

struct PiecesRead {
    bool read = false;  // what read_file returned
    FileKind kind = FileKind::kLink;
    FileIdentity identity;
    int error = 0;
    std::string text;  // every piece, joined
    size_t pieces = 0;
    size_t largest = 0;  // the largest piece
};

// Reads path through capacity bytes, taking at most wanted pieces.
inline PiecesRead read_in_pieces(const char* path, size_t capacity, size_t wanted = SIZE_MAX) {
    struct Reading {
        std::vector<char> buffer;
        PiecesRead result;
        size_t wanted;
    } reading{std::vector<char>(capacity), {}, wanted};
    reading.result.read = host::read_file(
        path, reading.buffer.data(), capacity,
        [](void* context, size_t size) {
            auto& each = *static_cast<Reading*>(context);
            each.result.text.append(each.buffer.data(), size);
            each.result.largest = std::max(each.result.largest, size);
            return ++each.result.pieces < each.wanted;
        },
        &reading, reading.result.kind, reading.result.identity, reading.result.error);
    return reading.result;
}

}  // namespace mklaunch::testing

#endif
