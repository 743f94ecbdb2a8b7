/*
 * Implements the parameter knob and its slider. The slider is attached to the parameter tree only
 * when the ID exists, and right-button presses go to onRightClick instead of moving the value. A
 * band of up to 26 pixels under the rotary area shows the caption and the value text.
 * Double-clicking that band opens a TextEditor: return and focus loss commit the text, escape
 * discards it, and the editor is closed later through callAsync and taken down by
 * releaseTextEntry. paint reads lockedFlag and learnFlag on every call, so an owner that changes
 * them only needs to repaint.
 */
#include "editor/look/Knob.h"

#include "editor/look/Fonts.h"
#include "editor/look/Palette.h"

namespace ulka
{
KnobSlider::~KnobSlider()
{
    onRightClick = nullptr;
}

void KnobSlider::mouseDown (const juce::MouseEvent& e)
{
    // The click is handled and returned before Slider sees it, so no drag starts and the value
    // stays put.
    if (e.mods.isRightButtonDown())
    {
        if (onRightClick)
            onRightClick();
        return;
    }
    juce::Slider::mouseDown (e);
}

void KnobSlider::mouseDrag (const juce::MouseEvent& e)
{
    // Drag and release events of the right button are dropped too, to match the swallowed press.
    if (e.mods.isRightButtonDown())
        return;
    juce::Slider::mouseDrag (e);
}

void KnobSlider::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;
    juce::Slider::mouseUp (e);
}

Knob::Knob (juce::AudioProcessorValueTreeState& state, const juce::String& id, juce::String captionText,
            juce::Colour colour, bool bipolar)
    : parameterId (id)
    , caption (std::move (captionText))
{
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // Angles run clockwise from the top: 1.25π is lower left and 2.75π lower right, 1.5π (270
    // degrees) apart, with stopAtEnd set so dragging does not wrap.
    slider.setRotaryParameters (juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);
    slider.setColour (juce::Slider::rotarySliderFillColourId, colour);
    // The look-and-feel reads this property to fill the knob's arc from the centre.
    slider.getProperties().set ("bipolar", bipolar);
    slider.setVelocityBasedMode (false);
    // With velocity mode off, a 220-pixel vertical drag covers the whole range.
    slider.setMouseDragSensitivity (220);
    addAndMakeVisible (slider);

    // An unknown ID gets no attachment: the knob still draws but moves nothing.
    if (auto* parameter = state.getParameter (parameterId))
    {
        attachment =
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameterId, slider);
        // The default is converted from its 0..1 form to a real value, snapped and clamped to the
        // slider's range; for a linear 0..100 range, a default of 0.5 gives 50.
        const float normalised = juce::jlimit (0.0f, 1.0f, parameter->getDefaultValue());
        const auto& range = parameter->getNormalisableRange();
        const double defaultValue = juce::jlimit (slider.getMinimum(), slider.getMaximum(),
                                                  (double)range.snapToLegalValue (range.convertFrom0to1 (normalised)));
        // Alt plus double-click on the slider returns it to this default.
        slider.setDoubleClickReturnValue (true, defaultValue, juce::ModifierKeys::altModifier);
    }

    slider.setWantsKeyboardFocus (true);
    slider.setTitle (caption);
    // The slider covers the upper area, so the knob listens to it to get enter and double-click
    // events from there too.
    slider.addMouseListener (this, false);
    slider.onValueChange = [this] { repaint(); };
    slider.onRightClick = [this]
    {
        if (onRightClick)
            onRightClick();
    };
}

Knob::~Knob()
{
    // The entry is taken down with its callbacks cleared before the members are destroyed; a
    // queued dismiss holds only a SafePointer and does nothing after this.
    releaseTextEntry();
    slider.removeMouseListener (this);
}

void Knob::mouseEnter (const juce::MouseEvent&)
{
    if (onHover)
        onHover (parameterId);
}

void Knob::mouseDoubleClick (const juce::MouseEvent& event)
{
    const auto e = event.getEventRelativeTo (this);
    const int w = getWidth(), h = getHeight();
    const auto p = e.getPosition();

    // Only the bottom band opens the entry: with h = 80, y from 54 to 79.
    if (p.x >= 0 && p.y >= h - bandHeight() && p.x < w && p.y < h)
    {
        openTextEntry();
        return;
    }

    // A double-click elsewhere is passed on only while the knob shows as locked.
    if (isLocked() && onLockedDoubleClick)
        onLockedDoubleClick();
}

