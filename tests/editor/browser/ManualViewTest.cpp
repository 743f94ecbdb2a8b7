// The manual view: the shipped manual's shape, the layout of a section's
// blocks, re-wrapping, scrolling and the panel's painting.

#include "EditorTestSupport.h"

#include "editor/browser/ManualLayout.h"
#include "editor/browser/ManualView.h"
#include "editor/look/Palette.h"

#include <vector>

#include <gtest/gtest.h>

namespace ulka::test
{
namespace
{
// A manual with awkward input: an unknown block kind, definition rows that are too short, not an
// array or too long, an empty and a missing row list, and a second section with no blocks key.
const char* const kDocument = R"({"sections": [
 {"eyebrow": "Start", "title": "First", "blocks": [
  {"t": "label", "text": "A LABEL"},
  {"t": "h", "text": "A heading"},
  {"t": "aside", "text": "An unknown kind is a paragraph."},
  {"t": "p", "text": "A paragraph that is long enough to wrap onto several lines when the page is narrow, which it is."},
  {"t": "dl", "rows": [["TERM", "Its definition."], ["ONLY"], "not a row", ["T2", "Second definition.", "extra"]]},
  {"t": "dl", "rows": []},
  {"t": "dl"},
  {"t": "p", "text": "After."}
 ]},
 {"eyebrow": "Bare", "title": "No blocks"}
]})";

// Reduces a page to its item kinds so a whole layout can be compared in one expectation.
std::vector<int> kindsOf (const std::vector<ManualItem>& items)
{
    std::vector<int> kinds;
    for (const auto& item : items)
        kinds.push_back (item.kind);
    return kinds;
}

// Two sections, the first holding paragraphs numbered from 0 with commas only between entries so
// the JSON stays valid; 80 paragraphs make a page taller than the viewport.
juce::String longSection (int paragraphs)
{
    juce::String blocks;
    for (int i = 0; i < paragraphs; ++i)
        blocks << (i > 0 ? "," : "") << R"({"t": "p", "text": "Paragraph )" << i << R"( of a long page."})";
    return R"({"sections": [{"eyebrow": "E", "title": "Long", "blocks": [)" + blocks +
           R"(]}, {"eyebrow": "F", "title": "Short", "blocks": []}]})";
}
} // namespace

TEST (ManualDocument, ShippedManualIsComplete)
{
    const auto document = juce::JSON::parse (embeddedManualText());
    const auto sections = manualSections (document);
    // The shipped manual must have more than 20 sections, each with a non-empty eyebrow, title and
    // block list.
    ASSERT_GT (sections.size(), 20);

    // Unlike the test document, the shipped one may use only these kinds.
    const juce::StringArray kinds{"p", "label", "h", "dl"};
    for (const auto& section : sections)
    {
        const auto title = section.getProperty ("title", {}).toString();
        SCOPED_TRACE (title.toStdString());
        EXPECT_TRUE (section.getProperty ("eyebrow", {}).isString());
        EXPECT_TRUE (section.getProperty ("eyebrow", {}).toString().isNotEmpty());
        EXPECT_TRUE (title.isNotEmpty());
        const auto* blocks = section.getProperty ("blocks", {}).getArray();
        ASSERT_NE (blocks, nullptr);
        EXPECT_FALSE (blocks->isEmpty());
        for (const auto& block : *blocks)
        {
            const auto kind = block.getProperty ("t", {}).toString();
            EXPECT_TRUE (kinds.contains (kind)) << kind;
            // Non-list blocks need text; lists need rows of exactly two non-empty cells.
            if (kind != "dl")
            {
                EXPECT_TRUE (block.getProperty ("text", {}).toString().isNotEmpty());
                continue;
            }
            const auto* rows = block.getProperty ("rows", {}).getArray();
            ASSERT_NE (rows, nullptr);
            EXPECT_FALSE (rows->isEmpty());
            for (const auto& row : *rows)
            {
                const auto* cells = row.getArray();
                ASSERT_NE (cells, nullptr);
                ASSERT_EQ (cells->size(), 2);
                EXPECT_TRUE (cells->getReference (0).toString().isNotEmpty());
                EXPECT_TRUE (cells->getReference (1).toString().isNotEmpty()) << cells->getReference (0).toString();
            }
        }
    }
}

TEST (ManualDocument, ShippedManualNamesTheFoldersThisProgramUses)
{
    // The manual text must name the preset folder and the MIDI map file as the program writes
    // them.
    const auto text = embeddedManualText();
    EXPECT_TRUE (text.contains ("~/.config/Brelvane/ULKA 1600/Presets"));
    EXPECT_TRUE (text.contains ("~/.config/Brelvane/ULKA 1600/midi-map.xml"));
}

