#pragma once

// Names of sample files as the sampler shows them. Paths from either platform
// are split at their last slash or backslash, whichever comes later.

#include <string>

namespace ulka
{
// The part of the path after its last slash or backslash (the whole text when
// it has neither).
std::string sampleFileName (const std::string& path);

// The file name without its extension: cut before its last dot, unless the
// name has no dot or its only dot is its first character.
std::string sampleDisplayName (const std::string& path);
} // namespace ulka
