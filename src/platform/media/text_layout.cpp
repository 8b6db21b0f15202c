/*
 * Turns UTF-8 text into a white image with alpha, or finds only its size. renderText() asks the
 * label cache first and calls drawText() on a miss. drawText() and measureText() both go through
 * layOutLines(), which cuts the text at newlines, has layoutLine() split each line into runs, and
 * hands each run to a callback that draws or measures it. Both therefore use the same runs, fonts
 * and line heights. The platform's font library supplies the faces, the open fonts and the cache,
 * so the platform must be up before text is drawn or measured.
 */
#include "platform/media/text_layout.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/media/image.h"
#include "platform/media/internal/font_library.h"
#include "platform/media/internal/label_cache.h"
#include "platform/media/internal/sdl_objects.h"
#include "platform/platform_context.h"

namespace quibo {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool isIgnorable(hb_unicode_general_category_t category, char32_t c) {
  // Variation selectors (U+FE00 to U+FE0F) are classed as marks, not as format characters, so they
  // need a range of their own.
  return category == HB_UNICODE_GENERAL_CATEGORY_CONTROL || category == HB_UNICODE_GENERAL_CATEGORY_FORMAT ||
         (c >= 0xFE00 && c <= 0xFE0F);
}

// Characters that belong with whatever stands before them: spaces, punctuation, digits, marks.
bool followsNeighbour(hb_script_t script) {
  return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

std::string scriptTag(hb_script_t script) {
  // hb_tag_to_string writes four letters and no terminator; the fifth zero ends the string.
  char tag[5] = {0, 0, 0, 0, 0};
  hb_tag_to_string(hb_script_to_iso15924_tag(script), tag);
  return tag;
}

// Gives one embedding level per character: even levels read left to right, odd ones right to left.
std::vector<FriBidiLevel> bidiLevels(const std::u32string& text) {
  const auto n = static_cast<FriBidiStrIndex>(text.size());
  std::vector<FriBidiCharType> types(text.size());
  std::vector<FriBidiBracketType> brackets(text.size());
  std::vector<FriBidiLevel> levels(text.size(), 0);
  // Both types are 32-bit code points, so the text is passed on without a copy.
  const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
  fribidi_get_bidi_types(chars, n, types.data());
  fribidi_get_bracket_types(chars, n, types.data(), brackets.data());
  FriBidiParType direction = FRIBIDI_PAR_ON;
  // A return of 0 means failure; the line is then treated as plain left to right.
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()) == 0)
    std::fill(levels.begin(), levels.end(), FriBidiLevel{0});
  return levels;
}

