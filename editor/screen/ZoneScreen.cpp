/*
 * Builds the eight screen cells of the sampler's source page and its two zone map pages from the
 * zone list, the selected zone and the slice settings. sourcePageCells and zoneMapPageCells each
 * clamp the selection first (through sourcePageZone or zoneMapPageZone), look the zone up with
 * zoneAt, and then fill the cells with text. On the map pages each cell also gets a 0..1 bar
 * position. When there is no zone, each field shows "--" with fieldCell's third argument set.
 * Floats read from zones pass through finiteOr, so a value that is not a number shows as 0.
 * screenSampleRate is the single rule for converting frames to milliseconds, shared by
 * crossfadeText and the crossfade adjuster.
 */
#include "editor/screen/ZoneScreen.h"

#include "editor/screen/FieldClamp.h"
#include "editor/sampler/ZoneEdits.h"
#include "editor/sampler/ZoneLookup.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ulka
{
namespace
{
// Gives a 1-based position over the count, so selection 2 of 5 zones reads "3/5". The selection is
// widened to 64 bits so that adding 1 cannot overflow at the int maximum.
juce::String zoneCountText (int selectedZone, std::size_t zoneCount)
{
    if (zoneCount == 0)
        return "none";
    return juce::String (static_cast<juce::int64> (selectedZone) + 1) + "/" +
           juce::String (static_cast<juce::uint64> (zoneCount));
}

// Any value other than loopOff and loopForward shows as "ping", including out-of-range values from
// unchecked zones.
juce::String loopText (int32_t loop)
{
    return loop == SampleZone::loopOff ? "off" : (loop == SampleZone::loopForward ? "fwd" : "ping");
}

// Fills cells 1..7 of the key map page; the caller sets cell 0. Bar positions map each range onto
// 0..1: notes are divided by 127, gain in -48..12 dB becomes (gain+48)/60 (so -18 dB gives 0.5),
// and pan in -1..1 becomes (pan+1)/2. ADD always offers a press. REMOVE offers one only when the
// list has zones.
void fillKeyMapCells (ScreenCells& cells, const SampleZone* zone, bool listEmpty)
{
    if (zone != nullptr)
    {
        const float gain = finiteOr (zone->gain, 0.0f);
        const float pan = finiteOr (zone->pan, 0.0f);
        cells[1] = fieldCell ("LO", noteNameText (zone->loNote), false, zone->loNote / 127.0, true);
        cells[2] = fieldCell ("HI", noteNameText (zone->hiNote), false, zone->hiNote / 127.0, true);
        cells[3] = fieldCell ("ROOT", noteNameText (zone->root), false, zone->root / 127.0, true);
        cells[4] = fieldCell ("GAIN", decimalText (gain, 1) + " dB", false, (gain + 48.0) / 60.0, true);
        cells[5] = fieldCell ("PAN", panText (pan), false, (pan + 1.0) / 2.0, true);
    }
    else
    {
        cells[1] = fieldCell ("LO", "--", true);
        cells[2] = fieldCell ("HI", "--", true);
        cells[3] = fieldCell ("ROOT", "--", true);
        cells[4] = fieldCell ("GAIN", "--", true);
        cells[5] = fieldCell ("PAN", "--", true);
    }
    cells[6] = fieldCell ("ADD", "press", false);
    cells[7] = fieldCell ("REMOVE", listEmpty ? "--" : "press", listEmpty);
}

// Tune in -1200..1200 cents maps to (tune+1200)/2400, so 600 ct gives 0.75. Cells 4, 5 and 7 stay
// blank. REPLACE offers a press only when the list has zones.
void fillVelocityCells (ScreenCells& cells, const SampleZone* zone, bool listEmpty)
{
    if (zone != nullptr)
    {
        const float tune = finiteOr (zone->tune, 0.0f);
        cells[1] = fieldCell ("VEL LO", juce::String (zone->loVel), false, zone->loVel / 127.0, true);
        cells[2] = fieldCell ("VEL HI", juce::String (zone->hiVel), false, zone->hiVel / 127.0, true);
        cells[3] = fieldCell ("TUNE", decimalText (tune, 0) + " ct", false, (tune + 1200.0) / 2400.0, true);
    }
    else
    {
        cells[1] = fieldCell ("VEL LO", "--", true);
        cells[2] = fieldCell ("VEL HI", "--", true);
        cells[3] = fieldCell ("TUNE", "--", true);
    }
    cells[4] = blankCell();
    cells[5] = blankCell();
    cells[6] = fieldCell ("REPLACE", listEmpty ? "--" : "press", listEmpty);
    cells[7] = blankCell();
}
} // namespace

int sourcePageZone (int selectedZone, std::size_t zoneCount)
{
    // The count is capped at the int maximum before the cast, so a very large size_t cannot wrap
    // to a negative count.
    return clampZoneIndex (selectedZone,
                           static_cast<int> (std::min<std::size_t> (zoneCount, std::numeric_limits<int>::max())));
}

int zoneMapPageZone (int selectedZone, std::size_t zoneCount)
{
    // With an empty list the selection comes back unchanged, so zoneAt finds no zone and the cells
    // fall back to "--".
    return zoneCount == 0 ? selectedZone : sourcePageZone (selectedZone, zoneCount);
}

double screenSampleRate (double shownSampleRate)
{
    return std::isfinite (shownSampleRate) && shownSampleRate > 0.0 ? shownSampleRate : 44100.0;
}

juce::String crossfadeText (int64_t frames, double shownSampleRate)
{
    // Milliseconds are frames*1000/rate, truncated toward zero. For example, 22050 frames at 44100
    // Hz gives 500 ms, and 100 frames gives about 2.27, which shows as 2 ms. The clamp keeps the
    // double inside int64 range before the cast.
    const double ms = std::trunc (static_cast<double> (frames) * 1000.0 / screenSampleRate (shownSampleRate));
    return juce::String (static_cast<juce::int64> (clampReal (ms, -9.0e18, 9.0e18))) + " ms";
}

juce::String panText (float pan)
{
    pan = finiteOr (pan, 0.0f);
    // Anything within ±0.02 of 0 shows as centre; 0.02 is one pan adjuster step.
    if (pan >= -0.02f && pan <= 0.02f)
        return "C";
    // Percent is the distance to the side, so -0.5 reads "L 50". The clamp bounds an unchecked pan
    // so that roundToInt stays inside int.
    const double percent = clampReal (static_cast<double> (pan > 0.0f ? pan * 100.0f : -pan * 100.0f), 0.0, 2.0e9);
    return (pan > 0.0f ? "R " : "L ") + juce::String (juce::roundToInt (percent));
}

bool isVelocityZonePage (const juce::String& title)
{
    // Any title that contains "VEL" counts as the velocity page.
    return title.contains ("VEL");
}

ScreenCells sourcePageCells (const std::vector<SampleZone>& zones, int selectedZone, const SliceSettings& slicing,
                             double shownSampleRate)
{
    // none is true whenever zoneAt finds no zone for the clamped selection. The slicing cells and
    // both press cells are filled whether or not there are zones.
    selectedZone = sourcePageZone (selectedZone, zones.size());
    const SampleZone* zone = zoneAt (zones, selectedZone);
    const bool none = zone == nullptr;
    ScreenCells cells;
    cells[0] = fieldCell ("ROOT", none ? "--" : noteNameText (zone->root), none);
    cells[1] = fieldCell ("LOOP", none ? "--" : loopText (zone->loop), none);
    cells[2] = fieldCell ("XFADE", none ? "--" : crossfadeText (zone->crossfade, shownSampleRate), none);
    cells[3] = fieldCell ("ZONE", zoneCountText (selectedZone, zones.size()), zones.empty());
    cells[4] = fieldCell ("SLICES", juce::String (slicing.sliceCount), false);
    cells[5] = fieldCell ("BASE", noteNameText (slicing.sliceBaseNote), false);
    cells[6] = fieldCell ("REPL ALL", "press", false);
    cells[7] = fieldCell ("SLICE", "press", false);
    return cells;
}

ScreenCells zoneMapPageCells (bool velocityPage, const std::vector<SampleZone>& zones, int selectedZone)
{
    selectedZone = zoneMapPageZone (selectedZone, zones.size());
    const SampleZone* zone = zoneAt (zones, selectedZone);
    const bool listEmpty = zones.empty();
    // This is the divisor for the ZONE bar. With 5 zones, selection 2 gives 0.5. With one zone
    // last is 0, and the guard divides by 1, giving position 0.
    const double last = listEmpty ? 1.0 : static_cast<double> (zones.size() - 1);
    ScreenCells cells;
    cells[0] = fieldCell ("ZONE", zoneCountText (selectedZone, zones.size()), listEmpty,
                          selectedZone / (last < 1.0 ? 1.0 : last), !listEmpty);
    if (velocityPage)
        fillVelocityCells (cells, zone, listEmpty);
    else
        fillKeyMapCells (cells, zone, listEmpty);
    return cells;
}
} // namespace ulka
