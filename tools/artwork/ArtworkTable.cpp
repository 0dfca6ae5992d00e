#include "ArtworkTable.h"
#include "Painters.h"

// Every picture of the compiled-in artwork: file, size, frame layout, painter. The build reads the
// file names from this table (one entry per line, file name first), so this is the only list.
// Single pictures: frame = whole image, pitch = width, one frame.
const ArtworkEntry artworkTable[] = {
    // Parameter controls (knob, drop-down, toggle) and the LED switch
    { "knob_strip.png", 3188, 56, 56, 56, 58, 55, Painters::knobStrip },
    { "combo_box.png", 200, 18, 200, 18, 200, 1, Painters::comboBox },
    { "combo_arrow.png", 14, 18, 14, 18, 14, 1, Painters::comboArrow },
    { "combo_frame.png", 113, 17, 113, 17, 113, 1, Painters::comboFrame },
    { "toggle.png", 74, 20, 37, 20, 36, 2, Painters::toggle },
    { "led.png", 28, 9, 14, 9, 15, 2, Painters::led },
    // Program display and program list
    { "lcd_background.png", 325, 80, 325, 80, 325, 1, Painters::lcdBackground },
    { "lcd_overlay.png", 210, 66, 210, 66, 210, 1, Painters::lcdOverlay },
    { "list_background.png", 246, 360, 246, 360, 246, 1, Painters::listBackground },
    { "list_thumb.png", 14, 31, 14, 31, 14, 1, Painters::listThumb },
    // Program page
    { "page_tile.png", 300, 100, 300, 100, 300, 1, Painters::pageTile },
    { "page_heading.png", 348, 56, 348, 56, 348, 1, Painters::pageHeading },
    { "page_lower.png", 179, 52, 179, 52, 179, 1, Painters::pageLower },
    { "side_left.png", 28, 684, 28, 684, 28, 1, Painters::sideLeft },
    { "side_right.png", 28, 684, 28, 684, 28, 1, Painters::sideRight },
    // Envelope editor, key-zone strip and octave selector
    { "env_grid.png", 218, 73, 218, 73, 218, 1, Painters::envGrid },
    { "env_grid_overlay.png", 210, 66, 210, 66, 210, 1, Painters::envGridOverlay },
    { "mini_keyboard.png", 269, 18, 269, 18, 269, 1, Painters::miniKeyboard },
    // Caption strip of the library window (minimise, full screen, close at x 0, 18, 36)
    { "caption_strip.png", 54, 30, 17, 15, 18, 3, Painters::captionStrip },
    // About box
    { "about_picture.png", 460, 260, 460, 260, 460, 1, Painters::aboutPicture },
    { "about_second.png", 389, 162, 389, 162, 389, 1, Painters::aboutSecond },
    // Global settings page
    { "close_box.png", 30, 30, 30, 30, 30, 1, Painters::closeBox },
    // Sequencer page
    { "seq_background.png", 458, 155, 458, 155, 458, 1, Painters::seqBackground },
    // Keyboard panel
    { "keyboard_handle.png", 100, 20, 100, 20, 100, 1, Painters::keyboardHandle },
    { "wheel_well.png", 81, 206, 81, 206, 81, 1, Painters::wheelWell },
    { "wheel_strip.png", 1891, 200, 55, 200, 54, 35, Painters::wheelStrip },
    { "value_plate.png", 27, 13, 27, 13, 27, 1, Painters::valuePlate },
    // Shared images of the device state
    { "panel_strip.png", 1440, 78, 1440, 78, 1440, 1, Painters::panelStrip },
    { "white_key.png", 25, 152, 25, 152, 25, 1, Painters::whiteKey },
    { "white_key_down.png", 25, 152, 25, 152, 25, 1, Painters::whiteKeyDown },
    { "black_key.png", 16, 100, 16, 100, 16, 1, Painters::blackKey },
    { "black_key_down.png", 16, 100, 16, 100, 16, 1, Painters::blackKeyDown },
    // Librarian
    { "libbutton_body.png", 200, 48, 200, 48, 200, 1, Painters::libButtonBody },
    { "libbutton_cap.png", 10, 48, 10, 48, 10, 1, Painters::libButtonCap },
    { "selector_skin.png", 100, 18, 100, 18, 100, 1, Painters::selectorSkin },
    { "liblist_thumb.png", 36, 43, 36, 43, 36, 1, Painters::libListThumb },
};

const int artworkTableSize = (int) (sizeof (artworkTable) / sizeof (artworkTable[0]));
