// content/textures/: one source per texture pack, an entry per line, to "data/ptx06/<pack>.ptx".
// An entry has a name, a kind (0 opaque, the default; 1 graded alpha; 2 one-bit alpha) and
// its pixels, from a PNG picture (a path from the source's folder) or a generator of the
// given "size" [width, height]; colours are "AARRGGBB":
//   {"name": "logo", "kind": 1, "png": "title/logo.png"}
//   {"name": "white", "size": [8, 8], "fill": "FFFFFFFF"}
//   {"name": "floor", "size": [64, 64], "checker": {"cell": 8, "colours": ["FF404040", "FFC0C0C0"]}}
//   {"name": "sky", "size": [4, 64], "gradient": {"top": "FF3060C0", "bottom": "FFC0E0FF"}}
//   {"name": "window", "kind": 1, "size": [32, 32], "frame": {"border": 2, "edge": "FFFFFFFF", "inside": "C0000040"}}
//   {"name": "fire", "kind": 1, "size": [32, 32], "spot": {"colour": "FFFF6020", "cells": 2}}
// Surfaces for maps, each tiling seamlessly, its grain from a "seed" (0 when left out) and its
// tones between two colours: "noise" (ground, grass: blotches of "cell" pixels with finer ones
// over them), "bricks" (stone courses of "brick" [w, h] pixels, every other row shifted by half,
// joined by "mortar") and "planks" (boards "width" pixels wide with a grain along them):
//   {"name": "grass", "size": [64, 64], "noise": {"cell": 16, "colours": ["FF2E5A1E", "FF6A9A3A"]}}
//   {"name": "stone", "size": [64, 64], "bricks": {"brick": [32, 16], "mortar": "FF505050", "colours": ["FF707070", "FFB0B0A8"]}}
//   {"name": "wood", "size": [64, 64], "planks": {"width": 16, "colours": ["FF5A3A20", "FF9A6A40"]}}
// A spot is a soft round light per cell of a cells x cells atlas, opaque in the middle and
// clear at the rim, its colour fading with its alpha (so it looks round added to a picture
// too); each further cell is a shade darker.
// Or a picture drawn by code, of its own size, by name (tools/HudTextures.h), some in a colour:
//   {"name": "word", "kind": 1, "drawn": "glyph atlas"}
//   {"name": "orlo", "kind": 1, "drawn": "face", "fill": "FFE0B090"}
// Captions go over the pixels in the game's own glyphs, each at [x, y] with a pixel height
// (16 when left out) and a colour (white when left out):
//   {"name": "yes", "kind": 1, "size": [64, 32], "fill": "C0000040", "text": [{"at": [8, 8], "text": "はい"}]}
// More than 256 colours are reduced to the entry's 256-colour palette.
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "tools/GameBuild.h"
#include "tools/HudTextures.h"
#include "tools/PtxWriter.h"
#include "tools/TextPainter.h"

namespace {

using namespace kvtools;

constexpr std::uint32_t kLargest = 4096;

std::uint32_t Colour(const SourceValue& v) {
    const std::string text = v.Text();
    if (text.size() != 8 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        v.Fail("expected a colour \"AARRGGBB\"");
    return static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
}

std::uint8_t Mix(std::uint32_t a, std::uint32_t b, int shift, double t) {
    const double x = ((a >> shift) & 0xFF) * (1 - t) + ((b >> shift) & 0xFF) * t;
    return static_cast<std::uint8_t>(x + 0.5);
}

RgbaImage ReadPng(StepContext& step, const SourceValue& where, const std::string& relative) {
    const std::string path = step.SourcePath(relative);
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) where.Fail("cannot read " + path + " as PNG");
    if (png.width == 0 || png.height == 0 || png.width > kLargest || png.height > kLargest) {
        png_image_free(&png);
        where.Fail(path + " is larger than " + std::to_string(kLargest) + " pixels a side");
    }
    png.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB
    RgbaImage image{png.width, png.height, std::vector<std::uint32_t>(static_cast<std::size_t>(png.width) * png.height)};
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        where.Fail("cannot read " + path + " as PNG");
    }
    return image;
}

