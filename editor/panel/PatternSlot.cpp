/*
 * Names a slot as a bank letter plus a two-digit number: slot 17 is bank B, number 2, so "B02".
 */
#include "editor/panel/PatternSlot.h"

namespace ulka
{
juce::String formatPatternSlot (int slot)
{
    slot = juce::jlimit (0, 127, slot);
    const int number = slot % 16 + 1;
    return juce::String::charToString ((juce::juce_wchar) ('A' + slot / 16)) + (number < 10 ? "0" : "") +
           juce::String (number);
}
} // namespace ulka