// Rule L2 of the bidi algorithm over whole runs: from the highest level down to the lowest odd one,
// reverse every stretch of runs at that level or above.
void reorderRuns(std::vector<TextRun>& runs) {
  if (runs.empty()) return;
  // Without an odd level lowestOdd stays at 255, above the levels that occur, so the loop below
  // never runs and the order stands.
  int highest = 0, lowestOdd = 255;
  for (const TextRun& r : runs) {
    highest = std::max(highest, r.level);
    if (r.level % 2 == 1) lowestOdd = std::min(lowestOdd, r.level);
  }
  // Runs A0 B1 C2 D1 (name and level): level 2 reverses C alone, level 1 reverses B C D, and the
  // screen order is A D C B. Characters inside a run stay in logical order; the font's direction
  // setting takes care of them.
  for (int level = highest; level >= lowestOdd; --level) {
    for (std::size_t i = 0; i < runs.size();) {
      if (runs[i].level < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < runs.size() && runs[j].level >= level) ++j;
      std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
}

// Two chains may hold the same face of the same file.
bool sameFace(const FontFace* a, const FontFace* b) {
  // Comparing pointers alone would split a run, and so break its shaping, where a line mixes faces
  // from the general and the Han chain.
  return a == b || (a && b && a->file == b->file && a->index == b->index);
}

/// RGBA pixels being drawn into, rows from the top.
struct RgbaCanvas {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// Copies the alpha of `run` into `target` at (x, y), keeping the larger alpha where glyphs touch.
void mergeAlpha(RgbaCanvas& target, SDL_Surface* run, int x, int y) {
  // A known 32-bit format lets the loop take alpha from the top byte of each pixel, whatever
  // format the run came in.
  const SurfacePtr argb(SDL_ConvertSurfaceFormat(run, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb) return;
  SDL_LockSurface(argb.get());
  for (int row = 0; row < argb->h; ++row) {
    const int ty = y + row;
    if (ty < 0 || ty >= target.height) continue;
    // The pitch is in bytes and may exceed the row's width, so the row offset is added before the
    // cast to pixels.
    const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + row * argb->pitch);
    Uint8* dst = target.pixels.data() + static_cast<std::size_t>(ty) * static_cast<std::size_t>(target.width) * 4;
    for (int col = 0; col < argb->w; ++col) {
      const int tx = x + col;
      if (tx < 0 || tx >= target.width) continue;
      const auto alpha = static_cast<Uint8>(src[col] >> 24);
      Uint8* p = dst + tx * 4;  // bytes r, g, b, a
      // Only alpha is written, as the canvas is already white. Taking the larger value keeps the
      // transparent edge of one run from erasing a glyph of its neighbour.
      p[3] = std::max(p[3], alpha);
    }
  }
  SDL_UnlockSurface(argb.get());
}

}  // namespace

std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length; 0 marks a stray continuation byte or an
    // impossible lead.
    int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > s.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) valid = false;
      // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
      c = (c << 6) | (next & 0x3F);
    }
    // The smallest code point that needs this length; anything below it is an overlong form and is
    // refused.
    const char32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : length == 4 ? 0x10000 : 0;
    if (!valid || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out.push_back(kReplacement);
      // Only the lead byte is skipped, so decoding picks up again at the next byte: C0 80 yields
      // two replacement characters, and a valid character after a broken lead is kept.
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

// Expects code points as decodeUtf8() makes them, with no surrogates and nothing above U+10FFFF,
// since it checks neither.
std::string encodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

LineLayout layoutLine(std::string_view utf8Line, FontLibrary& library, std::string_view fontName) {
  LineLayout layout;
  const std::u32string text = decodeUtf8(utf8Line);
  if (text.empty()) return layout;
  const std::vector<FontFace>& chain = library.chain(fontName);
  const std::vector<FriBidiLevel> levels = bidiLevels(text);
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();

  // Scripts: characters of no script of their own take the one before them (or after, at the start).
  std::vector<hb_script_t> scripts(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) scripts[i] = hb_unicode_script(unicode, text[i]);
  // Latin stands in when no character of the line has a script of its own, as in "123".
  hb_script_t carried = HB_SCRIPT_LATIN;
  for (hb_script_t s : scripts)
    if (!followsNeighbour(s)) {
      carried = s;
      break;
    }
  // In a line that opens with a bracket before Arabic, the bracket becomes Arabic too and stays in
  // the same run.
  for (hb_script_t& s : scripts) {
    if (followsNeighbour(s)) s = carried;
    else carried = s;
  }

  // Han characters take the regional forms that the rest of the line suggests: kana make it Japanese,
  // hangul Korean, and otherwise Chinese (the game's Chinese texts are simplified).
  const bool kana = std::any_of(scripts.begin(), scripts.end(), [](hb_script_t s) { return s == HB_SCRIPT_HIRAGANA || s == HB_SCRIPT_KATAKANA; });
  const bool hangul = std::any_of(scripts.begin(), scripts.end(), [](hb_script_t s) { return s == HB_SCRIPT_HANGUL; });
  // Unified Han code points are shared between languages, so the code point alone cannot choose
  // the right glyph shape; the order of faces in the chain does.
  const std::vector<FontFace>& hanChain = library.chain(fontName, kana ? "ja" : hangul ? "ko" : "zh-cn");

  std::vector<const FontFace*> faces(text.size(), nullptr);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (hb_unicode_script(unicode, c) == HB_SCRIPT_HAN) {
      // When the Han chain lacks the character, it falls through to the general chain below.
      if ((faces[i] = library.faceFor(hanChain, c))) continue;
    }
    const auto category = hb_unicode_general_category(unicode, c);
    const FontFace* previous = i > 0 ? faces[i - 1] : nullptr;
    const bool neighbourly = followsNeighbour(hb_unicode_script(unicode, c)) || isIgnorable(category, c);
    // Staying with the previous face keeps spaces and marks in their neighbour's run, where
    // shaping can place a mark on its base. Ignorable characters stay even if the face lacks them,
    // as they need no glyph.
    if (neighbourly && previous && (previous->covers(c) || isIgnorable(category, c))) {
      faces[i] = previous;
      continue;
    }
    faces[i] = library.faceFor(chain, c);
    if (!faces[i]) {
      if (isIgnorable(category, c)) {
        // Not reported as missing, since nothing visible is lost. At the start of a line this
        // leaves nullptr, for which layOutLines() takes the first face.
        faces[i] = previous;
      } else {
        layout.missing.push_back(c);
        // The character still gets a face, so it stays in the line and takes part in its layout.
        faces[i] = previous ? previous : (chain.empty() ? nullptr : &chain.front());
      }
    }
  }

  for (std::size_t i = 0; i < text.size(); ++i) {
    const int level = levels[i];
    // For i = 0 the empty run list ends the test early, so i - 1 is not evaluated there.
    const bool startsRun = layout.runs.empty() || layout.runs.back().level != level ||
                           !sameFace(faces[i], faces[i - 1]) || scripts[i] != scripts[i - 1];
    if (startsRun) {
      TextRun run;
      run.level = level;
      run.rightToLeft = level % 2 == 1;
      run.script = scriptTag(scripts[i]);
      // Points at a face held by the font library, so a layout must not outlive the library's
      // chains.
      run.face = faces[i];
      layout.runs.push_back(std::move(run));
    }
    layout.runs.back().characters.push_back(text[i]);
  }
  // Has to come last: the loop above compares neighbours in logical order.
  reorderRuns(layout.runs);
  return layout;
}

