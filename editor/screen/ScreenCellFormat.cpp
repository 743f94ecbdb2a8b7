/*
 * Makes screen cells and the texts in them; each cell passes its bar position through barFill, so
 * any bar ends up in 0..1.
 */
#include "editor/screen/ScreenCellFormat.h"

#include "editor/screen/FieldClamp.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace ulka
{
panel::ScreenCell fieldCell (const juce::String& caption, const juce::String& valueText, bool inactive,
                             double barPosition, bool hasBar)
{
    panel::ScreenCell cell;
    cell.caption = caption;
    cell.valueText = valueText;
    cell.inactive = inactive;
    cell.locked = false;
    cell.dimmed = false;
    cell.hasBar = hasBar;
    cell.barPosition = hasBar ? barFill (barPosition, 1.0) : 0.0f;
    return cell;
}

panel::ScreenCell blankCell (const juce::String& caption)
{
    return fieldCell (caption, {}, true);
}

float barFill (double value, double span)
{
    // A zero span gives 0; a NaN quotient falls to 0 in clampReal, +infinity to 1 and -infinity to
    // 0.
    const double fill = span != 0.0 ? value / span : 0.0;
    return static_cast<float> (clampReal (fill, 0.0, 1.0));
}

juce::String noteNameText (int64_t note)
{
    if (note < 0 || note > 127)
        return {};
    return juce::MidiMessage::getMidiNoteName (static_cast<int> (note), true, true, 3);
}

juce::String decimalText (double value, int decimals)
{
    // Non-finite values print as 0.
    if (!std::isfinite (value))
        value = 0.0;
    if (decimals > 0)
        return juce::String (value, decimals);
    // Whole values are clamped to ±9e18 before llround so the rounded value fits in 64 bits.
    constexpr double limit = 9.0e18;
    return juce::String (static_cast<juce::int64> (std::llround (clampReal (value, -limit, limit))));
}
} // namespace ulka