std::uint32_t Blend(std::uint32_t a, std::uint32_t b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return static_cast<std::uint32_t>(Mix(a, b, 24, t)) << 24 | static_cast<std::uint32_t>(Mix(a, b, 16, t)) << 16 |
           static_cast<std::uint32_t>(Mix(a, b, 8, t)) << 8 | Mix(a, b, 0, t);
}

// A repeatable value in [0, 1) for a lattice point: the same seed gives the same picture.
double Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return (h & 0xFFFFFF) / 16777216.0;
}

// Smooth value noise over a lattice of cells of `cell` pixels that wraps every `w` x `h`
// pixels, so that the texture tiles without a seam.
double Noise(double x, double y, double cell, std::uint32_t w, std::uint32_t h, std::uint32_t seed) {
    const auto across = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::lround(w / cell)));
    const auto down = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::lround(h / cell)));
    const double gx = x * across / w, gy = y * down / h;
    const auto x0 = static_cast<std::uint32_t>(gx), y0 = static_cast<std::uint32_t>(gy);
    const double fx = gx - x0, fy = gy - y0;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const auto at = [&](std::uint32_t i, std::uint32_t j) { return Hash(i % across, j % down, seed); };
    const double top = at(x0, y0) * (1 - sx) + at(x0 + 1, y0) * sx;
    const double bottom = at(x0, y0 + 1) * (1 - sx) + at(x0 + 1, y0 + 1) * sx;
    return top * (1 - sy) + bottom * sy;
}

// Blotches of `cell` pixels with two finer octaves over them, in [0, 1].
double Fractal(double x, double y, double cell, std::uint32_t w, std::uint32_t h, std::uint32_t seed) {
    double sum = 0, weight = 0, amplitude = 1;
    for (int octave = 0; octave < 3 && cell >= 1; ++octave, cell /= 2, amplitude /= 2) {
        sum += Noise(x, y, cell, w, h, seed + static_cast<std::uint32_t>(octave)) * amplitude;
        weight += amplitude;
    }
    return weight > 0 ? sum / weight : 0;
}

std::array<std::uint32_t, 2> TwoColours(const SourceValue& colours) {
    if (!colours.IsArray() || colours.Size() != 2) colours.Fail("expected two colours");
    return {Colour(colours.At(0)), Colour(colours.At(1))};
}

std::uint32_t Seed(const SourceValue& generator) {
    return generator.Has("seed") ? static_cast<std::uint32_t>(generator["seed"].Int(0, 0xFFFF)) : 0u;
}

