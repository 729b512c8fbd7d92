#pragma once
// A line of plain text as a sprite, drawn with a small built-in 5 x 7 pixel
// font (capitals, digits, space and . : - ! /; small letters are drawn as
// capitals, anything else as a space). It needs no font file, so tools and
// test views (a host's test advertisement) can label themselves anywhere.
//
//   Sprite* label = PixelText::create("TEST AD", 6, Color4B(255, 255, 255, 255));
//
// Each font pixel is `pixelSize` x `pixelSize` picture pixels; glyphs are one
// font pixel apart and the sprite's content size is the text's size.

#include <string>

#include "engine/base/Color.h"

namespace zv {

class Sprite;

class PixelText {
public:
    static constexpr int kGlyphWidth = 5, kGlyphHeight = 7, kSpacing = 1;

    static Sprite* create(const std::string& text, int pixelSize, const Color4B& color);
    // Picture width of `text` at `pixelSize` (0 for an empty text).
    static int widthOf(const std::string& text, int pixelSize);
    // The glyph's rows, top first, bit 4 the leftmost pixel; a space for a character it lacks.
    static const unsigned char* glyph(char c);
};

}  // namespace zv
