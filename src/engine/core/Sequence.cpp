/*
 * Recycles coroutine frames through free lists in 64-byte size classes: freeing pushes a block,
 * allocating pops one, and the link is stored in the free block itself. The lists are plain
 * globals without a lock, so they must be used from one thread.
 */
#include "engine/core/Sequence.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace engine {
namespace {
constexpr std::size_t kClassSize = 64;
constexpr std::size_t kClasses = 32; // frames up to 2 KiB are pooled; larger ones use the heap

struct FreeNode {
    FreeNode* next;
};
FreeNode* g_free[kClasses] = {};

// Rounds up: 100 bytes is class 2. Class 31 ends at 1984 bytes, and anything larger uses the heap.
std::size_t ClassOf(std::size_t size) { return (size + kClassSize - 1) / kClassSize; }
} // namespace

void* AllocateSequenceFrame(std::size_t size) {
    std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeNode* n = g_free[c]) {
        g_free[c] = n->next;
        return n;
    }
    // Takes the full class size, since the block may later serve a bigger frame of its class.
    return ::operator new(c* kClassSize);
}

void ReserveSequenceFrames(int perClass) {
    for (std::size_t c = 1; c < kClasses; ++c) {
        int have = 0;
        for (FreeNode* n = g_free[c]; n; n = n->next) ++have;
        for (; have < perClass; ++have) {
            auto* n = static_cast<FreeNode*>(::operator new(c * kClassSize));
            n->next = g_free[c];
            g_free[c] = n;
        }
    }
}

void FreeSequenceFrame(void* p, std::size_t size) noexcept {
    if (!p) return;
    // `size` must match the allocation, or the block lands in the wrong list.
    std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* n = static_cast<FreeNode*>(p);
    n->next = g_free[c];
    g_free[c] = n;
}

} // namespace engine
