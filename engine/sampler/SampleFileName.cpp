/*
 * Splits sample paths into the bare file name and the display name without its extension.
 */
#include "engine/sampler/SampleFileName.h"

namespace ulka
{
std::string sampleFileName (const std::string& path)
{
    const auto slash = path.find_last_of ("/\\");
    return slash == std::string::npos ? path : path.substr (slash + 1);
}

std::string sampleDisplayName (const std::string& path)
{
    auto name = sampleFileName (path);
    const auto dot = name.find_last_of ('.');
    // The dot > 0 test keeps a name like ".wav" whole.
    if (dot != std::string::npos && dot > 0)
        name.resize (dot);
    return name;
}
} // namespace ulka