namespace {

/// The height and width of a line, as its runs come.
struct LineBox {
  int ascent = 0;
  int descent = 0;
  int width = 0;
};

/// Lays out each line of `utf8` and hands every run, its font set to the run's size, direction and
/// script, with the run's UTF-8 and the line's index, to `place`, which returns the run's width or
/// nothing to leave it out. The characters no face has go to `missing`. Empty when no font is there.
template <typename Place>
std::vector<LineBox> layOutLines(std::string_view utf8, std::string_view fontName, int pixelSize, bool bold,
                                 std::vector<char32_t>& missing, Place&& place) {
  std::vector<LineBox> lines;
  FontLibrary& library = platform().fonts();
  const std::vector<FontFace>& chain = library.chain(fontName);
  if (chain.empty()) return lines;
  TTF_Font* primary = library.open(chain.front(), pixelSize, bold);
  if (!primary) return lines;
  // Each line starts from the primary font's height, so a blank line still takes up room. SDL_ttf
  // gives the descent as a negative number, hence the minus.
  const LineBox empty{TTF_FontAscent(primary), -TTF_FontDescent(primary), 0};
  std::size_t start = 0;
  // `<=` lets a trailing newline count: for "a\n" start reaches 2, the size, and a second, blank
  // line is added before the break.
  while (start <= utf8.size()) {
    const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
    const LineLayout layout = layoutLine(utf8.substr(start, end - start), library, fontName);
    missing.insert(missing.end(), layout.missing.begin(), layout.missing.end());
    LineBox line = empty;
    for (const TextRun& run : layout.runs) {
      TTF_Font* font = library.open(run.face ? *run.face : chain.front(), pixelSize, bold);
      if (!font) continue;
      // Direction and script stay set on the font after the call, so they are set for each run,
      // and `place` must use the font before the next run changes them.
      TTF_SetFontDirection(font, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
      TTF_SetFontScriptName(font, run.script.c_str());
      // lines.size() is the index of the line being built, as it is pushed only after its runs.
      const std::optional<int> width = place(font, encodeUtf8(run.characters), lines.size());
      if (!width) continue;
      // A fallback face taller than the primary one makes the whole line taller; runs that were
      // left out do not count.
      line.ascent = std::max(line.ascent, TTF_FontAscent(font));
      line.descent = std::max(line.descent, -TTF_FontDescent(font));
      line.width += *width;
    }
    lines.push_back(line);
    if (end == utf8.size()) break;
    start = end + 1;
  }
  return lines;
}

struct DrawnRun {
  SurfacePtr surface;
  int ascent = 0;
};

RenderedText drawText(std::string_view utf8, std::string_view fontName, int pixelSize, bool bold, LineAlign align) {
  RenderedText result;
  const SDL_Color white{255, 255, 255, 255};
  std::vector<std::vector<DrawnRun>> runs;  // by line
  const std::vector<LineBox> lines =
      layOutLines(utf8, fontName, pixelSize, bold, result.missing,
                  [&](TTF_Font* font, const std::string& text, std::size_t line) -> std::optional<int> {
                    // Grown on demand, since a line without a drawable run never gets here.
                    if (runs.size() <= line) runs.resize(line + 1);
                    SurfacePtr surface(TTF_RenderUTF8_Blended(font, text.c_str(), white));
                    if (!surface) return std::nullopt;
                    const int width = surface->w;
                    // The ascent is kept beside the surface because it is needed later to line up
                    // baselines, after the font has been used for other runs.
                    runs[line].push_back({std::move(surface), TTF_FontAscent(font)});
                    return width;
                  });
  // Trailing lines without runs have no entry yet, and the drawing loop indexes `runs` by line.
  runs.resize(lines.size());

  int width = 0, height = 0;
  for (const LineBox& line : lines) {
    width = std::max(width, line.width);
    height += line.ascent + line.descent;
  }
  // Otherwise the image stays nullptr, while the missing characters are still returned.
  if (width > 0 && height > 0) {
    // White everywhere, transparent until a glyph covers it.
    RgbaCanvas target{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255)};
    for (std::size_t alpha = 3; alpha < target.pixels.size(); alpha += 4) target.pixels[alpha] = 0;
    int y = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
      const LineBox& line = lines[l];
      int x = align == LineAlign::Left ? 0 : align == LineAlign::Right ? width - line.width : (width - line.width) / 2;
      for (const DrawnRun& run : runs[l]) {
        // Puts every run on one baseline: with a line ascent of 20, a run whose ascent is 15 is
        // drawn 5 pixels lower.
        mergeAlpha(target, run.surface.get(), x, y + line.ascent - run.ascent);
        // Runs are already in visual order, so x only moves right.
        x += run.surface->w;
      }
      y += line.ascent + line.descent;
    }
    result.image = Image::fromRgba(std::string(utf8.substr(0, 32)), width, height, std::move(target.pixels));
  }
  return result;
}

}  // namespace

