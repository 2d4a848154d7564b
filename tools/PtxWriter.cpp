/*
 * Turns an RgbaImage into a TPtxEntry with at most 256 colours. MakePtxEntry gathers the distinct
 * RGB values, keeps them as the palette when there are 256 or fewer and otherwise reduces them
 * with MedianCut. It then maps each distinct colour to its Nearest palette slot once and writes
 * one index per pixel, plus alpha bytes as the kind asks. BuildPtxEntry serialises an entry and
 * BuildPtx packs named entries behind a pack index.
 */
#include "tools/PtxWriter.h"

#include <algorithm>
#include <map>

#include "tools/BinaryWriter.h"
#include "tools/PackWriter.h"

namespace kvtools {

RgbaImage GenerateImage(std::uint32_t width, std::uint32_t height,
                        const std::function<std::uint32_t(std::uint32_t, std::uint32_t)>& pixel) {
    // pixel(x, y) is called once per pixel, row by row from the top.
    RgbaImage image{width, height, {}};
    image.pixels.reserve(static_cast<std::size_t>(width) * height);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) image.pixels.push_back(pixel(x, y));
    return image;
}

namespace {

// For 0xRRGGBB, c = 0 is blue, 1 green and 2 red.
std::uint32_t Channel(std::uint32_t rgb, int c) { return (rgb >> (8 * c)) & 0xFF; }

// Median cut over the distinct colours (0xRRGGBB): split the box with the widest channel
// range at its median until there are as many boxes as palette entries; each box's colour is
// the mean of its colours.
std::vector<std::uint32_t> MedianCut(std::vector<std::uint32_t> colours, std::size_t want) {
    struct Box {
        std::size_t begin, end;
    };
    auto widest = [&](const Box& b, int& channel) {
        std::uint32_t best = 0;
        channel = 0;
        for (int c = 0; c < 3; ++c) {
            std::uint32_t lo = 255, hi = 0;
            for (std::size_t i = b.begin; i < b.end; ++i) {
                lo = std::min(lo, Channel(colours[i], c));
                hi = std::max(hi, Channel(colours[i], c));
            }
            // Using >= means that on a tie the later channel wins, so red beats blue when their
            // ranges are equal.
            if (hi - lo >= best) best = hi - lo, channel = c;
        }
        return best;
    };
    std::vector<Box> boxes{{0, colours.size()}};
    while (boxes.size() < want) {
        // boxes.size() is the "none chosen yet" mark; it survives only if no box can be split.
        std::size_t pick = boxes.size();
        std::uint32_t pickRange = 0;
        int pickChannel = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // A box of a single colour cannot be split; once every box is like that the loop ends
            // with fewer than want entries.
            if (boxes[i].end - boxes[i].begin < 2) continue;
            int channel = 0;
            const std::uint32_t range = widest(boxes[i], channel);
            // Among equally wide boxes, the first one found is kept.
            if (pick == boxes.size() || range > pickRange) pick = i, pickRange = range, pickChannel = channel;
        }
        if (pick == boxes.size()) break;
        Box b = boxes[pick];
        // Only this box's slice of colours is sorted, so the other boxes keep their members. The
        // split point takes half the count rounded down, e.g. 5 colours become 2 and 3.
        std::sort(colours.begin() + static_cast<std::ptrdiff_t>(b.begin), colours.begin() + static_cast<std::ptrdiff_t>(b.end),
                  [&](std::uint32_t x, std::uint32_t y) { return Channel(x, pickChannel) < Channel(y, pickChannel); });
        const std::size_t mid = b.begin + (b.end - b.begin) / 2;
        boxes[pick] = {b.begin, mid};
        boxes.push_back({mid, b.end});
    }
    std::vector<std::uint32_t> palette;
    for (const Box& b : boxes) {
        std::uint64_t sum[3] = {};
        for (std::size_t i = b.begin; i < b.end; ++i)
            for (int c = 0; c < 3; ++c) sum[c] += Channel(colours[i], c);
        const std::uint64_t n = b.end - b.begin;
        std::uint32_t rgb = 0;
        // A rounded mean per channel, e.g. 10 and 13 give (23 + 1) / 2 = 12; no box is empty,
        // because splits happen only at sizes of two or more.
        for (int c = 0; c < 3; ++c) rgb |= static_cast<std::uint32_t>((sum[c] + n / 2) / n) << (8 * c);
        palette.push_back(rgb);
    }
    return palette;
}

std::uint8_t Nearest(const std::vector<std::uint32_t>& palette, std::uint32_t rgb) {
    std::size_t best = 0;
    // Squared RGB distance; the first palette entry with the smallest distance wins ties.
    std::uint32_t bestDistance = ~0u;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        std::uint32_t d = 0;
        for (int c = 0; c < 3; ++c) {
            const int delta = static_cast<int>(Channel(palette[i], c)) - static_cast<int>(Channel(rgb, c));
            d += static_cast<std::uint32_t>(delta * delta);
        }
        if (d < bestDistance) bestDistance = d, best = i;
    }
    return static_cast<std::uint8_t>(best);
}

}  // namespace

TPtxEntry MakePtxEntry(const RgbaImage& image, std::uint32_t kind) {
    TPtxEntry e;
    e.kind = kind;
    e.width = image.width;
    e.height = image.height;
    std::vector<std::uint32_t> distinct;
    // Alpha is masked off, so colours that differ only in alpha share a palette slot.
    for (std::uint32_t p : image.pixels) distinct.push_back(p & 0xFFFFFF);
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    const std::vector<std::uint32_t> palette = distinct.size() <= 256 ? distinct : MedianCut(distinct, 256);
    std::map<std::uint32_t, std::uint8_t> slot;
    // Each distinct colour is looked up once rather than per pixel; when the palette is the
    // distinct list itself, each colour maps to its own exact entry.
    for (std::uint32_t rgb : distinct) slot[rgb] = Nearest(palette, rgb);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // Four bytes per palette entry: blue, green, red; the fourth byte is not set here.
        e.palette[4 * i + 0] = static_cast<std::uint8_t>(Channel(palette[i], 0));
        e.palette[4 * i + 1] = static_cast<std::uint8_t>(Channel(palette[i], 1));
        e.palette[4 * i + 2] = static_cast<std::uint8_t>(Channel(palette[i], 2));
    }
    for (std::uint32_t p : image.pixels) {
        e.indices.push_back(slot[p & 0xFFFFFF]);
        const std::uint8_t a = static_cast<std::uint8_t>(p >> 24);
        // Kind 1 keeps the alpha, kind 2 thresholds it at 128, and any other kind stores no alpha
        // bytes.
        if (kind == 1) e.alpha.push_back(a);
        if (kind == 2) e.alpha.push_back(a >= 128 ? 255 : 0);
    }
    return e;
}

std::vector<std::uint8_t> BuildPtxEntry(const TPtxEntry& entry) {
    BinaryWriter w;
    w.U32(entry.kind);
    w.U32(entry.width);
    w.U32(entry.height);
    w.Raw(entry.palette, sizeof entry.palette);
    w.Bytes(entry.indices);
    // Alpha bytes follow the indices only for kinds TPtxEntry::HasAlphaBytes accepts.
    if (TPtxEntry::HasAlphaBytes(entry.kind)) w.Bytes(entry.alpha);
    return w.Data();
}

std::vector<std::uint8_t> BuildPtx(const std::vector<PtxItem>& items) {
    std::vector<PackItem> pack;
    for (const auto& item : items) pack.push_back({item.name, BuildPtxEntry(item.entry)});
    return BuildPack(pack);
}

}  // namespace kvtools
