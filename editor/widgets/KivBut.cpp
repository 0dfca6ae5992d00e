/*
 * A button with three kinds of drawing chosen by its style. Style 5 paints its own face, bevel and
 * text and swaps them while pressed. Styles 130, 135 and 140 hold a child TextButton whose clicks
 * arrive through buttonClicked, with the text drawn over it by paintOverChildren. Every path ends
 * in notifyListeners, which calls a copy of the registered listeners taken under the lock.
 */
#include "editor/widgets/KivBut.h"

KivBut::KivBut (const juce::String& t, int id, int s)
    : text (t), buttonId (id), style (s)
{
}

KivBut::~KivBut() = default;

namespace
{
// A one-pixel frame: the top and left edges in one colour, the bottom and right in the other.
void drawBevel (juce::Graphics& g, int w, int h, juce::uint32 topLeft, juce::uint32 bottomRight)
{
    g.setColour (juce::Colour (topLeft));
    // Half-pixel offsets fill whole pixel rows and columns, and each line stops one pixel short of
    // the corners.
    g.drawLine (1.0f, 0.5f, (float) w - 1.0f, 0.5f, 1.0f);
    g.drawLine (0.5f, 1.0f, 0.5f, (float) h - 1.0f, 1.0f);
    g.setColour (juce::Colour (bottomRight));
    g.drawLine (1.0f, (float) h - 0.5f, (float) w - 1.0f, (float) h - 0.5f, 1.0f);
    g.drawLine ((float) w - 0.5f, 1.0f, (float) w - 0.5f, (float) h - 1.0f, 1.0f);
}
} // namespace

void KivBut::setBoundsAndStyle (int x, int y, int w, int h, bool applyBounds)
{
    // Only these three styles get a child TextButton. Other styles keep whatever colours and font
    // they already had.
    const bool hasInnerButton = style == 130 || style == 135 || style == 140;

    if (style == 5)
    {
        topLeftEdgeColour = 0xff000000;
        bottomRightEdgeColour = 0xff000000;
        faceColour = 0xff202d31;
        pressedFaceColour = 0xff040405;
        textColour = 0xffffffff;
        pressedTextColour = 0xffffffff;
        fontHeight = 13.0f;
    }
    else if (style == 130 || style == 135)
    {
        textColour = pressedTextColour = 0xff000000;
        fontHeight = 12.0f;
    }
    else if (style == 140)
    {
        textColour = pressedTextColour = 0xffffffff;
        fontHeight = 13.0f;
    }

    if (hasInnerButton)
    {
        // Made once; later calls only move it.
        if (innerButton == nullptr)
        {
            innerButton = std::make_unique<juce::TextButton>();
            innerButton->setColour (juce::TextButton::buttonColourId,
                                    juce::Colour (style == 140 ? 0xff5a6163 : 0xffacaaae));
            innerButton->setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
            innerButton->addListener (this);
            addAndMakeVisible (*innerButton);
        }

        // For style 140 at h = 20 the child spans y -5..18, so its face stops 2 pixels above the
        // bottom and its top edge is cut off. Styles 130 and 135 span -3..23, so both edges fall
        // outside.
        if (style == 140)
            innerButton->setBounds (0, -5, w, h + 3);
        else
            innerButton->setBounds (0, -3, w, h + 6);
    }

    // With applyBounds false the child is still laid out from w and h, while the button keeps its
    // own bounds.
    if (applyBounds)
        setBounds (x, y, w, h);
}

void KivBut::addListener (kivbutChangeListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    // A listener added twice is called once.
    listeners.addIfNotAlreadyThere (listener);
}

void KivBut::notifyListeners()
{
    juce::Array<kivbutChangeListener*> toCall;

    {
        const juce::ScopedLock sl (listenerLock);
        // Copied under the lock and called outside it, so callbacks run without holding it, and
        // changes to the list during them do not disturb the loop.
        toCall = listeners;
    }

    juce::Component::SafePointer<KivBut> self (this);

    // The most recently added listener is called first.
    for (int i = toCall.size(); --i >= 0;)
    {
        toCall.getUnchecked (i)->kivbutClicked (this);

        // A listener may delete the button. The SafePointer then becomes null and the remaining
        // listeners are skipped.
        if (self == nullptr)
            return;
    }
}

void KivBut::mouseDown (const juce::MouseEvent&)
{
    // These styles take their clicks from the child button through buttonClicked.
    if (style == 130 || style == 135)
        return;

    isPressed = true;
    repaint();
    // Self-drawn styles notify on the press, while the child TextButton calls buttonClicked on
    // release.
    notifyListeners();
}

void KivBut::mouseUp (const juce::MouseEvent&)
{
    if (style == 130 || style == 135)
        return;

    isPressed = false;
    repaint();
}

void KivBut::buttonClicked (juce::Button*)
{
    notifyListeners();
}

void KivBut::paint (juce::Graphics& g)
{
    // Only style 5 draws itself. The others show the child button with paintOverChildren's text,
    // or nothing.
    if (style != 5)
        return;

    const int w = getWidth(), h = getHeight();
    g.setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));

    if (! isPressed)
    {
        g.setColour (juce::Colour (faceColour));
        // Inset by 1 pixel, so the bevel draws on the border around the face.
        g.fillRoundedRectangle (1.0f, 1.0f, (float) w - 2.0f, (float) h - 2.0f, 1.0f);
        g.setColour (juce::Colour (textColour));
        g.drawText (text, 0, 0, w, h, juce::Justification::centred, true);
        drawBevel (g, w, h, topLeftEdgeColour, bottomRightEdgeColour);
    }
    else
    {
        g.setColour (juce::Colour (pressedFaceColour));
        g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 4.0f);
        // Swapped bevel colours and text shifted one pixel down and right make the button look
        // pushed in.
        drawBevel (g, w, h, bottomRightEdgeColour, topLeftEdgeColour);
        g.setColour (juce::Colour (pressedTextColour));
        g.drawText (text, 1, 1, w, h, juce::Justification::centred, true);
    }
}

void KivBut::paintOverChildren (juce::Graphics& g)
{
    if (innerButton == nullptr)
        return;

    // Centred on the part of the face that shows: style 140's face ends two pixels above the
    // button's bottom.
    g.setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));
    g.setColour (juce::Colour (textColour));
    // The child has no text of its own. For styles 130 and 135 the intersection is the whole
    // button.
    g.drawText (text, innerButton->getBounds().getIntersection (getLocalBounds()), juce::Justification::centred, false);
}
