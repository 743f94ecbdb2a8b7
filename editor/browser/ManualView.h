#pragma once

// The built-in manual: a list of sections on the left and the selected
// section, laid out as a column of text items, in a scrolling page on the
// right. The manual is parsed once, when the view is made. Message thread only.

#include <functional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/browser/ManualLayout.h"

namespace ulka
{
class ManualView : public juce::Component, public juce::ListBoxModel
{
public:
    using Item = ManualItem;

    // The page that shows one laid-out section.
    class Page : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override;
        std::vector<Item> items;
    };

    // With the manual that ships inside the program.
    ManualView();
    // With a manual given as JSON text.
    explicit ManualView (const juce::String& manualJson);
    ~ManualView() override;

    // Called by CLOSE.
    std::function<void()> onClose;

    // Shows section index (ignored unless it is below the number of sections).
    void selectSection (int index);
    int getSelectedSection() const noexcept { return selectedSection; }
    int getNumSections() const noexcept { return sections.size(); }
    const Page& getPage() const noexcept { return page; }
    juce::Viewport& getViewport() noexcept { return viewport; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The section list's model.
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& e) override;

    // The children, public for the editor's keyboard focus and for tests.
    juce::ListBox sectionList;
    juce::TextButton closeButton{"CLOSE"};

private:
    void layoutSection();

    juce::var document;
    juce::Array<juce::var> sections;
    int selectedSection = 0;
    juce::Viewport viewport;
    Page page;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ManualView)
};
} // namespace ulka
