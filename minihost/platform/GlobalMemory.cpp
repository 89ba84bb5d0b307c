#include "host/Windows.h"
#include "minihost/platform/HostPlatform.h"

#include <map>
#include <new>
#include <vector>

namespace Windows {

namespace {

struct TBlock {
    std::vector<unsigned char> bytes;
    int locks = 0;
};

// Handles are never reused, so a stale handle finds nothing instead of someone else's block.
struct TBlocks {
    std::map<HGLOBAL, TBlock> live;
    HGLOBAL next = 0x10000;
};

TBlocks& Blocks() {
    static TBlocks blocks;
    return blocks;
}

TBlock* Find(HGLOBAL handle) {
    auto& live = Blocks().live;
    const auto found = live.find(handle);
    return found == live.end() ? nullptr : &found->second;
}

} // namespace

HGLOBAL GlobalAlloc(unsigned /*flags*/, std::size_t bytes) {
    TBlocks& blocks = Blocks();
    try {
        TBlock block;
        block.bytes.assign(bytes, 0); // zeroed whatever the flags: no stale bytes leak
        const HGLOBAL handle = blocks.next++;
        blocks.live.emplace(handle, std::move(block));
        return handle;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

void* GlobalLock(HGLOBAL handle) {
    TBlock* block = Find(handle);
    if (block == nullptr) {
        return nullptr;
    }
    ++block->locks;
    // A block of no bytes still locks to a valid, unique address.
    return block->bytes.empty() ? static_cast<void*>(&block->bytes) : block->bytes.data();
}

bool GlobalUnlock(HGLOBAL handle) {
    TBlock* block = Find(handle);
    if (block == nullptr || block->locks == 0) {
        return false;
    }
    --block->locks;
    return block->locks > 0;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    return Blocks().live.erase(handle) == 1 ? 0 : handle;
}

std::size_t GlobalSize(HGLOBAL handle) {
    const TBlock* block = Find(handle);
    return block == nullptr ? 0 : block->bytes.size();
}

} // namespace Windows

int minihost::LiveMemoryBlockCount() {
    return static_cast<int>(Windows::Blocks().live.size());
}
