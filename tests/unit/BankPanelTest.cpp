// The top bar and the bank panel, hosted as the editor window hosts them.
#include "DialogHarness.h"

#include "editor/dialogs/AppBar.h"
#include "editor/dialogs/BankComp.h"

using WidgetTest::ActionRecorder;

// The bar is laid out at four editor widths, from 608 (half of 1216) to 1459. Every button, icon
// and label must keep the same bounds each time, and each click must reach the owner.
TEST (AppBar, ButtonsKeepTheirPixelsAtEveryEditorWidth)
{
    DialogHarness::Editor editor;
    AppBar bar (editor.processor.deviceState);
    editor.window.addAndMakeVisible (bar);

    // Pairs each button with its caption, the id it reports and its expected left edge. All
    // buttons are 70 wide, so the edges 40, 117, 189 leave gaps of 7 and then 2 pixels.
    struct Row
    {
        KivBut* button;
        const char* text;
        int id, x;
    };

    const Row rows[] = {
        { bar.banksButton.get(), "BANKS", 99, 40 }, { bar.fileButton.get(), "FILE", 75, 117 },
        { bar.editButton.get(), "EDIT", 73, 189 },  { bar.midiButton.get(), "MIDI", 77, 261 },
        { bar.sendButton.get(), "Send", 701, 338 }, { bar.recvButton.get(), "Recv", 71, 410 },
        { bar.writeButton.get(), "WRITE", 969, 487 },
    };

    // The owner listens to every button before any click, so each `take()` in the loop finds that
    // click's report.
    for (const auto& r : rows)
        editor.owner.listenTo ({ r.button });

    // The owner gives the bar the editor's width; the height and every position stay.
    for (const int width : { 1216, 972, 608, 1459 })
    {
        SCOPED_TRACE ("width " + juce::String (width));
        bar.setBounds (0, 0, width, 23);
        EXPECT_EQ (bar.getHeight(), 23);
        // At y −4 with height 36, the icon spans −4 to 32 and reaches past both edges of the
        // 23-pixel bar.
        EXPECT_EQ (bar.menuIcon->getBounds(), juce::Rectangle<int> (0, -4, 36, 36));
        EXPECT_EQ (bar.channelLabel->getBounds(), juce::Rectangle<int> (644, 2, 60, 17));
        EXPECT_EQ (bar.statusLabel->getBounds(), juce::Rectangle<int> (724, 2, 300, 15));

        for (const auto& r : rows)
        {
            SCOPED_TRACE (r.text);
            EXPECT_EQ (r.button->getBounds(), juce::Rectangle<int> (r.x, 2, 70, 18));
            EXPECT_EQ (r.button->text, r.text);
            EXPECT_EQ (r.button->style, 130);

            // Each button reports its own id to the owner.
            editor.click (*r.button);
            // `take()` empties the recorder, so each button's report is checked on its own. The
            // ASSERT ends the test on a wrong count, because `pressed[0]` needs exactly one entry.
            const auto pressed = editor.owner.take();
            ASSERT_EQ (pressed.size(), 1u);
            EXPECT_EQ (pressed[0]->buttonId, r.id);
        }
    }

    // Until the owner sets them, the labels are empty.
    EXPECT_TRUE (bar.statusLabel->getText().isEmpty());
    EXPECT_TRUE (bar.channelLabel->getText().isEmpty());
}

TEST (AppBar, MenuIconAndChannelLabelReportTheirClicks)
{
    DialogHarness::Editor editor;
    AppBar bar (editor.processor.deviceState);
    bar.setBounds (0, 0, 1216, 23);
    editor.window.addAndMakeVisible (bar);

    ActionRecorder<AppSetBarBut> icon (*bar.menuIcon);
    // The menu icon reports through its own action recorder, with the single code 128.
    editor.mouse.click (*bar.menuIcon, 18, 16);
    EXPECT_EQ (icon.take(), std::vector<int> { 128 });

    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } channel;

    bar.channelLabel->addChangeListener (&channel);
    // The channel label reports as a change broadcaster instead. The message loop runs for 30 ms
    // before counting, so a message delivered asynchronously is counted too.
    editor.mouse.click (*bar.channelLabel, 30, 8);
    TestSupport::runMessageLoopFor (30);
    EXPECT_EQ (channel.count, 1);
    // `channel` is declared after `bar` and is destroyed first, so it is removed before the label
    // could call a dead listener.
    bar.channelLabel->removeChangeListener (&channel);
}

