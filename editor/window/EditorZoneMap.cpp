// The zone map: zones on a key strip, dragged and auditioned.

#include "editor/window/UlkaEditor.h"

#include "instrument/UlkaProcessor.h"
#include "editor/sampler/KeyStrip.h"
#include "editor/sampler/ZoneEdits.h"
#include "editor/sampler/ZoneMapLayout.h"
#include "editor/sampler/ZoneMapPainter.h"

namespace
{
// The velocity used for every auditioned key on the zone map.
constexpr float kAuditionVelocity = 0.85f;
}

void UlkaEditor::paintZoneMap (juce::Graphics& g, juce::Rectangle<int> area)
{
    // The mouse handlers use the geometry of the last paint.
    zoneMapArea = area;
    ulka::drawZoneMap (g, area, processor.sampleMap.zones, selectedZone, auditionedKey);
}

bool UlkaEditor::pressZoneMap (juce::Point<int> p, const juce::MouseEvent&)
{
    if (currentSubPageSpec().kind != ulka::panel::kindZoneMap)
        return false;

    const auto& zones = processor.sampleMap.zones;
    // The hit test uses the area stored by the last paint, so it matches what is on screen.
    const auto hit = ulka::hitZoneMap (zoneMapArea, zones, selectedZone, p);
    if (hit.kind == ulka::ZoneMapHit::key)
    {
        auditionKey (hit.keyNumber, true);
        return true;
    }
    if (hit.kind != ulka::ZoneMapHit::zone)
        return false;

    // The zone's notes and the key under the press are saved here. Each drag step then computes
    // from these starting values instead of adding to its own earlier results.
    selectedZone = hit.zoneIndex;
    const auto& zone = zones[(size_t)hit.zoneIndex];
    zoneDragStartLow = zone.loNote;
    zoneDragStartHigh = zone.hiNote;
    zoneDragStartRoot = zone.root;
    zoneDragStartKey = hit.keyNumber;
    zoneDragMode = hit.mode;
    refreshScreen();
    return true;
}

void UlkaEditor::dragZoneMap (juce::Point<int> p)
{
    const auto strip = ulka::KeyStrip::forZoneMap (zoneMapArea);
    // While a key is auditioned the drag only moves the audition, and only inside the key strip.
    // It never edits a zone.
    if (auditionedKey >= 0)
    {
        // The audition follows the pointer from key to key.
        if (strip.contains (p))
            auditionKey (strip.keyAt ((float)p.x), true);
        return;
    }
    if (zoneDragMode == ulka::zoneDragNone)
        return;

    ulka::ZoneDragEdit edit;
    edit.mode = zoneDragMode;
    edit.key = strip.keyAt ((float)p.x);
    // The distance is in keys from the pressed key: pressing at 60 and dragging to 64 gives 4.
    edit.distance = edit.key - zoneDragStartKey;
    edit.startLo = zoneDragStartLow;
    edit.startHi = zoneDragStartHigh;
    edit.startRoot = zoneDragStartRoot;
    editSelectedZone (edit);
}

void UlkaEditor::releaseZoneMap()
{
    // Releasing ends any audition (this does nothing when none sounds) and ends the zone drag, so
    // the next drag needs a new press.
    auditionKey (auditionedKey, false);
    zoneDragMode = ulka::zoneDragNone;
}

void UlkaEditor::auditionKey (int key, bool on)
{
    if (on)
    {
        // Keys are clamped to 0..127. A key that already sounds is not struck again and returns
        // before the repaint.
        const int k = juce::jlimit (0, 127, key);
        if (k == auditionedKey)
            return;
        // One key sounds at a time: the previous one is released first.
        if (auditionedKey >= 0)
            processor.queueNoteOff (auditionedKey);
        auditionedKey = k;
        processor.queueNoteOn (k, kAuditionVelocity);
    }
    else if (auditionedKey >= 0)
    {
        processor.queueNoteOff (auditionedKey);
        // -1 marks that no key sounds, which the paint and the drag both test.
        auditionedKey = -1;
    }
    screen.repaint();
}
