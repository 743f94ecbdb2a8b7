/*
 * Builds what the editor's headless tests need: hand-made mouse events and wheel details aimed at
 * a component, an offscreen rendering of a component, a per-pixel colour difference, a check
 * against stored golden PNGs, and a bounded run of the message queue. render produces the images
 * that colourDistance and compareWithGolden inspect, and compareWithGolden calls colourDistance
 * for every pixel. Goldens live under the ULKA_EDITOR_GOLDEN_DIR macro's folder, and setting
 * ULKA_UPDATE_GOLDENS turns the comparison into a rewrite.
 */
#include "EditorTestSupport.h"

#include <cstdlib>

namespace juce
{
// The platform's message pump (defined in juce_events).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace ulka::test
{
juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> p, juce::ModifierKeys mods, int clicks,
                             bool dragged)
{
    // One timestamp is used as both the event time and the mouse-down time, and p as both the
    // position and the down position, so the event shows no movement since the press.
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, now, p, now, clicks, dragged);
}

juce::MouseWheelDetails wheel (float deltaY)
{
    juce::MouseWheelDetails details;
    details.deltaX = 0.0f;
    details.deltaY = deltaY;
    details.isReversed = false;
    details.isSmooth = false;
    details.isInertial = false;
    return details;
}

juce::Image render (juce::Component& c, juce::Colour background)
{
    // jmax with 1 keeps the image at least 1x1, so a component that has no size yet still gives a
    // valid Image; true clears it before the fill.
    juce::Image image (juce::Image::ARGB, juce::jmax (c.getWidth(), 1), juce::jmax (c.getHeight(), 1), true);
    juce::Graphics g (image);
    g.fillAll (background);
    // Children are painted as well; false leaves the component's alpha level in effect.
    c.paintEntireComponent (g, false);
    return image;
}

int colourDistance (const juce::Image& image, int x, int y, juce::Colour colour)
{
    const auto p = image.getPixelAt (x, y);
    // Alpha is not compared. The result is the largest of the three channel gaps: a pixel (10, 20,
    // 30) against (12, 26, 29) gives 6.
    return juce::jmax (std::abs ((int)p.getRed() - (int)colour.getRed()),
                       std::abs ((int)p.getGreen() - (int)colour.getGreen()),
                       std::abs ((int)p.getBlue() - (int)colour.getBlue()));
}

std::string compareWithGolden (const juce::Image& image, const juce::String& name)
{
    const juce::File file = juce::File (ULKA_EDITOR_GOLDEN_DIR).getChildFile (name + ".png");

    // Only the variable's presence is checked, so any value switches to writing.
    if (std::getenv ("ULKA_UPDATE_GOLDENS") != nullptr)
    {
        // FileOutputStream writes at the end of an existing file, so without the delete a new PNG
        // would be appended to the old one.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        if (!out.openedOk() || !png.writeImageToStream (image, out))
            return "could not write " + file.getFullPathName().toStdString();
        return {};
    }

    // loadFrom gives an invalid Image for an absent or unreadable file, which is reported as
    // missing.
    const auto golden = juce::ImageFileFormat::loadFrom (file);
    if (!golden.isValid())
        return "missing golden " + file.getFullPathName().toStdString();
    if (golden.getWidth() != image.getWidth() || golden.getHeight() != image.getHeight())
        return "size differs from " + file.getFullPathName().toStdString();

    // Small tolerance for anti-aliasing: at most 0.2 percent of the pixels
    // may differ by more than 8 in a channel.
    int bad = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (colourDistance (image, x, y, golden.getPixelAt (x, y)) > 8)
                ++bad;

    // Integer division: a 1440x806 image allows 2321 differing pixels, and an image under 500
    // pixels allows none.
    const int allowed = image.getWidth() * image.getHeight() / 500;
    if (bad > allowed)
        return std::to_string (bad) + " pixels differ from " + file.getFullPathName().toStdString();
    return {};
}

void runPendingMessages()
{
    // At most 100 dispatches, so messages that keep posting more cannot loop forever; with true
    // the call returns false once the queue is empty instead of waiting, which ends the loop
    // early.
    for (int i = 0; i < 100; ++i)
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            break;
}
} // namespace ulka::test
