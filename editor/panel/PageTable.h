#pragma once

// The fixed list of the screen's pages: six pages, each a list of sub-pages
// with a title, eight cells (caption and parameter index) and a kind that
// tells the editor how to treat the sub-page.

#include <vector>

namespace ulka::panel
{
struct CellSpec
{
    const char* caption; // static text; "" for an empty cell
    int parameterIndex;  // position in the parameter table, -1 for none
};

// Sub-page kinds.
enum SubPageKind
{
    kindPlain = 0,
    kindEnvelopes = 1,
    kindSampleWave = 2,
    kindOscillatorZones = 3,
    kindSequencerTrack = 4,
    kindZoneMap = 5,
    kindStep = 6
};

struct SubPageSpec
{
    const char* title;
    CellSpec cells[8]; // cell i at column i % 4, row i / 4
    int kind;
};

struct PageSpec
{
    const char* title;
    std::vector<SubPageSpec> subPages;
};

// The table, built on first use and shared by every editor window.
const std::vector<PageSpec>& pageTable();

// Fills the table; only pageTable() calls it.
std::vector<PageSpec> buildPageTable();
} // namespace ulka::panel
