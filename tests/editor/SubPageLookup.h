#pragma once

// The page table's sub-page with a title, for tests that work on one.

#include <stdexcept>
#include <string>

#include "editor/panel/PageTable.h"

namespace ulka::test
{
inline const ulka::panel::SubPageSpec& subPage (const char* title)
{
    for (const auto& page : ulka::panel::pageTable())
        for (const auto& sub : page.subPages)
            if (juce::String (sub.title) == title)
                return sub;
    throw std::runtime_error (std::string ("no sub-page ") + title);
}
} // namespace ulka::test
