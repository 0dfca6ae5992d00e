/*
 * Decodes the five artwork images from the compiled-in data through Drawing::artwork, whose image
 * cache decodes each picture only once however many of these objects are made.
 */
#include "core/texts/KivResor.h"

#include "core/texts/Drawing.h"

#include <ArtworkData.h>

using Drawing::artwork;

KivResor::KivResor()
    : strip (artwork (ArtworkData::panel_strip_png, ArtworkData::panel_strip_pngSize)),
      whiteKey (artwork (ArtworkData::white_key_png, ArtworkData::white_key_pngSize)),
      whiteKeyPressed (artwork (ArtworkData::white_key_down_png, ArtworkData::white_key_down_pngSize)),
      blackKey (artwork (ArtworkData::black_key_png, ArtworkData::black_key_pngSize)),
      blackKeyPressed (artwork (ArtworkData::black_key_down_png, ArtworkData::black_key_down_pngSize))
{
}
