/*
 * Fills the editor's single undo record from the processor and writes it back. Each save call
 * copies one kind of state into its own field of the record and sets kind and description, leaving
 * the other fields as they were. undo switches on kind, restores that field, then resets kind to
 * nothing, so a second undo in a row does nothing. Track and pattern copies are taken and restored
 * under tracksLock; zones and sounds go through sampleMap and the processor's sound calls without
 * it.
 */
#include "editor/editing/UndoOperations.h"

#include "editor/editing/TrackAccess.h"

namespace ulka
{
namespace
{
bool isTrack (int track) noexcept
{
    return track >= 0 && track < kNumTracks;
}
} // namespace

void saveUndoTrack (UlkaProcessor& processor, UndoRecord& undo, int track, const juce::String& description)
{
    // Out-of-range tracks are clamped, not rejected: 9 becomes 7 and -1 becomes 0, so the record
    // always names a real track.
    undo.track = juce::jlimit (0, kNumTracks - 1, track);
    {
        const juce::SpinLock::ScopedLockType lock (processor.tracksLock);
        undo.trackCopy = processor.workingPattern.tracks[undo.track];
    }
    undo.kind = UndoRecord::oneTrack;
    undo.description = description;
}

void saveUndoZones (UlkaProcessor& processor, UndoRecord& undo, const juce::String& description)
{
    undo.zones = processor.sampleMap.zones;
    undo.kind = UndoRecord::zoneList;
    undo.description = description;
}

void saveUndoSound (UlkaProcessor& processor, UndoRecord& undo, int track)
{
    undo.soundTrack = juce::jlimit (0, kNumTracks - 1, track);
    undo.sound = processor.readTrackSound (undo.soundTrack);
    undo.kind = UndoRecord::oneSound;
    undo.description = "PASTE SOUND";
}

void saveUndoPattern (UlkaProcessor& processor, UndoRecord& undo)
{
    // The Pattern is allocated on the first pattern save only; later saves copy into the same
    // object.
    if (undo.pattern == nullptr)
        undo.pattern = std::make_unique<Pattern>();
    {
        const juce::SpinLock::ScopedLockType lock (processor.tracksLock);
        *undo.pattern = processor.workingPattern;
    }
    undo.kind = UndoRecord::allTracks;
    undo.description = "RANDOM";
}

UndoResult undo (UlkaProcessor& processor, UndoRecord& undo)
{
    switch (undo.kind)
    {
    case UndoRecord::oneTrack:
        // A bad track returns an empty result (restored stays nothing) and leaves kind set, so the
        // record is not emptied.
        if (!isTrack (undo.track))
            return {};
        writeTrackOf (processor, undo.track, undo.trackCopy);
        processor.endStepLockEdit();
        break;

    case UndoRecord::zoneList:
        processor.sampleMap.zones = undo.zones;
        // Replacing the vector alone does not reach the sample engine; syncSampleEngine hands it
        // the restored list.
        processor.syncSampleEngine();
        break;

    case UndoRecord::oneSound:
        if (!isTrack (undo.soundTrack))
            return {};
        processor.writeTrackSound (undo.soundTrack, undo.sound);
        break;

    case UndoRecord::allTracks:
        if (undo.pattern == nullptr)
            return {};
        {
            const juce::SpinLock::ScopedLockType lock (processor.tracksLock);
            processor.workingPattern = *undo.pattern;
        }
        processor.endStepLockEdit();
        break;

    default:
        return {};
    }

    UndoResult result;
    result.restored = undo.kind;
    // For example, the description "PASTE TRACK" gives "undone: paste track".
    result.statusText = "undone: " + undo.description.toLowerCase();
    // Only kind is cleared; the saved copies stay in the record until the next save overwrites
    // them.
    undo.kind = UndoRecord::nothing;
    return result;
}
} // namespace ulka
