#include "NoticeFlowCheck.h"
#include "DesktopInput.h"
#include "HostWindow.h"
#include "PluginSettings.h"
#include "Vst2EntryCheck.h"

#include <vector>

namespace
{
// Where the plug-in keeps the notices that no editor has said yet.
juce::File noticesFile() { return settingsFolder().getChildFile ("notices.txt"); }

// A settings list that lost its content and a bank-copy file cut inside its first bank: each is
// set aside by the instance that reads it, with a notice.
void damage (const char* name, size_t size)
{
    settingsFolder().createDirectory();
    settingsFolder().getChildFile (name).replaceWithData (juce::MemoryBlock (size, true).getData(), size);
}

void damageDataFile() { damage ("P08_data.dat", 50000); }
void damageSettingsFile() { damage ("phplugkiv.dat", 4096); }

// The editor's message box as the screen shows it: a box of 460 x 100 in the middle of the
// editor, black inside a grey border, its line of text at the top and OK at the lower right.
struct MessageBox
{
    explicit MessageBox (const juce::Component& editor)
    {
        const auto e = editor.getScreenBounds();
        x = e.getX() + (e.getWidth() - 460) / 2;
        y = e.getY() + (e.getHeight() - 100) / 2;
    }

    bool isShown() const
    {
        return DesktopInput::pixelAt (x + 230, y) == border && DesktopInput::pixelAt (x, y + 50) == border
            && DesktopInput::pixelAt (x + 20, y + 50) == 0;
    }

    std::vector<unsigned int> text() const { return DesktopInput::pixelsIn (x + 10, y + 10, 440, 24); }

    void pressOk() const { DesktopInput::click (x + 460 - 62, y + 76); }

    static constexpr unsigned int border = 0x777777;
    int x = 0, y = 0;
};

// The boxes the editor shows once it is on screen, each answered with OK: each box must say
// something else than the one before it. -1 when the editor did not show, or a box did not
// answer. Where boxes are `expected`, the first is waited for; otherwise the editor's first
// picture (its FILE button painted), which shows any box it has, is looked at.
int boxesShown (juce::Component& editor, bool expected)
{
    const auto fileButton = editor.getScreenPosition() + juce::Point<int> (152, 11);

    if (! runUntil ([&] { return DesktopInput::pixelAt (fileButton.x, fileButton.y) != 0; }))
        return -1;

    const MessageBox box (editor);
    int shown = 0;

    if (expected)
        runUntil ([&] { return box.isShown(); });

    while (box.isShown() && shown < 5)
    {
        ++shown;
        const auto said = box.text();
        box.pressOk();

        if (! runUntil ([&] { return ! box.isShown() || box.text() != said; }))
            return -1;
    }

    return shown;
}

// A host window that nobody sees: the first instance's editor is placed in it, and another
// instance's editor then comes on screen.
enum class Unseen
{
    no,
    neverShown,            // made with its editor and never shown
    shownAndHiddenAtOnce,  // shown and hidden again before the message loop runs
};

struct Flow
{
    const char* what;
    bool vst3, vst2;
    int files;                                                   // set aside: 1 (the bank copies) or 2
    std::function<void (juce::AudioPluginInstance&)> beforeOpen; // what the host does first
    bool scan;                                                   // the instance is deleted unseen and another opens the editor
    Unseen unseen = Unseen::no;
};

// The editor of `p` in a host window that is on the desktop but not on screen.
std::unique_ptr<juce::DocumentWindow> openUnseenHostWindow (juce::AudioPluginInstance& p, Unseen how)
{
    auto* editor = p.createEditorIfNeeded();

    if (editor == nullptr)
        return {};

    // The title bar is chosen before the window is on the desktop: JUCE maps a window whose title
    // bar changes once it is there (it brings it to the front), shown or not.
    auto window = std::make_unique<juce::DocumentWindow> ("host", juce::Colours::black, 0, false);
    window->setUsingNativeTitleBar (true);
    window->setContentOwned (editor, true);
    window->setTopLeftPosition (20, 20);
    window->addToDesktop();

    if (how == Unseen::shownAndHiddenAtOnce)
    {
        window->setVisible (true);
        window->setVisible (false);
    }

    return window;
}
} // namespace