RgbaImage Generate(const SourceValue& entry) {
    if (entry.Has("drawn")) {
        RgbaImage image;
        const std::uint32_t colour = entry.Has("fill") ? Colour(entry["fill"]) : 0xFFFFFFFFu;
        if (!DrawnPicture(entry["drawn"].Text(), colour, image)) entry["drawn"].Fail("no picture is drawn by that name");
        return image;
    }
    const SourceValue size = entry["size"];
    if (!size.IsArray() || size.Size() != 2) size.Fail("expected [width, height]");
    const auto w = static_cast<std::uint32_t>(size.At(0).Int(1, kLargest));
    const auto h = static_cast<std::uint32_t>(size.At(1).Int(1, kLargest));
    if (entry.Has("fill")) {
        const std::uint32_t c = Colour(entry["fill"]);
        return GenerateImage(w, h, [c](std::uint32_t, std::uint32_t) { return c; });
    }
    if (entry.Has("checker")) {
        const SourceValue checker = entry["checker"];
        checker.AllowOnly({"cell", "colours"});
        const auto cell = static_cast<std::uint32_t>(checker["cell"].Int(1, kLargest));
        const SourceValue colours = checker["colours"];
        if (!colours.IsArray() || colours.Size() != 2) colours.Fail("expected two colours");
        const std::uint32_t a = Colour(colours.At(0)), b = Colour(colours.At(1));
        return GenerateImage(w, h, [=](std::uint32_t x, std::uint32_t y) { return ((x / cell + y / cell) & 1) ? b : a; });
    }
    if (entry.Has("gradient")) {
        const SourceValue gradient = entry["gradient"];
        gradient.AllowOnly({"top", "bottom"});
        const std::uint32_t top = Colour(gradient["top"]), bottom = Colour(gradient["bottom"]);
        return GenerateImage(w, h, [=](std::uint32_t, std::uint32_t y) {
            const double t = h > 1 ? static_cast<double>(y) / (h - 1) : 0;
            return static_cast<std::uint32_t>(Mix(top, bottom, 24, t)) << 24 |
                   static_cast<std::uint32_t>(Mix(top, bottom, 16, t)) << 16 |
                   static_cast<std::uint32_t>(Mix(top, bottom, 8, t)) << 8 | Mix(top, bottom, 0, t);
        });
    }
    if (entry.Has("frame")) {
        const SourceValue frame = entry["frame"];
        frame.AllowOnly({"border", "edge", "inside"});
        const auto border = static_cast<std::uint32_t>(frame["border"].Int(0, kLargest));
        const std::uint32_t edge = Colour(frame["edge"]), inside = Colour(frame["inside"]);
        return GenerateImage(w, h, [=](std::uint32_t x, std::uint32_t y) {
            return x < border || y < border || x + border >= w || y + border >= h ? edge : inside;
        });
    }
    if (entry.Has("spot")) {
        const SourceValue spot = entry["spot"];
        spot.AllowOnly({"colour", "cells"});
        const std::uint32_t c = Colour(spot["colour"]);
        const auto cells = static_cast<std::uint32_t>(spot.Has("cells") ? spot["cells"].Int(1, 16) : 1);
        return GenerateImage(w, h, [=](std::uint32_t x, std::uint32_t y) {
            const double cw = static_cast<double>(w) / cells, ch = static_cast<double>(h) / cells;
            const std::uint32_t cx = std::min(cells - 1, static_cast<std::uint32_t>(x / cw));
            const std::uint32_t cy = std::min(cells - 1, static_cast<std::uint32_t>(y / ch));
            const double dx = (x + 0.5 - (cx + 0.5) * cw) / (cw / 2), dy = (y + 0.5 - (cy + 0.5) * ch) / (ch / 2);
            const double d = std::sqrt(dx * dx + dy * dy);
            const double a = d >= 1 ? 0 : 1 - d;
            const double shade = 1.0 - 0.25 * static_cast<double>(cx * cells + cy) / std::max(1u, cells * cells - 1);
            auto channel = [&](int shift) {
                return static_cast<std::uint32_t>(((c >> shift) & 0xFF) * a * shade + 0.5);
            };
            return static_cast<std::uint32_t>(((c >> 24) & 0xFF) * a + 0.5) << 24 | channel(16) << 16 | channel(8) << 8 |
                   channel(0);
        });
    }
    if (entry.Has("noise")) {
        const SourceValue noise = entry["noise"];
        noise.AllowOnly({"cell", "colours", "seed"});
        const double cell = static_cast<double>(noise["cell"].Int(1, kLargest));
        const auto ab = TwoColours(noise["colours"]);
        const std::uint32_t a = ab[0], b = ab[1];
        const std::uint32_t seed = Seed(noise);
        return GenerateImage(w, h, [=](std::uint32_t x, std::uint32_t y) {
            return Blend(a, b, (Fractal(x, y, cell, w, h, seed) - 0.5) * 1.6 + 0.5);
        });
    }
    if (entry.Has("bricks")) {
        const SourceValue bricks = entry["bricks"];
        bricks.AllowOnly({"brick", "mortar", "colours", "seed"});
        const SourceValue brick = bricks["brick"];
        if (!brick.IsArray() || brick.Size() != 2) brick.Fail("expected [width, height]");
        const auto bw = static_cast<std::uint32_t>(brick.At(0).Int(2, kLargest));
        const auto bh = static_cast<std::uint32_t>(brick.At(1).Int(2, kLargest));
        const std::uint32_t mortar = Colour(bricks["mortar"]);
        const auto ab = TwoColours(bricks["colours"]);
        const std::uint32_t a = ab[0], b = ab[1];
        const std::uint32_t seed = Seed(bricks);
        return GenerateImage(w, h, [=](std::uint32_t x, std::uint32_t y) {
            const std::uint32_t row = y / bh;
            const std::uint32_t shifted = (x + (row % 2) * (bw / 2)) % w;
            const std::uint32_t column = shifted / bw;
            if (y % bh == 0 || shifted % bw == 0) return mortar;
            // Each stone a tone of its own, roughened by fine noise.
            const double tone = Hash(column, row, seed) * 0.7 + Fractal(x, y, 4, w, h, seed + 7) * 0.3;
            return Blend(a, b, tone);
        });
    }
    if (entry.Has("planks")) {
        const SourceValue planks = entry["planks"];
        planks.AllowOnly({"width", "colours", "seed"});
        const auto width = static_cast<std::uint32_t>(planks["width"].Int(2, kLargest));
        const auto ab = TwoColours(planks["colours"]);
        const std::uint32_t a = ab[0], b = ab[1];
        const std::uint32_t seed = Seed(planks);
        return GenerateImage(w, h, [=](std::uint32_t x, std::uint32_t y) {
            const std::uint32_t board = x / width;
            if (x % width == 0) return a;  // the gap between boards
            // The grain runs along the board: stretched noise, finer across than along.
            const double grain = Noise(x * 8.0, y, 16, w * 8, h, seed + board) * 0.5 + Noise(x * 4.0, y, 4, w * 4, h, seed + 3) * 0.2;
            return Blend(a, b, Hash(board, 0, seed) * 0.4 + grain);
        });
    }
    entry.Fail("no pixels: give \"png\", a generator (fill, checker, gradient, frame, spot, noise, bricks, planks) or \"drawn\"");
}

