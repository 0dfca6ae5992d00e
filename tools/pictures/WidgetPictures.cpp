// The widget sheet at full size, at the editor's default window scale (0.8) and at half size, and
// each widget of it on its own.
#include "Pictures.h"
#include "WidgetSheet.h"

static const PictureSet widgetPictures ("widgets", [] (PictureContext& pictures)
{
    for (const float scale : { 1.0f, 0.8f, 0.5f })
    {
        WidgetSheet sheet (pictures.processor, scale);
        const auto suffix = "_" + juce::String (scale, 1);

        pictures.write (sheet, "sheet" + suffix);

        for (const auto& [name, widget] : sheet.namedWidgets())
            pictures.write (sheet, widget->getBoundsInParent().expanded (4), name + suffix);
    }
});