TEST (ManualView, OpensOnTheFirstShippedSection)
{
    ManualView view;
    view.setSize (900, 600);
    const auto sections = manualSections (juce::JSON::parse (embeddedManualText()));
    // The view parses the same embedded text and starts with section 0 selected in both the view
    // and its list.
    EXPECT_EQ (view.getNumSections(), sections.size());
    EXPECT_EQ (view.getSelectedSection(), 0);
    EXPECT_EQ (view.sectionList.getSelectedRow(), 0);
    ASSERT_FALSE (view.getPage().items.empty());
    // A page always begins with its section's title.
    EXPECT_EQ (view.getPage().items[0].kind, manualTitle);
    EXPECT_EQ (view.getPage().items[0].text, sections[0].getProperty ("title", {}).toString());
}

TEST (ManualView, LaysBlocksOutInAColumn)
{
    ManualView view (kDocument);
    view.setSize (900, 600); // viewport 661 wide: text width 641
    const auto& items = view.getPage().items;
    // Of the four rows in the first list only two become items: the one-cell row and the non-array
    // row are skipped, and the three-cell row keeps its first two cells.
    ASSERT_EQ (kindsOf (items), (std::vector<int>{manualTitle, manualLabel, manualHeading, manualParagraph,
                                                  manualParagraph, manualRule, manualTerm, manualDefinition, manualRule,
                                                  manualTerm, manualDefinition, manualParagraph}));
    EXPECT_EQ (items[2].text, "A heading");
    EXPECT_EQ (items[3].text, "An unknown kind is a paragraph.");

    // Gaps after title 16, label 8, heading 6, paragraphs 12.
    const int gaps[] = {16, 8, 6, 12};
    // Each of the first four items spans the full text width, and the next item starts at its
    // bottom plus that item's gap.
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (items[i].bounds.getWidth(), 641);
        EXPECT_EQ (items[i + 1].bounds.getY(), items[i].bounds.getBottom() + gaps[i]) << i;
    }

    // Definition rows: a rule, 7 px, term (1 px lower) and definition side by side.
    const int termWidth = 150, definitionX = 164;
    // Items 5 and 8 are the rules of the two kept definition rows.
    for (size_t rule : {5u, 8u})
    {
        const auto& r = items[rule];
        const auto& term = items[rule + 1];
        const auto& definition = items[rule + 2];
        EXPECT_EQ (r.bounds, juce::Rectangle<int> (0, r.bounds.getY(), 641, 1));
        EXPECT_EQ (term.bounds, juce::Rectangle<int> (0, r.bounds.getY() + 8, termWidth, term.bounds.getHeight()));
        EXPECT_EQ (definition.bounds,
                   juce::Rectangle<int> (definitionX, r.bounds.getY() + 7, 641 - definitionX, term.bounds.getHeight()));
        // A row is as tall as the taller of its two wrapped texts: the definition wrapped at 477
        // (641 less 164) and the term at 150.
        EXPECT_EQ (definition.bounds.getHeight(),
                   juce::jmax (measureManualText (definition.text, manualItemFont (manualDefinition), 477),
                               measureManualText (term.text, manualItemFont (manualTerm), termWidth)));
    }
    // The second row's rule starts 7 below the first row's definition.
    EXPECT_EQ (items[8].bounds.getY(), items[7].bounds.getBottom() + 7);

    // After the rows 6 px, then 6 more for each empty list.
    EXPECT_EQ (items[11].bounds.getY(), items[10].bounds.getBottom() + 7 + 6 + 6 + 6);
    // The page ends 24 below the last paragraph: its own 12 gap plus 12 more; the page is 8 wider
    // than the text, 649 = 641 + 8.
    EXPECT_EQ (view.getPage().getHeight(), items[11].bounds.getBottom() + 12 + 12);
    EXPECT_EQ (view.getPage().getWidth(), 649);
}

TEST (ManualView, NarrowingReWrapsAndKeepsAMinimumWidth)
{
    ManualView view (kDocument);
    view.setSize (900, 600);
    const int wideHeight = view.getPage().items[4].bounds.getHeight();

    view.setSize (300, 600); // viewport 61 wide
    const auto& items = view.getPage().items;
    // As 661 gave 641, a 61-wide viewport would give 41, but the text width is held at 120 and the
    // paragraph rewraps taller.
    EXPECT_EQ (items[4].bounds.getWidth(), 120);
    EXPECT_GT (items[4].bounds.getHeight(), wideHeight);
    EXPECT_EQ (items[5].bounds.getWidth(), 120);
    EXPECT_EQ (items[6].bounds.getWidth(), 40); // a third of 120
}

