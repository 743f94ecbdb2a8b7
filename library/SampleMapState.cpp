/*
 * Stores a sample map in a ValueTree and reads it back. writeSampleMap replaces every child of the
 * sample tree with one "zone" child per zone and keeps the slicing settings as properties, the
 * markers as comma-separated text. readSampleMap reads the same names and takes every child as a
 * zone. A missing property falls back to a default SampleZone's value, integers saturate, and
 * floats that are not finite are rejected.
 */
#include "library/SampleMapState.h"

#include <cmath>
#include <limits>

#include "library/SafeXml.h"

namespace ulka
{
namespace
{
// More slice markers than any slicing makes; the rest of a damaged list is ignored.
constexpr int kMaxSliceMarkers = 4096;

std::string toUtf8 (const juce::var& value)
{
    return value.toString().toStdString();
}

// Integers are read from the property's text, saturating rather than overflowing.
std::int64_t readInt64 (const juce::ValueTree& tree, const juce::Identifier& name, std::int64_t fallback)
{
    // getPropertyPointer tells a missing property, which yields the fallback, from one that is
    // present.
    const auto* value = tree.getPropertyPointer (name);
    if (value == nullptr)
        return fallback;
    // Numeric and bool vars convert directly; any other value, such as text from XML, is parsed as
    // text.
    if (value->isInt() || value->isInt64() || value->isBool())
        return (std::int64_t) (juce::int64)*value;
    std::int64_t result = 0;
    // Text that is present but has no leading digit reads as 0.
    return parseLeadingInteger (value->toString(), result) ? result : 0;
}

std::int32_t readInt32 (const juce::ValueTree& tree, const juce::Identifier& name, std::int32_t fallback)
{
    // Clamps to the int32 range, so "3000000000" becomes 2147483647.
    return (std::int32_t)juce::jlimit<std::int64_t> (std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max(),
                                                     readInt64 (tree, name, fallback));
}

// A value that is not a finite number is read as the default.
float readFloat (const juce::ValueTree& tree, const juce::Identifier& name, float fallback)
{
    const auto* value = tree.getPropertyPointer (name);
    if (value == nullptr)
        return fallback;
    const auto result = (double)*value;
    // Values outside float range are refused too, so 1e300 reads as the fallback instead of
    // becoming infinity.
    if (!std::isfinite (result) || std::abs (result) > (double)std::numeric_limits<float>::max())
        return fallback;
    return (float)result;
}

juce::String markersText (const std::vector<std::int64_t>& markers)
{
    juce::String text;
    // A comma follows every marker, the last included, so markers 10 and 20 give "10,20,".
    for (const auto marker : markers)
        text << juce::String ((juce::int64)marker) << ",";
    return text;
}
} // namespace

void writeSampleMap (const SampleMap& map, juce::ValueTree& sample)
{
    // Children from an earlier write are removed first, so zones that are gone do not stay in the
    // tree.
    sample.removeAllChildren (nullptr);
    sample.setProperty ("sliceSourcePath", juce::String::fromUTF8 (map.sliceSourcePath.c_str()), nullptr);
    sample.setProperty ("sliceBaseNote", (int)map.sliceBaseNote, nullptr);
    sample.setProperty ("sliceMarkers", markersText (map.sliceMarkers), nullptr);

    for (const auto& zone : map.zones)
    {
        juce::ValueTree z ("zone");
        z.setProperty ("file", juce::String::fromUTF8 (zone.file.c_str()), nullptr);
        z.setProperty ("name", juce::String::fromUTF8 (zone.name.c_str()), nullptr);
        z.setProperty ("loNote", (int)zone.loNote, nullptr);
        z.setProperty ("hiNote", (int)zone.hiNote, nullptr);
        z.setProperty ("loVel", (int)zone.loVel, nullptr);
        z.setProperty ("hiVel", (int)zone.hiVel, nullptr);
        z.setProperty ("root", (int)zone.root, nullptr);
        z.setProperty ("tune", (double)zone.tune, nullptr);
        z.setProperty ("gain", (double)zone.gain, nullptr);
        z.setProperty ("pan", (double)zone.pan, nullptr);
        z.setProperty ("loop", (int)zone.loop, nullptr);
        z.setProperty ("loopStart", (juce::int64)zone.loopStart, nullptr);
        z.setProperty ("loopEnd", (juce::int64)zone.loopEnd, nullptr);
        z.setProperty ("crossfade", (int)zone.crossfade, nullptr);
        z.setProperty ("start", (juce::int64)zone.start, nullptr);
        z.setProperty ("end", (juce::int64)zone.end, nullptr);
        sample.appendChild (z, nullptr);
    }
}

SampleMap readSampleMap (const juce::ValueTree& sample)
{
    SampleMap map;
    map.sliceSourcePath = toUtf8 (sample.getProperty ("sliceSourcePath", ""));
    map.sliceBaseNote = readInt32 (sample, "sliceBaseNote", SampleMap::kDefaultSliceBaseNote);

    juce::StringArray pieces;
    pieces.addTokens (sample.getProperty ("sliceMarkers", "").toString(), ",", "");
    for (const auto& piece : pieces)
    {
        // Empty pieces, such as the one after the final comma, are skipped.
        if (piece.isEmpty())
            continue;
        // Reading stops at 4096 markers, and the rest of the list is ignored.
        if ((int)map.sliceMarkers.size() >= kMaxSliceMarkers)
            break;
        std::int64_t marker = 0;
        // A piece without digits is still kept, as marker 0; "5x" is read as 5.
        parseLeadingInteger (piece, marker);
        map.sliceMarkers.push_back (marker);
    }

    // A default-constructed zone supplies the fallback for each property that a stored zone lacks.
    const SampleZone fresh;
    // Iterating the tree visits its children, so every child is read as a zone whatever its type
    // name.
    for (const auto& z : sample)
    {
        SampleZone zone;
        zone.file = toUtf8 (z.getProperty ("file", ""));
        zone.name = toUtf8 (z.getProperty ("name", ""));
        zone.loNote = readInt32 (z, "loNote", fresh.loNote);
        zone.hiNote = readInt32 (z, "hiNote", fresh.hiNote);
        zone.loVel = readInt32 (z, "loVel", fresh.loVel);
        zone.hiVel = readInt32 (z, "hiVel", fresh.hiVel);
        zone.root = readInt32 (z, "root", fresh.root);
        zone.tune = readFloat (z, "tune", fresh.tune);
        zone.gain = readFloat (z, "gain", fresh.gain);
        zone.pan = readFloat (z, "pan", fresh.pan);
        zone.loop = readInt32 (z, "loop", fresh.loop);
        zone.loopStart = readInt64 (z, "loopStart", fresh.loopStart);
        zone.loopEnd = readInt64 (z, "loopEnd", fresh.loopEnd);
        zone.crossfade = readInt32 (z, "crossfade", fresh.crossfade);
        zone.start = readInt64 (z, "start", fresh.start);
        zone.end = readInt64 (z, "end", fresh.end);
        map.zones.push_back (std::move (zone));
    }
    return map;
}
} // namespace ulka
