// A host's window that goes before the editor does: the X server destroys the editor's window
// with it. Nothing the plug-in asks or does about a window that has gone may raise an X error
// that reaches the process's error handler: it is the host's, and Xlib's default one ends the
// process.
#include "EditorWindowFixture.h"
#include "XEventQueue.h"
#include "XWindowTree.h"

#include "editor/widgets/OnScreenWatcher.h"
#include "editor/widgets/ViewableWindow.h"
#include "library/window/HostWindowTie.h"

namespace
{
void* handleOf (unsigned long window)
{
    return (void*) (juce::pointer_sized_uint) window;
}

using GoneHostWindow = DeviceLinkTest;
} // namespace

// What the editor asks about a host's windows, asked once the window has gone: answered as for a
// window that is not there, with no error.
TEST (GoneHostWindowQuestions, AWindowThatHasGoneIsAnsweredWithoutAnXError)
{
    struct Question
    {
        const char* what;
        std::function<bool (unsigned long)> answeredAsGone;
    };

    const Question questions[] = {
        { "whether it is viewable", [] (unsigned long w) { return ! ViewableWindow::isViewable (handleOf (w)); } },
        { "the host's top-level window around it", [] (unsigned long w) { return HostWindowTie::findHostWindow (handleOf (w)) == nullptr; } },
    };

    for (const auto& q : questions)
    {
        SCOPED_TRACE (q.what);
        XWindowTree::HostWindow hostWindow (400, 300);
        hostWindow.map();
        const auto id = hostWindow.id();
        ASSERT_NE (id, 0u);
        ASSERT_FALSE (q.answeredAsGone (id));

        XWindowTree::ErrorsReachingTheHandler errors;
        hostWindow.destroy();
        EXPECT_TRUE (q.answeredAsGone (id));
        XEventQueue::takeIn();
        EXPECT_EQ (errors.seen(), "");
    }
}

// An editor in a host's window that the host destroys before it closes the editor: whatever the
// editor goes through meanwhile (its watch of the window, a change painted) and its close raise no
// X error in the host.
TEST_F (GoneHostWindow, TheEditorRaisesNoXErrorInTheHostUntilItHasGone)
{
    struct Flow
    {
        const char* what;
        bool leftOpen;   // else closed at once
    };

    const Flow flows[] = {
        { "closed at once", false },
        { "left open past the watch's checks, a change painted meanwhile", true },
    };

    for (const auto& flow : flows)
    {
        SCOPED_TRACE (flow.what);
        XWindowTree::HostWindow hostWindow (1300, 800);
        ASSERT_NE (hostWindow.id(), 0u);
        EditorInstance instance { EditorInstance::NotOpened() };
        instance.openIn (hostWindow.id());
        hostWindow.map();
        auto& m = instance.main();
        ASSERT_TRUE (waitFor ([&] { return m.aboutPanel != nullptr; }));

        XWindowTree::ErrorsReachingTheHandler errors;
        hostWindow.destroy();

        if (flow.leftOpen)
        {
            EditorInstance::settle (OnScreenWatcher::pollMs + 100);
            m.showAboutPanel (false, 0);
            EditorInstance::settle (OnScreenWatcher::pollMs + 100);
        }

        instance.close();
        XEventQueue::takeIn();
        EXPECT_EQ (errors.seen(), "");
    }
}
