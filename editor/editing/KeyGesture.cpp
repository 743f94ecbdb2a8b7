/*
 * Maps a gesture's vertical rise to a clamped note or velocity, writes that value into a step and
 * words it for the status line.
 */
#include "editor/editing/KeyGesture.h"

#include "editor/screen/ScreenCellFormat.h"

namespace ulka
{
int keyGestureValue (int kind, int startNote, int startVelocity, int rise, bool shift) noexcept
{
    if (kind == KeyGestureKind::note)
        return juce::jlimit (0, 127, startNote + (rise / 7) * (shift ? 12 : 1));
    return juce::jlimit (1, 127, startVelocity + rise / 2);
}

void applyKeyGestureValue (Step& step, int kind, int value) noexcept
{
    if (kind == KeyGestureKind::note)
        step.notes[0] = static_cast<std::int8_t> (juce::jlimit (0, 127, value));
    else if (kind == KeyGestureKind::velocity)
        step.velocity = static_cast<std::uint8_t> (juce::jlimit (1, 127, value));
}

juce::String keyGestureStatusText (int kind, int value, int step)
{
    const juce::String where = " on step " + juce::String (step + 1);
    if (kind == KeyGestureKind::note)
        return "note " + noteNameText (value) + where;
    return "velocity " + juce::String (value) + where;
}
} // namespace ulka
