#pragma once

#include <cstddef>

/** True when the bytes hold a value tree in the framework's binary form whose every
    count fits in the bytes that follow it, nested no deeper than a saved state ever
    is. The framework's own reader trusts those counts: a damaged trailer of a few
    bytes could make it reserve room for two billion children or loop as often.
    Called by the VST3 wrapper before it reads the trailer of a restored state. */
bool isSafePrivateStateData (const void* data, std::size_t size);
