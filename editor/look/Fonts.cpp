/*
 * Makes the editor's fonts from typefaces embedded in the program's binary data. A singleton keeps
 * one slot per face, creates each typeface from its embedded TTF the first time it is asked for,
 * and holds it until JUCE's shutdown deletes the singleton. sansFont and monoFont pick a face and
 * go through makeFont, which wraps the shared typeface in a Font and sets its height.
 */
#include "editor/look/Fonts.h"

#include "UlkaBinaryData.h"

#include <array>

namespace ulka
{
namespace
{
enum class Face
{
    sansLight,
    sansRegular,
    sansSemiBold,
    mono,
    count
};

// The embedded faces, made once on first use and released when JUCE shuts down.
class EmbeddedFaces : private juce::DeletedAtShutdown
{
public:
    // Clearing the instance pointer means a later getInstance makes a fresh object instead of
    // returning the deleted one.
    ~EmbeddedFaces() override { clearSingletonInstance(); }

    juce::Typeface::Ptr get (Face face)
    {
        // The slot is filled once, so repeated calls share one typeface object.
        auto& slot = faces[(size_t)face];
        if (slot == nullptr)
            slot = create (face);
        return slot;
    }

    // The false argument lets the singleton be created again after it has been deleted.
    JUCE_DECLARE_SINGLETON (EmbeddedFaces, false)

private:
    static juce::Typeface::Ptr create (Face face)
    {
        switch (face)
        {
        case Face::sansLight:
            return juce::Typeface::createSystemTypefaceFor (UlkaBinaryData::IBMPlexSans_300Light_ttf,
                                                            (size_t)UlkaBinaryData::IBMPlexSans_300Light_ttfSize);
        case Face::sansSemiBold:
            return juce::Typeface::createSystemTypefaceFor (UlkaBinaryData::IBMPlexSans_600SemiBold_ttf,
                                                            (size_t)UlkaBinaryData::IBMPlexSans_600SemiBold_ttfSize);
        case Face::mono:
            return juce::Typeface::createSystemTypefaceFor (UlkaBinaryData::IBMPlexMono_400Regular_ttf,
                                                            (size_t)UlkaBinaryData::IBMPlexMono_400Regular_ttfSize);
        case Face::sansRegular:
        // Regular and the count marker both fall through to the Regular face, so any face not
        // matched above gets Regular.
        case Face::count:
            break;
        }
        return juce::Typeface::createSystemTypefaceFor (UlkaBinaryData::IBMPlexSans_400Regular_ttf,
                                                        (size_t)UlkaBinaryData::IBMPlexSans_400Regular_ttfSize);
    }

    std::array<juce::Typeface::Ptr, (size_t)Face::count> faces;
};

JUCE_IMPLEMENT_SINGLETON (EmbeddedFaces)

juce::Font makeFont (Face face, float height)
{
    juce::Font font (EmbeddedFaces::getInstance()->get (face));
    // The height is kept within 0.1..10000, so a zero or negative height becomes 0.1.
    font.setHeight (juce::jlimit (0.1f, 10000.0f, height));
    return font;
}
} // namespace

juce::Font sansFont (float height, int weight)
{
    // For example, 700 and 600 give SemiBold, 300 and 100 give Light, and 400 or 500 give Regular.
    const auto face = weight >= 600 ? Face::sansSemiBold : (weight <= 300 ? Face::sansLight : Face::sansRegular);
    return makeFont (face, height);
}

juce::Font monoFont (float height, float tracking)
{
    auto font = makeFont (Face::mono, height);
    font.setExtraKerningFactor (tracking);
    return font;
}
} // namespace ulka
