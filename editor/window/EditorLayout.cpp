// The window's fixed pixel layout, its own painting and the logo clicks.

#include "editor/window/UlkaEditor.h"

#include "editor/look/Fonts.h"
#include "editor/look/Palette.h"

#include <cmath>

// All positions are fixed pixels. Only the meter, volume value, help key, gesture legend, page
// dots and overlays depend on the window size.
void UlkaEditor::resized()
{
    const int width = getWidth();
    const int height = getHeight();

    int x = 152;
    for (auto& key : pageKeys)
    {
        const int w = key->getPreferredWidth();
        key->setBounds (x, 18, w, 30);
        x += w + 6;
    }
    // afterPageKeys is the x just past the last page key, including its 6 px gap. The preset bar
    // starts from it.
    const int afterPageKeys = x;

    meter.setBounds (width - 140, 18, 118, 30);

    const int volumeWidth = volumeValue.getPreferredWidth ("-60.0 dB");
    volumeValue.setBounds (width - volumeWidth - 150, 21, volumeWidth, 24);
    // The preset bar takes the space between the page keys and the volume value.
    layoutPresetBar (afterPageKeys, volumeWidth);

    x = 22;
    for (auto& key : subPageKeys)
    {
        const int w = key->getPreferredWidth();
        key->setBounds (x, 60, w, 24);
        x += w + 5;
    }

    const int helpWidth = helpKey.getPreferredWidth();
    helpKey.setBounds (width - helpWidth - 22, 60, helpWidth, 24);
    gestureLegend.setBounds (width - helpWidth - 552, 60, 520, 24);

    screen.setBounds (22, 94, 1396, 180);
    // The cells sit 4 to a row, each 342 px wide: row one at y 284 and row two at y 372. Cell 5
    // therefore lands at x 342, y 372, with its knob 36 px in and its key 155 px in.
    for (int i = 0; i < 8; ++i)
    {
        const int cellX = 342 * (i % 4);
        const int cellY = i < 4 ? 284 : 372;
        if (cellKnobs[i] != nullptr)
            cellKnobs[i]->setBounds (cellX + 36, cellY, 342, 84);
        if (cellKeys[i] != nullptr)
            cellKeys[i]->setBounds (cellX + 155, cellY + 18, 104, 28);
    }

    seqKey.setBounds (36, 480, 58, 26);
    functionKey.setBounds (100, 480, 62, 26);
    lockKey.setBounds (166, 480, 62, 26);
    muteKey.setBounds (232, 480, 62, 26);
    patternKey.setBounds (298, 480, 62, 26);
    randomKey.setBounds (364, 480, 78, 26);
    transportKeys.setBounds (454, 480, 110, 26);

    x = 650;
    // Each inline field is sized by the widest text it shows, then placed left to right from x 650
    // with 4 px gaps.
    const std::pair<ulka::panel::InlineValue*, const char*> fields[] = {
        {&lengthValue, "128"}, {&scaleValue, "1/16"}, {&swingValue, "100 %"}, {&gateValue, "100 %"}, {&bankValue, "A"}};
    for (const auto& [field, sample] : fields)
    {
        const int w = field->getPreferredWidth (sample);
        field->setBounds (x, 480, w, 26);
        x += w + 4;
    }

    const int dotsWidth = ulka::panel::PageDots::widthFor (pageDots.pageCount);
    pageDots.setBounds (width - dotsWidth - 36, 480, dotsWidth, 26);

    trackPads.setBounds (36, 514, 1368, 162);
    trigRow.setBounds (36, 690, 1368, 93);

    // The preset browser and the manual are centred on the window.
    presetBrowser.setBounds ((width - 1000) / 2, (height - 560) / 2, 1000, 560);
    manualView.setBounds ((width - 1000) / 2, (height - 600) / 2, 1000, 600);
}

void UlkaEditor::layoutPresetBar (int afterPageKeys, int volumeWidth)
{
    const int a = afterPageKeys;
    // c is the width of the preset name button, never below 180. For example, a 1440 px window
    // with volumeWidth 60 and a = 500 gives 1440-60-500-238 = 642.
    const int c = juce::jmax (getWidth() - volumeWidth - a - 238, 180);
    previousPresetButton.setBounds (a + 14, 20, 26, 26);
    presetButton.setBounds (a + 44, 20, c, 26);
    // a+c+48 puts the next button 4 px after the name button, which ends at a+44+c.
    nextPresetButton.setBounds (a + c + 48, 20, 26, 26);
    savePresetButton.setBounds (a + c - 18, 23, 56, 20);
}

