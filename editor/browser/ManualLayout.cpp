/*
 * Turns a parsed manual section into positioned text items. Each text is measured with the same
 * font the view later draws it in, and a shared y advances past each item's height plus a gap that
 * depends on its kind. The title comes first, then the blocks in order. Definition lists become
 * rows made of a rule, a term column and a definition column. The same kind values choose the
 * fonts and colours used when painting.
 */
#include "editor/browser/ManualLayout.h"

#include <cmath>

#include "UlkaBinaryData.h"
#include "editor/look/Fonts.h"
#include "editor/look/Palette.h"

namespace ulka
{
namespace
{
// The horizontal gap between the term and definition columns.
constexpr int kTermGap = 14;
// The space above and below each definition row, measured from its rule.
constexpr int kRowPadding = 7;

juce::String textOf (const juce::var& object, const char* key)
{
    // A missing key gives an empty string rather than failing.
    return object.getProperty (key, juce::var()).toString();
}

// Appends one item the full text width wide at y, then moves y past its measured height and
// gapAfter.
void addItem (std::vector<ManualItem>& items, int& y, int kind, const juce::String& text, int width, int gapAfter)
{
    const int height = measureManualText (text, manualItemFont (kind), width);
    items.push_back ({kind, text, {0, y, width, height}});
    y += height + gapAfter;
}

void addDefinitionList (std::vector<ManualItem>& items, int& y, const juce::var& rows, int width)
{
    // The term column takes a third of the width but no more than 150. At a width of 600, terms
    // get 150 and definitions get 600-150-14 = 436.
    const int termWidth = juce::jmin (width / 3, 150);
    const int definitionWidth = width - termWidth - kTermGap;
    if (const auto* list = rows.getArray())
    {
        for (const auto& row : *list)
        {
            const auto* cells = row.getArray();
            // Rows that are not arrays, or that have fewer than two cells, are skipped, and cells
            // after the second are ignored.
            if (cells == nullptr || cells->size() < 2)
                continue;
            const auto term = cells->getReference (0).toString();
            const auto definition = cells->getReference (1).toString();

            // A one-pixel rule is placed above each row.
            items.push_back ({manualRule, {}, {0, y, width, 1}});
            y += kRowPadding;
            // The row is as tall as the taller of its two wrapped texts, so both columns share one
            // height.
            const int height =
                juce::jmax (measureManualText (definition, manualItemFont (manualDefinition), definitionWidth),
                            measureManualText (term, manualItemFont (manualTerm), termWidth));
            items.push_back ({manualTerm, term, {0, y + 1, termWidth, height}});
            items.push_back ({manualDefinition, definition, {termWidth + kTermGap, y, definitionWidth, height}});
            y += height + kRowPadding;
        }
    }
    // The 6 pixels after the list are added even when it has no rows.
    y += 6;
}
} // namespace

juce::String embeddedManualText()
{
    return juce::String::fromUTF8 (UlkaBinaryData::manual_json, UlkaBinaryData::manual_jsonSize);
}

juce::Array<juce::var> manualSections (const juce::var& document)
{
    // Anything other than an array under "sections" gives an empty list.
    if (const auto* sections = document.getProperty ("sections", juce::var()).getArray())
        return *sections;
    return {};
}

juce::Font manualItemFont (int kind)
{
    switch (kind)
    {
    case manualTitle:
        return sansFont (21.0f, 300);
    case manualHeading:
        return sansFont (12.0f, 600);
    case manualLabel:
        return monoFont (9.5f, 0.2f);
    case manualTerm:
        return monoFont (8.5f, 0.2f);
    // Paragraphs, definitions and any unknown kind use 13-point sans.
    default:
        return sansFont (13.0f, 400);
    }
}

juce::Colour manualItemColour (int kind)
{
    switch (kind)
    {
    case manualLabel:
        return Palette::accent;
    case manualDefinition:
        return juce::Colour (0xff606060);
    case manualRule:
        return Palette::outline;
    default:
        return Palette::textWhite;
    }
}

// The layout wraps at width, so a narrower width or a longer text gives a greater height.
int measureManualText (const juce::String& text, const juce::Font& font, int width)
{
    juce::AttributedString attributed;
    attributed.append (text, font);
    juce::TextLayout layout;
    layout.createLayout (attributed, (float)width);
    return (int)std::ceil (layout.getHeight());
}

std::vector<ManualItem> layoutManualSection (const juce::var& section, int textWidth, int& y)
{
    std::vector<ManualItem> items;
    // The title always comes first, even when it is empty, followed by a 16-pixel gap.
    addItem (items, y, manualTitle, textOf (section, "title"), textWidth, 16);

    if (const auto* blocks = section.getProperty ("blocks", juce::var()).getArray())
    {
        for (const auto& block : *blocks)
        {
            const auto type = textOf (block, "t");
            // Blocks whose type is missing or unknown are laid out as paragraphs.
            if (type == "label")
                addItem (items, y, manualLabel, textOf (block, "text"), textWidth, 8);
            else if (type == "h")
                addItem (items, y, manualHeading, textOf (block, "text"), textWidth, 6);
            else if (type == "dl")
                addDefinitionList (items, y, block.getProperty ("rows", juce::var()), textWidth);
            else
                addItem (items, y, manualParagraph, textOf (block, "text"), textWidth, 12);
        }
    }
    return items;
}
} // namespace ulka
