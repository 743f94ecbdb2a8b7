/*
 * Builds the popup menu for a track, with a mute item and then sections for its steps and its
 * sound.
 */
#include "editor/editing/TrackMenu.h"

namespace ulka
{
juce::PopupMenu buildTrackMenu (int track, bool active, const EditClipboard& clipboard, const UndoRecord& undo)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Track " + juce::String (track + 1));
    menu.addItem (TrackMenuItem::toggleMute, active ? "Mute this track" : "Unmute this track");
    menu.addSeparator();
    menu.addSectionHeader ("Its steps");
    menu.addItem (TrackMenuItem::copyTrack, "Copy the track");
    menu.addItem (TrackMenuItem::pasteTrack, "Paste onto this track", clipboard.hasTrack);
    menu.addItem (TrackMenuItem::clearTrack, "Clear the track");
    menu.addSeparator();
    menu.addSectionHeader ("Its sound");
    menu.addItem (TrackMenuItem::copySound, "Copy the sound");
    menu.addItem (TrackMenuItem::pasteSound, "Paste the sound onto this track",
                  clipboard.soundTrack >= 0 && clipboard.soundTrack != track);
    // Undo appears only when there is something to undo, behind its own separator.
    if (undo.canUndo())
    {
        menu.addSeparator();
        menu.addItem (TrackMenuItem::undo, undo.menuText());
    }
    return menu;
}
} // namespace ulka