RenderedText renderText(std::string_view utf8, std::string_view fontName, int pixelSize, bool bold, LineAlign align) {
  // The key must hold everything that changes the picture; a new drawing parameter has to be added
  // here, or labels that differ would share one image.
  std::string key(utf8);
  key += '\x1f';
  key += fontName;
  // The letter also separates the two numbers: size 24, regular, centred ends in "24r1".
  key += '\x1f' + std::to_string(pixelSize) + (bold ? 'b' : 'r') + std::to_string(static_cast<int>(align));
  LabelCache& labels = platform().fonts().labels();
  // The copy shares the cached image, so changing its pixels would change the label for its other
  // users. Missing characters are kept as well and reported on each call.
  if (const RenderedText* kept = labels.find(key)) return *kept;
  RenderedText drawn = drawText(utf8, fontName, pixelSize, bold, align);
  labels.keep(key, drawn);
  return drawn;
}

TextSize measureText(std::string_view utf8, std::string_view fontName, int pixelSize, bool bold) {
  TextSize size;
  std::vector<char32_t> missing;
  const std::vector<LineBox> lines =
      layOutLines(utf8, fontName, pixelSize, bold, missing, [](TTF_Font* font, const std::string& text, std::size_t) -> std::optional<int> {
        int width = 0, height = 0;
        if (TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return std::nullopt;
        return width;
      });
  for (const LineBox& line : lines) {
    // Widest line and summed heights, the same sums drawText() uses for its canvas.
    size.width = std::max(size.width, line.width);
    size.height += line.ascent + line.descent;
  }
  return size;
}

}  // namespace quibo