TEST (ManualView, SelectingASectionShowsItFromTheTop)
{
    ManualView view (longSection (80));
    view.setSize (900, 600);
    // The page must be taller than the viewport or the scroll to 400 below would be clamped.
    EXPECT_GT (view.getPage().getHeight(), view.getViewport().getHeight());
    view.getViewport().setViewPosition (0, 400);
    EXPECT_EQ (view.getViewport().getViewPositionY(), 400);

    // Row 1 is the second section, whose empty block list leaves only its title.
    view.listBoxItemClicked (1, mouseEvent (view.sectionList, {5.0f, 30.0f}));
    EXPECT_EQ (view.getSelectedSection(), 1);
    EXPECT_EQ (view.sectionList.getSelectedRow(), 1);
    EXPECT_EQ (kindsOf (view.getPage().items), (std::vector<int>{manualTitle}));
    EXPECT_EQ (view.getViewport().getViewPositionY(), 0);

    view.selectSection (0);
    view.getViewport().setViewPosition (0, 400);
    view.selectSection (2); // no such section: nothing changes
    EXPECT_EQ (view.getSelectedSection(), 0);
    EXPECT_EQ (view.getViewport().getViewPositionY(), 400);
    // Choosing the section already shown still scrolls back to the top.
    view.selectSection (0);
    EXPECT_EQ (view.getViewport().getViewPositionY(), 0);
}

TEST (ManualView, ManualsWithoutSectionsShowNothing)
{
    // Invalid JSON, a non-array sections value, a top-level array and an object without sections
    // all give no sections.
    for (const char* text : {"not json", "{\"sections\": 4}", "[]", "{}"})
    {
        ManualView view (text);
        view.setSize (600, 400);
        EXPECT_EQ (view.getNumSections(), 0) << text;
        EXPECT_EQ (view.getNumRows(), 0);
        EXPECT_TRUE (view.getPage().items.empty());
        // Painting with no sections and no items must still work.
        render (view);
    }
}

TEST (ManualView, ListPageAndCloseFollowTheLayout)
{
    ManualView view (kDocument);
    view.setSize (1000, 600);
    // The list, the viewport and the close button at 1000x600; the viewport starts 17 past the
    // list's right edge.
    EXPECT_EQ (view.sectionList.getBounds(), juce::Rectangle<int> (16, 46, 190, 498));
    EXPECT_EQ (view.getViewport().getBounds(), juce::Rectangle<int> (223, 46, 761, 498));
    EXPECT_EQ (view.closeButton.getBounds(), juce::Rectangle<int> (896, 554, 88, 30));

    view.setSize (200, 100); // too small: nothing goes negative
    EXPECT_EQ (view.getViewport().getWidth(), 0);
    EXPECT_GE (view.sectionList.getHeight(), 0);
    // Items are still laid out at the 120 minimum while the viewport has no width.
    EXPECT_EQ (view.getPage().items[0].bounds.getWidth(), 120);
}

TEST (ManualView, CloseCallsBack)
{
    ManualView view (kDocument);
    int closes = 0;
    // Clicking before onClose is set must do nothing; only the later click counts.
    view.closeButton.onClick();
    view.onClose = [&closes] { ++closes; };
    view.closeButton.onClick();
    EXPECT_EQ (closes, 1);
}

TEST (ManualView, PaintsPanelDividerAndRules)
{
    ManualView view (kDocument);
    view.setSize (900, 600);
    const auto image = render (view);
    // The panel's translucent background as it comes out over the black render background.
    const auto overBlack = juce::Colours::black.overlaidWith (Palette::background.withAlpha ((juce::uint8)0xf7));

    // Column 214 is the divider in the outline colour; the column left of it is panel.
    EXPECT_PIXEL (image, 214, 300, Palette::outline, 2);
    EXPECT_PIXEL (image, 213, 300, overBlack, 2);
    EXPECT_PIXEL (image, 214, 40, overBlack, 2); // the divider starts at 46
    // The origin shows the render background, so the panel does not reach that corner.
    EXPECT_PIXEL (image, 0, 0, juce::Colours::black, 2);

    // The definition rows' rules, in the viewport at (223, 46).
    const auto& rule = view.getPage().items[5];
    ASSERT_EQ (rule.kind, manualRule);
    // The rule's row is outline colour and three rows below it is panel again; page coordinates
    // are offset by the viewport's origin.
    EXPECT_PIXEL (image, 223 + 300, 46 + rule.bounds.getY(), Palette::outline, 2);
    EXPECT_PIXEL (image, 223 + 300, 46 + rule.bounds.getY() + 3, overBlack, 2);
}
} // namespace ulka::test
