/*
 * Pure helpers that turn the editor's page numbers and key clicks into what the screen shows; each
 * takes plain numbers and returns a choice without touching the screen.
 */
#include "editor/screen/PageNavigation.h"

#include "editor/panel/Screen.h"

namespace ulka
{
SubPageChoice clampedSubPage (const std::vector<panel::PageSpec>& pages, int page, int subPage)
{
    if (pages.empty())
        return {};
    const int lastPage = static_cast<int> (pages.size()) - 1;
    SubPageChoice choice;
    choice.page = page < 0 ? 0 : (page > lastPage ? lastPage : page);
    const int lastSubPage = static_cast<int> (pages[(size_t)choice.page].subPages.size()) - 1;
    // A page with no sub-pages gives lastSubPage -1, so the sub-page falls back to 0.
    choice.subPage = subPage < 0 || lastSubPage < 0 ? 0 : (subPage > lastSubPage ? lastSubPage : subPage);
    return choice;
}

PageKeyAction pageKeyAction (int currentPage, int currentSubPage, int clickedPage, int subPageCount)
{
    if (clickedPage == currentPage && subPageCount > 1)
    {
        // The stored sub-page is reduced modulo the count first; with 3 sub-pages and current 4,
        // current is 1 and the click selects 2.
        const int current = currentSubPage < 0 ? 0 : currentSubPage % subPageCount;
        return {true, (current + 1) % subPageCount};
    }
    return {false, clickedPage};
}

int screenDisplayModeFor (int kind)
{
    switch (kind)
    {
    case panel::kindEnvelopes:
        return panel::Screen::envelopeMode;
    case panel::kindSampleWave:
        return panel::Screen::waveMode;
    case panel::kindOscillatorZones:
    case panel::kindZoneMap:
        return panel::Screen::mapMode;
    default:
        return panel::Screen::cellsMode;
    }
}
} // namespace ulka