void Knob::openTextEntry()
{
    releaseTextEntry();

    // A zero password character means the text is shown as typed.
    auto entry = std::make_unique<juce::TextEditor> (juce::String(), (juce::juce_wchar)0);
    entry->setBounds (textEntryBounds());
    entry->setJustification (juce::Justification::centred);
    entry->setFont (sansFont (12.0f, 400));
    entry->setColour (juce::TextEditor::backgroundColourId, Palette::background);
    entry->setColour (juce::TextEditor::outlineColourId, Palette::focusBlue);
    entry->setText (slider.getTextFromValue (slider.getValue()), false);
    // Everything is selected, so the first key typed replaces the current value.
    entry->selectAll();

    // The entry's callbacks reach the knob only while it exists.
    juce::Component::SafePointer<Knob> self (this);
    entry->onReturnKey = [self]
    {
        if (self != nullptr)
            self->commitTextEntry();
    };
    entry->onEscapeKey = [self]
    {
        if (self != nullptr)
            self->dismissTextEntry();
    };
    entry->onFocusLost = [self]
    {
        if (self != nullptr)
            self->commitTextEntry();
    };

    textEntry = std::move (entry);
    addAndMakeVisible (*textEntry);
    textEntry->grabKeyboardFocus();
}

void Knob::commitTextEntry()
{
    if (textEntry == nullptr)
        return;

    // The text is read first; dismissTextEntry only queues the close, so the entry still exists
    // while the value is set.
    const auto text = textEntry->getText();
    dismissTextEntry();
    // getValueFromText parses the typed text and setValue keeps it within the slider's range; the
    // synchronous notification reaches the attachment at once.
    slider.setValue (slider.getValueFromText (text), juce::sendNotificationSync);
}

void Knob::dismissTextEntry()
{
    juce::Component::SafePointer<Knob> self (this);
    // Closing is deferred because this runs from the entry's own escape, return or focus-loss
    // callbacks, and deleting the editor there would destroy the object whose callback is running.
    juce::MessageManager::callAsync (
        [self]
        {
            if (self != nullptr)
                self->releaseTextEntry();
        });
}

void Knob::releaseTextEntry()
{
    // The pointer is cleared before the entry goes, so a focus-loss commit
    // during its destruction finds nothing to apply.
    std::unique_ptr<juce::TextEditor> dying (textEntry.release());
    if (dying != nullptr)
    {
        // With the callbacks cleared, nothing the dying editor fires reaches the knob; the editor
        // is deleted when dying goes out of scope.
        dying->onReturnKey = nullptr;
        dying->onEscapeKey = nullptr;
        dying->onFocusLost = nullptr;
    }
}

juce::Rectangle<int> Knob::textEntryBounds() const
{
    const int w = getWidth(), h = getHeight();
    // The entry fills the bottom 16 pixels, inset 4 on each side: w = 60 and h = 80 give {4, 64,
    // 52, 16}; sizes never go negative.
    return {4, h - juce::jmin (h, 16), juce::jmax (w - 8, 0), juce::jmin (juce::jmax (h, 0), 16)};
}

void Knob::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const int b = bandHeight();
    // The caption line is at most 11 pixels and the value gets the rest: with h = 80, b = 26, so
    // the caption spans 54..65 and the value 65..80.
    const int c = juce::jmin (b, 11);

    const bool learning = isLearning();
    g.setFont (monoFont (9.5f, 0.2f));
    g.setColour (learning ? Palette::accent : Palette::textMuted);
    g.drawText (learning ? juce::String ("MIDI LEARN") : caption.toUpperCase(), 0, h - b, w, c,
                juce::Justification::centred, true);

    const bool locked = isLocked();
    g.setFont (sansFont (valueFontHeight, 400));
    g.setColour (locked ? Palette::accent : Palette::textWhite);
    g.drawText (slider.getTextFromValue (slider.getValue()), 0, h - b + c, w, b - c, juce::Justification::centred,
                true);

    if (locked)
    {
        // The lock dot is placed at the upper right of the dial. With w = 60 and h = 80: kh = 54,
        // radius = 16.74, x = 42.24, y = 5.76.
        const float kh = (float)(h - b);
        const float radius = juce::jmin (kh, (float)w) * 0.5f * 0.62f;
        const float x = (float)w * 0.5f + radius - 4.5f;
        const float y = kh * 0.5f - radius - 4.5f;
        g.setColour (Palette::surface);
        // A 12-pixel disc in the surface colour sits under the 9-pixel accent dot and rings it.
        g.fillEllipse (x - 1.5f, y - 1.5f, 12.0f, 12.0f);
        g.setColour (Palette::accent);
        g.fillEllipse (x, y, 9.0f, 9.0f);
    }
}

void Knob::resized()
{
    // The slider takes everything above the 26-pixel band, matching bandHeight's cap; below 26
    // pixels tall it gets no height.
    slider.setBounds (0, 0, getWidth(), juce::jmax (getHeight() - 26, 0));
    if (textEntry != nullptr)
        textEntry->setBounds (textEntryBounds());
}
} // namespace ulka