namespace
{
// Expected geometry for one editor scale: the panel, bank A, FILE and list rectangles, the
// switch's position, and the top-left corners of the first category button and OK. The other
// buttons are checked as offsets from these.
struct Placement
{
    float scale;
    int width, height;
    juce::Rectangle<int> panel, bankA, file, grid;
    juce::Point<int> ledSwitch, firstCategory, ok;
};

// Worked out by hand from the panel's layout rule: at scale 1 with the keyboard panel at rest
// (height 692 - 24), and at the default window scale 0.8 (972 x (553 - 24)).
const Placement placements[] = {
    { 1.0f, 1216, 668, { 43, 177, 1130, 485 }, { 233, 217, 70, 18 }, { 333, 187, 70, 18 }, { 333, 217, 350, 416 },
      { 577, 193 }, { 713, 217 }, { 947, 615 } },
    { 0.8f, 972, 529, { 34, 141, 904, 382 }, { 111, 181, 70, 18 }, { 211, 151, 70, 18 }, { 211, 181, 350, 312 },
      { 455, 157 }, { 591, 181 }, { 825, 475 } },
};
} // namespace

TEST (BankComp, LayoutFollowsTheEditorSize)
{
    for (const auto& p : placements)
    {
        SCOPED_TRACE ("scale " + juce::String (p.scale));
        DialogHarness::Editor editor (p.scale);
        BankComp panel (editor.processor.deviceState);
        editor.window.addChildComponent (panel);
        // Before `layoutPanel` the panel sits at y 23, just under the 23-pixel bar, at a
        // placeholder size of 10 × 10.
        EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 23, 10, 10));

        panel.layoutPanel (p.width, p.height);
        EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 23, p.width, p.height));
        EXPECT_EQ (panel.getPanelRectangle(), p.panel);
        EXPECT_EQ (panel.bankAButton->getBounds(), p.bankA);
        // Bank B sits 36 pixels under bank A. MIDI and PRESETS follow FILE at steps of 78 (a
        // 70-pixel button plus an 8-pixel gap).
        EXPECT_EQ (panel.bankBButton->getBounds(), p.bankA.translated (0, 36));
        EXPECT_EQ (panel.fileButton->getBounds(), p.file);
        EXPECT_EQ (panel.midiButton->getBounds(), p.file.translated (78, 0));
        EXPECT_EQ (panel.presetsButton->getBounds(), p.file.translated (156, 0));
        EXPECT_EQ (panel.useLoadedSwitch->getPosition(), p.ledSwitch);
        EXPECT_EQ (panel.grid->getBounds(), p.grid);
        EXPECT_EQ (panel.okButton->getBounds(), juce::Rectangle<int> (p.ok.x, p.ok.y, 70, 18));
        // The list shows only whole rows of 26 pixels: 416 = 16 × 26 at scale 1, and 312 = 12 × 26
        // at 0.8.
        EXPECT_EQ (panel.grid->getVisibleRows() * 26, p.grid.getHeight());

        // Seven rows of four category buttons; the last two stay hidden.
        for (int i = 0; i < BankComp::categoryButtonCount; ++i)
        {
            const auto* button = panel.categoryButtons[i];
            // Column i % 4 and row i / 4. Button 5, for example, is one step right and one down:
            // (713 + 78, 217 + 36) = (791, 253) at scale 1.
            EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (p.firstCategory.x + 78 * (i % 4), p.firstCategory.y + 36 * (i / 4), 70, 18)) << i;
            // Only indices below 26 are visible, so 26 and 27 are the hidden ones.
            EXPECT_EQ (button->isVisible(), i < 26) << i;
        }

        for (auto* b : { panel.bankAButton.get(), panel.bankBButton.get(), panel.fileButton.get(), panel.midiButton.get(),
                         panel.presetsButton.get(), panel.okButton.get() })
            EXPECT_TRUE (b->isVisible()) << b->text;
    }
}