void checkNoticeFlows (juce::AudioPluginFormat& format, const juce::String& path, const juce::String& tag, bool isVst3,
                       const std::function<void (bool, const juce::String&)>& check)
{
    const auto nothing = [] (juce::AudioPluginInstance&) {};
    const auto hasEditorFirst = [] (juce::AudioPluginInstance& p) { p.hasEditor(); };
    const auto sizeFirst = [] (juce::AudioPluginInstance& p)
    {
        struct Effect final : juce::ExtensionsVisitor
        {
            void visitVSTClient (const VSTClient& client) override { pointer = client.getAEffectPtr(); }
            void* pointer = nullptr;
        } effect;

        p.getExtensions (effect);
        askVst2EditorSize (effect.pointer);
    };

    // JUCE's VST 2 hosting asks the editor's size before it opens it (and again after): every
    // VST 2 flow here is one where the size is asked first.
    const Flow flows[] = {
        { "editor opened at once", true, false, 1, nothing, false },
        { "hasEditor() first", true, false, 1, hasEditorFirst, false },
        { "editor size asked first, then opened", false, true, 1, sizeFirst, false },
        { "a scan (hasEditor(), no editor opened), then another instance's editor", true, false, 1, hasEditorFirst, true },
        { "a scan (editor size asked, no editor opened), then another instance's editor", false, true, 1, sizeFirst, true },
        { "two files set aside at once, hasEditor() first", true, false, 2, hasEditorFirst, false },
        { "two files set aside at once", false, true, 2, nothing, false },
        // JUCE's VST 2 hosting opens the plug-in's editor in its window as soon as the window is
        // on the desktop; its VST3 hosting only once the window is shown.
        { "the first editor in a host window never shown, then another instance's editor", false, true, 1, nothing, false,
          Unseen::neverShown },
        { "the first editor in a host window shown and hidden at once, then another instance's editor", true, true, 1, nothing,
          false, Unseen::shownAndHiddenAtOnce },
    };

    // The description as a host keeps it from an earlier scan.
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, path);

    if (found.isEmpty())
    {
        check (false, tag + "plug-in found for the notices");
        return;
    }

    const auto create = [&]
    {
        juce::String error;
        return format.createInstanceFromDescription (*found[0], 44100.0, 512, error);
    };

    for (const auto& flow : flows)
    {
        if (! (isVst3 ? flow.vst3 : flow.vst2))
            continue;

        const auto what = tag + "notices, " + flow.what + ": ";
        settingsFolder().deleteRecursively();
        damageDataFile();

        if (flow.files == 2)
            damageSettingsFile();

        auto p = create();

        if (p == nullptr)
        {
            check (false, what + "plug-in loads");
            continue;
        }

        flow.beforeOpen (*p);

        if (flow.scan)
        {
            p.reset();
            p = create();
        }

        // The unseen editor is left to the message loop for a while: the notice stays.
        std::unique_ptr<juce::AudioPluginInstance> first;
        std::unique_ptr<juce::DocumentWindow> unseenWindow;

        if (flow.unseen != Unseen::no)
        {
            unseenWindow = openUnseenHostWindow (*p, flow.unseen);
            check (unseenWindow != nullptr, what + "an editor in the unseen window");
            check (! runUntil ([] { return ! noticesFile().exists(); }, 600),
                   what + "the editor in the unseen window takes no notice");
            first = std::move (p);
            p = create();

            if (p == nullptr)
            {
                check (false, what + "a second instance loads");
                continue;
            }
        }

        auto window = openHostWindow (*p);
        const int shown = window != nullptr ? boxesShown (*window->getContentComponent(), true) : -1;
        check (shown == flow.files, what + "the editor on screen says " + juce::String (flow.files) + " notice(s), each once (shown: "
                                        + juce::String (shown) + ")");
        check (! noticesFile().exists(), what + "no notice is left in the settings folder");

        window.reset();
        window = openHostWindow (*p);
        const int again = window != nullptr ? boxesShown (*window->getContentComponent(), false) : -1;
        check (again == 0, what + "the editor opened again says nothing (shown: " + juce::String (again) + ")");
        window.reset();
        unseenWindow.reset();
    }

    settingsFolder().deleteRecursively();
}
