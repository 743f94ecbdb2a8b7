/*
 * Holds the editor's colours as static inline constants of one struct, plus a helper that gives a
 * colour a new alpha. Every entry except transparent has a full alpha byte, so a translucent tone
 * is made by passing a base colour through withAlphaByte.
 */
#pragma once

// The editor's named colours. Everything the editor draws takes its colours
// from here (ARGB values).

#include <juce_graphics/juce_graphics.h>

namespace ulka
{
struct Palette
{
    static inline const juce::Colour background{0xff111111};
    static inline const juce::Colour surface{0xff191b1d};
    static inline const juce::Colour knobFace{0xff0c0e0e};
    static inline const juce::Colour accent{0xff20ea73};
    static inline const juce::Colour transparent{0x00000000};
    static inline const juce::Colour ledRed{0xffe2402f};
    static inline const juce::Colour ledGreen{0xff8fcb8a};
    static inline const juce::Colour screenText{0xffeef2f5};
    static inline const juce::Colour screenDim{0xff7d8890};
    static inline const juce::Colour screenCell{0xff131417};
    static inline const juce::Colour textMuted{0xff8e8e8e};
    static inline const juce::Colour labelBright{0xffececed};
    static inline const juce::Colour label{0xff8d8d90};
    static inline const juce::Colour labelDim{0xff525254};
    static inline const juce::Colour white{0xffffffff};
    static inline const juce::Colour black{0xff000000};
    static inline const juce::Colour textWhite{0xfff2f2f3};
    static inline const juce::Colour outline{0xff2b2e30};
    static inline const juce::Colour focusBlue{0xff5aa0ff};
    static inline const juce::Colour lockPurple{0xffb98ce8};
    static inline const juce::Colour functionAmber{0xffd9a441};
    static inline const juce::Colour divider{0xff222224};
};

// The colour c with its alpha byte replaced by alpha (0..255).
inline juce::Colour withAlphaByte (juce::Colour c, int alpha)
{
    // The alpha is clamped before the cast, so 300 gives 255 and -5 gives 0 instead of wrapping
    // around; 140, for example, is about 55% opacity.
    return c.withAlpha ((juce::uint8)juce::jlimit (0, 255, alpha));
}
} // namespace ulka
