#pragma once

#include <juce_core/juce_core.h>

namespace ulka::fuzz
{
// Writes a seed input into the folder named by ULKA_FUZZ_SEED_DIR, when set,
// so a run starts from a valid file rather than from nothing.
void writeSeed (const juce::String& name, const juce::MemoryBlock& data);
} // namespace ulka::fuzz