TEST (BankComp, CategoryButtonsListThatCategoryOfBothBanks)
{
    DialogHarness::Editor editor;

    // Every program of both bank copies is a pad (24), except a few of known categories.
    for (int bank = 0; bank < 2; ++bank)
        for (int program = 0; program < 128; ++program)
            editor.setCategory (bank, program, 24);

    // Listed out of order, so the expected rows check that the list sorts by bank and then by
    // program, not by the order of setting.
    const struct { int bank, program, category; } known[] = {
        { 1, 9, 0 }, { 0, 120, 0 }, { 0, 3, 0 }, { 1, 0, 21 }, { 0, 64, 21 }, { 1, 127, 21 },
    };

    for (const auto& k : known)
        editor.setCategory (k.bank, k.program, k.category);

    // The panel is built after the categories are set, so its buttons list the stored programs.
    BankComp panel (editor.processor.deviceState);
    editor.window.addAndMakeVisible (panel);
    panel.layoutPanel (1216, 668);
    ActionRecorder<BankComp> reports (panel);

    struct Case
    {
        int category;
        std::vector<std::pair<int, int>> rows; // bank, program: bank A first, each in program order
    };

    // Category 7 holds no program, so its list is empty. It comes last, so the right click below
    // meets an empty list.
    const Case cases[] = {
        { 21, { { 0, 64 }, { 1, 0 }, { 1, 127 } } },
        { 0, { { 0, 3 }, { 0, 120 }, { 1, 9 } } },
        { 7, {} },
    };

    EXPECT_EQ (panel.categoryButtons[0]->text, "-----");
    EXPECT_EQ (panel.categoryButtons[21]->text, "Percussion");

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("category " + juce::String (c.category));
        editor.click (*panel.categoryButtons[c.category]);

        std::vector<std::pair<int, int>> rows;

        // Reads every listed row as a (bank, program) pair, in the same shape as `Case::rows`.
        for (int r = 0; r < panel.grid->rowCount; ++r)
            rows.emplace_back (panel.grid->getRowBank (r), panel.grid->getRowProgram (r));

        EXPECT_EQ (rows, c.rows);

        // The owner hears nothing of a category button.
        EXPECT_TRUE (reports.take().empty());
    }

    // A right click in the empty list of category 7 asks for no menu: there is no program.
    ActionRecorder<KivGrid> list (*panel.grid);
    // The last argument makes this a right click. With no row under it, no report follows and the
    // selection stays −1.
    editor.mouse.click (*panel.grid, 100, 30, true);
    EXPECT_TRUE (list.take().empty());
    EXPECT_EQ (panel.grid->selectedProgram, -1);
}

TEST (BankComp, ButtonsReportTheirCodes)
{
    DialogHarness::Editor editor;
    BankComp panel (editor.processor.deviceState);
    editor.window.addAndMakeVisible (panel);
    panel.layoutPanel (1216, 668);
    ActionRecorder<BankComp> reports (panel);

    struct Case
    {
        const char* name;
        KivBut* button;
        std::vector<int> codes;
        int listedBank; // the bank the list shows afterwards
    };

    // BANK B comes first and BANK A last, so every click in between must leave bank B listed
    // (`listedBank` 1). OK reports nothing to the panel's recorder.
    const Case cases[] = {
        { "BANK B", panel.bankBButton.get(), { 200 }, 1 },
        { "FILE", panel.fileButton.get(), { 890 }, 1 },
        { "MIDI", panel.midiButton.get(), { 891 }, 1 },
        { "PRESETS", panel.presetsButton.get(), { 201 }, 1 },
        { "OK (the owner listens to it)", panel.okButton.get(), {}, 1 },
        { "BANK A", panel.bankAButton.get(), { 200 }, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        editor.click (*c.button);
        EXPECT_EQ (reports.take(), c.codes);
        // No button here changes the list's filter. It stays at all 128 programs, and row 127's
        // bank shows which bank is listed.
        EXPECT_EQ (panel.grid->filterMode, 0);
        EXPECT_EQ (panel.grid->rowCount, 128);
        EXPECT_EQ (panel.grid->getRowBank (127), c.listedBank);
    }

    // The switch reports each click on its LED; the owner keeps the setting in step.
    editor.mouse.click (*panel.useLoadedSwitch, 5, 8);
    EXPECT_EQ (reports.take(), std::vector<int> { 206 });
    // After this single click on the LED the switch reads as on, besides reporting code 206.
    EXPECT_TRUE (panel.useLoadedSwitch->isOn);
}
