#include "FuzzSupport.h"

#include <cstdlib>

#include <juce_events/juce_events.h>

namespace ulka::fuzz
{
void writeSeed (const juce::String& name, const juce::MemoryBlock& data)
{
    const char* dir = std::getenv ("ULKA_FUZZ_SEED_DIR");
    if (dir == nullptr || *dir == 0)
        return;
    const juce::File folder (dir);
    folder.createDirectory();
    folder.getChildFile (name).replaceWithData (data.getData(), data.getSize());
}
} // namespace ulka::fuzz

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The processor needs a message manager; it lives as long as the process.
    // Never destroyed: at exit its shutdown would run after the framework's
    // own static list of objects to delete is gone, and free that list twice.
    static auto* initialiser = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (initialiser);
    return 0;
}
