#pragma once

// Moving between the screen's pages and sub-pages: which sub-page is shown
// for the editor's page and sub-page numbers, what a page key's click does,
// and the screen's display mode for a sub-page kind.

#include "editor/panel/PageTable.h"

#include <vector>

namespace ulka
{
struct SubPageChoice
{
    int page = 0;
    int subPage = 0;
};

// The page clamped to the table and its sub-page clamped to its last one (the
// first when negative).
SubPageChoice clampedSubPage (const std::vector<panel::PageSpec>& pages, int page, int subPage);

// What a click on page key `clickedPage` does: on the current page with more
// than one sub-page it selects the next sub-page (wrapping to the first);
// otherwise it selects the page.
struct PageKeyAction
{
    bool selectsSubPage = false;
    int index = 0; // the sub-page or the page to select
};

PageKeyAction pageKeyAction (int currentPage, int currentSubPage, int clickedPage, int subPageCount);

// The screen's display mode for a sub-page kind: 1 for the envelopes, 2 for
// the sample source, 3 for the oscillator ranges and the zone map, else 0.
int screenDisplayModeFor (int kind);
} // namespace ulka