void PaintCaptions(RgbaImage& image, const SourceValue& captions) {
    if (!captions.IsArray()) captions.Fail("expected a list of captions");
    for (std::size_t i = 0; i < captions.Size(); ++i) {
        const SourceValue caption = captions.At(i);
        caption.AllowOnly({"at", "text", "size", "colour"});
        const SourceValue at = caption["at"];
        if (!at.IsArray() || at.Size() != 2) at.Fail("expected [x, y]");
        const int x = static_cast<int>(at.At(0).Int(-static_cast<int>(kLargest), kLargest));
        const int y = static_cast<int>(at.At(1).Int(-static_cast<int>(kLargest), kLargest));
        const int size = caption.Has("size") ? static_cast<int>(caption["size"].Int(4, 128)) : 16;
        const std::uint32_t colour = caption.Has("colour") ? Colour(caption["colour"]) : 0xFFFFFFFFu;
        PaintText(image, x, y, caption["text"].Sjis(), size, colour);
    }
}

void BuildPack(StepContext& step, const std::string& source, const std::string& name) {
    const SourceFile file = step.ReadStructured(source);
    const std::string folder = source.substr(0, source.rfind('/') + 1);
    std::vector<PtxItem> items;
    for (const SourceValue& entry : file.Values()) {
        entry.AllowOnly({"name", "kind", "png", "size", "fill", "checker", "gradient", "frame", "spot", "noise", "bricks", "planks",
                         "drawn", "text"});
        PtxItem item;
        item.name = entry["name"].Sjis();
        for (const auto& other : items)
            if (other.name == item.name) entry["name"].Fail("named twice in the pack");
        const auto kind = static_cast<std::uint32_t>(entry.Has("kind") ? entry["kind"].Int(0, 2) : 0);
        RgbaImage image = entry.Has("png") ? ReadPng(step, entry["png"], folder + entry["png"].Text()) : Generate(entry);
        if (entry.Has("text")) PaintCaptions(image, entry["text"]);
        item.entry = MakePtxEntry(image, kind);
        items.push_back(std::move(item));
    }
    step.Write("data/ptx06/" + name + ".ptx", BuildPtx(items));
}

std::vector<BuildStep> Plan(const ContentFolder& folder) { return OneStepPerFile(folder, ".jsonl", BuildPack); }

const BuilderRegistration reg({"textures", "texture packs from PNG pictures or generators (data/ptx06/)", Plan});

}  // namespace
