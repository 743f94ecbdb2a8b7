/*
 * Shows the built-in manual. The JSON is parsed once in the constructor, and its sections fill a
 * list box that uses this view as its model. Choosing a section, by click or by call, lays it out
 * through layoutManualSection into the page's items and scrolls the viewport back to the top.
 * Every resize lays the current section out again at the new viewport width. The page paints each
 * item at its computed bounds, drawing rules as one-pixel bars.
 */
#include "editor/browser/ManualView.h"

#include "editor/look/Fonts.h"
#include "editor/look/Palette.h"

namespace ulka
{
ManualView::ManualView()
    : ManualView (embeddedManualText())
{
}

ManualView::ManualView (const juce::String& manualJson)
{
    // Text that does not parse has no "sections", so the list stays empty and no section is laid
    // out.
    document = juce::JSON::parse (manualJson);
    sections = manualSections (document);

    sectionList.setModel (this);
    sectionList.setRowHeight (24);
    sectionList.setColour (juce::ListBox::backgroundColourId, Palette::transparent);
    addAndMakeVisible (sectionList);

    // Passing false keeps the viewport from deleting the page, which is a member of this view.
    viewport.setViewedComponent (&page, false);
    viewport.setScrollBarsShown (true, false);
    addAndMakeVisible (viewport);

    closeButton.setColour (juce::TextButton::buttonColourId, Palette::background);
    closeButton.setColour (juce::TextButton::textColourOffId, Palette::textWhite);
    closeButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (closeButton);

    // At this point the viewport is 0 wide, so the first layout uses the minimum text width of 120
    // until resized runs. With no sections the call does nothing.
    selectSection (0);
}

ManualView::~ManualView()
{
    // The list and viewport are detached first, so neither holds a pointer to this view or to the
    // page while the members are destroyed.
    sectionList.setModel (nullptr);
    viewport.setViewedComponent (nullptr, false);
}

void ManualView::selectSection (int index)
{
    // Out-of-range indexes are ignored, which leaves the current section shown.
    if (!juce::isPositiveAndBelow (index, sections.size()))
        return;
    selectedSection = index;
    // Keeps the list's highlight and scroll position in step when the section is chosen by a call
    // rather than a click.
    sectionList.selectRow (index, false, true);
    layoutSection();
    viewport.setViewPosition (0, 0);
    repaint();
}

void ManualView::layoutSection()
{
    page.items.clear();
    int y = 0;
    if (juce::isPositiveAndBelow (selectedSection, sections.size()))
    {
        // The text is 20 pixels narrower than the viewport and never narrower than 120, so a
        // 500-wide viewport gives 480.
        const int textWidth = juce::jmax (viewport.getWidth() - 20, 120);
        page.items = layoutManualSection (sections.getReference (selectedSection), textWidth, y);
    }
    // The page is 12 pixels narrower than the viewport and 12 pixels taller than the laid-out
    // items.
    page.setSize (juce::jmax (0, viewport.getWidth() - 12), y + 12);
    page.repaint();
}

void ManualView::Page::paint (juce::Graphics& g)
{
    for (const auto& item : items)
    {
        g.setColour (manualItemColour (item.kind));
        if (item.kind == manualRule)
        {
            g.fillRect (item.bounds.withHeight (1));
            continue;
        }
        g.setFont (manualItemFont (item.kind));
        // Up to 40 lines are drawn with a minimum scale of 1, so the text is never squeezed to
        // fit.
        g.drawFittedText (item.text, item.bounds, juce::Justification::topLeft, 40, 1.0f);
    }
}

//==============================================================================
int ManualView::getNumRows()
{
    return sections.size();
}

void ManualView::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (!juce::isPositiveAndBelow (row, sections.size()))
        return;
    if (selected)
    {
        g.setColour (Palette::background);
        g.fillRect (0, 0, width, height);
    }
    g.setFont (sansFont (13.0f, 400));
    g.setColour (selected ? Palette::accent : Palette::textMuted);
    // Rows are padded 4 pixels on each side, and long titles end with an ellipsis.
    g.drawText (sections.getReference (row).getProperty ("title", juce::var()).toString(), 4, 0, width - 8, height,
                juce::Justification::centredLeft, true);
}

void ManualView::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    selectSection (row);
}

//==============================================================================
void ManualView::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (withAlphaByte (Palette::background, 0xf7));
    g.fillRoundedRectangle (bounds, 10.0f);
    g.setColour (Palette::outline);
    g.drawRoundedRectangle (bounds.reduced (0.5f), 10.0f, 1.0f);

    // The header strip shrinks with the window and keeps a width and height of at least zero.
    const juce::Rectangle<int> header (16, 12, juce::jmax (0, getWidth() - 32),
                                       juce::jmax (0, juce::jmin (14, getHeight() - 24)));
    g.setFont (monoFont (11.0f, 0.2f));
    g.setColour (Palette::accent);
    g.drawText ("MANUAL", header, juce::Justification::topLeft, true);

    if (juce::isPositiveAndBelow (selectedSection, sections.size()))
    {
        g.setFont (monoFont (8.5f, 0.2f));
        g.setColour (Palette::textMuted);
        g.drawText (
            sections.getReference (selectedSection).getProperty ("eyebrow", juce::var()).toString().toUpperCase(),
            header, juce::Justification::topRight, true);
    }

    g.setColour (Palette::outline);
    // The divider at x 214 lies in the 17-pixel gap that resized leaves between the list (x 16 to
    // 206) and the viewport (from x 223).
    g.fillRect (214, 46, 1, getHeight() - 104);
}

void ManualView::resized()
{
    // Every removal is capped at what remains, so a window smaller than the margins gives empty
    // bounds instead of negative sizes.
    auto area = getLocalBounds().reduced (16);
    area.setSize (juce::jmax (0, area.getWidth()), juce::jmax (0, area.getHeight()));

    area.removeFromTop (juce::jmin (30, area.getHeight()));
    auto buttonRow = area.removeFromBottom (juce::jmin (30, area.getHeight()));
    closeButton.setBounds (buttonRow.removeFromRight (juce::jmin (88, buttonRow.getWidth())));
    area.removeFromBottom (juce::jmin (10, area.getHeight()));

    sectionList.setBounds (area.removeFromLeft (juce::jmin (190, area.getWidth())));
    area.removeFromLeft (juce::jmin (17, area.getWidth()));
    viewport.setBounds (area);

    // The section is laid out again because the text width depends on the viewport's new width.
    layoutSection();
}
} // namespace ulka