//==============================================================================
void UlkaEditor::paint (juce::Graphics& g)
{
    const int width = getWidth();
    const int height = getHeight();

    // The background is a vertical dark gradient, flattened to one colour between 8% and 92% of
    // the height.
    juce::ColourGradient background (juce::Colour (0xff1e1e1e), 0.0f, 0.0f, juce::Colour (0xff0a0a0a), 0.0f,
                                     (float)height, false);
    background.addColour (0.08, juce::Colour (0xff141414));
    background.addColour (0.92, juce::Colour (0xff141414));
    g.setGradientFill (background);
    g.fillAll();

    if (overlayVisible && overlayImage.isValid())
    {
        // The overlay is drawn at 16% opacity. Opacity is then reset so that later text draws at
        // full strength.
        g.setOpacity (0.16f);
        g.drawImage (overlayImage, getLocalBounds().toFloat(),
                     juce::RectanglePlacement::centred | juce::RectanglePlacement::fillDestination);
        g.setOpacity (1.0f);
    }

    g.setFont (ulka::sansFont (15.0f, 700));
    g.setColour (ulka::Palette::labelBright);
    g.drawText ("qel", juce::Rectangle<int> (22, 18, 34, 30), juce::Justification::centredLeft, false);
    g.setColour (ulka::Palette::ledRed);
    g.drawText ("ORVEL", juce::Rectangle<int> (56, 18, 76, 30), juce::Justification::centredLeft, false);

    g.setColour (juce::Colour (0xff0a0a0a));
    // The lower panel runs from y 468 to 22 px above the bottom. The outline's height is held at 0
    // or more for short windows.
    g.fillRoundedRectangle (juce::Rectangle<float> (22.0f, 468.0f, 1396.0f, (float)(height - 490)), 8.0f);
    g.setColour (ulka::Palette::divider);
    g.drawRoundedRectangle (juce::Rectangle<float> (22.5f, 468.5f, 1395.0f, (float)juce::jmax (height - 491, 0)), 8.0f,
                            1.0f);

    const auto trackFont = ulka::monoFont (10.5f, 0.06f);
    g.setFont (trackFont);
    // The label is as wide as "TRACK" plus 6 px, capped at 70. The track number takes the rest of
    // the 70 px.
    const int labelWidth = juce::jmin ((int)std::ceil (trackFont.getStringWidthFloat ("TRACK")) + 6, 70);
    g.setColour (ulka::Palette::label);
    g.drawText ("TRACK", juce::Rectangle<int> (572, 480, labelWidth, 26), juce::Justification::centredLeft, false);
    g.setColour (ulka::Palette::screenText);
    // Tracks are shown 1-based.
    g.drawText (juce::String (getCurrentTrack() + 1), juce::Rectangle<int> (572 + labelWidth, 480, 70 - labelWidth, 26),
                juce::Justification::centredLeft, false);

    if (statusText.isNotEmpty())
    {
        g.setFont (ulka::monoFont (9.5f, 0.1f));
        g.setColour (ulka::Palette::ledRed);
        // The status line is drawn in upper case, right-aligned in the strip between the sub-page
        // keys and the screen.
        g.drawText (statusText.toUpperCase(), juce::Rectangle<int> (22, 78, 1396, 14),
                    juce::Justification::centredRight, false);
    }

    if (fileDragHover)
    {
        g.setColour (ulka::Palette::ledRed);
        g.drawRoundedRectangle (
            juce::Rectangle<float> (3.0f, 3.0f, (float)juce::jmax (width - 6, 0), (float)juce::jmax (height - 6, 0)),
            10.0f, 2.0f);
    }
}

void UlkaEditor::mouseDown (const juce::MouseEvent& e)
{
    // Only clicks on the logo count. Overlay visibility flips only when logoClicks.click returns
    // true for the current time.
    if (!ulka::LogoClicks::isOnLogo (e.getPosition()))
        return;
    if (logoClicks.click (millisecondClock()))
    {
        overlayVisible = !overlayVisible;
        repaint();
    }
}
