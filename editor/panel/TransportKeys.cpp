/*
 * Maps a release position to one of three keys and paints them either as transport icons or, in
 * function mode, as labelled amber keys. The host owns playing, recording and functionMode, and
 * onKey receives only the key index.
 */
#include "editor/panel/TransportKeys.h"

#include "editor/look/Fonts.h"
#include "editor/look/Palette.h"

namespace ulka::panel
{
int TransportKeys::keyAt (int x)
{
    // A release left of the first key presses nothing (integer division would
    // truncate small negative positions to key 0).
    if (x < 0)
        return -1;
    // Each key owns its 30-pixel face plus the 6-pixel gap after it. For example, x = 80 gives key
    // 2, while x = 110 gives 3, which is out of range and returns -1.
    const int k = x / keyPitch;
    return k <= 2 ? k : -1;
}

void TransportKeys::mouseUp (const juce::MouseEvent& e)
{
    // The key is chosen from where the button is released, so pressing one key and releasing over
    // another triggers the second.
    const int k = keyAt (e.getPosition().x);
    if (k >= 0 && onKey)
        onKey (k);
}

void TransportKeys::paint (juce::Graphics& g)
{
    static const char* const functionLabels[3] = {"CLR", "PST", "CPY"};

    for (int k = 0; k < 3; ++k)
    {
        const float x = (float)(keyPitch * k);
        const juce::Rectangle<float> face (x, 0.0f, 30.0f, 26.0f);
        const juce::Rectangle<float> edge (x + 0.5f, 0.5f, 29.0f, 25.0f);

        // Function mode replaces the whole key with a text label and skips the lit state and the
        // icon.
        if (functionMode)
        {
            g.setColour (juce::Colour (0xff1a1310));
            g.fillRoundedRectangle (face, 5.0f);
            g.setColour (Palette::functionAmber);
            g.drawRoundedRectangle (edge, 5.0f, 1.2f);
            g.setFont (monoFont (8.0f, 0.06f));
            g.drawText (functionLabels[k], face, juce::Justification::centred, true);
            continue;
        }

        // Only play (key 0) and record (key 2) can light up; stop is always drawn unlit.
        const bool lit = (k == 0 && playing) || (k == 2 && recording);
        if (lit)
        {
            const auto colour = k == 2 ? Palette::ledRed : Palette::ledGreen;
            g.setColour (colour);
            g.fillRoundedRectangle (face, 5.0f);
        }
        else
        {
            g.setGradientFill (
                juce::ColourGradient (juce::Colour (0xff232325), x, 0.0f, juce::Colour (0xff151516), x, 26.0f, false));
            g.fillRoundedRectangle (face, 5.0f);
            g.setColour (juce::Colour (0xff2d2d2f));
        }
        g.drawRoundedRectangle (edge, 5.0f, 1.0f);

        // On a lit face the icon is drawn dark so it still shows against the LED colour.
        g.setColour (juce::Colour (lit ? 0xff062b06 : 0xff9a9a9c));
        // cx is the centre of the 30-pixel face, and each icon is drawn about 9 pixels across
        // around it.
        const float cx = x + 15.0f;
        if (k == 0)
        {
            juce::Path play;
            play.addTriangle (cx - 4.0f, 8.0f, cx - 4.0f, 18.0f, cx + 5.0f, 13.0f);
            g.fillPath (play);
        }
        else if (k == 1)
        {
            g.fillRect (cx - 4.5f, 8.5f, 9.0f, 9.0f);
        }
        else
        {
            g.fillEllipse (cx - 4.5f, 8.5f, 9.0f, 9.0f);
        }
    }
}
} // namespace ulka::panel
