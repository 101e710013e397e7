// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "present/textstamps.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace
{

// Draws short hex texts into a 32-bit image by copying character pixels captured beforehand from
// Qt's own text drawing. For finds or builds the set for a font, two colours, a format and a
// scale. Building draws each character at each 64th of a pixel, collects the pixels neighbours
// share, packs everything into one array and compares a test line with Qt's. Draw and Redraw then
// walk a text, adding up advances in 64ths to find each pen and writing pixels through Put. They
// look characters up unchecked, so a text must pass Covers first.
constexpr char kAlphabet[] = "0123456789ABCDEF";

// Every ordered pair of the characters once (a de Bruijn sequence, closed into a line).
QString everyPair()
{
    constexpr int k = 16;
    // Words are built from index 1 on. Entry 0 stays 0 and seeds the first step, which copies a[t
    // - p] with t and p both 1.
    std::vector<int> a(2 * k, 0);
    QString out;
    // the standard recursive construction, for words of length 2
    const auto db = [&](auto&& self, int t, int p) -> void {
        if (t > 2) {
            if (2 % p == 0)
                for (int j = 1; j <= p; ++j)
                    out += QLatin1Char(kAlphabet[a[static_cast<std::size_t>(j)]]);
            return;
        }
        a[static_cast<std::size_t>(t)] = a[static_cast<std::size_t>(t - p)];
        self(self, t + 1, p);
        for (int j = a[static_cast<std::size_t>(t - p)] + 1; j < k; ++j) {
            a[static_cast<std::size_t>(t)] = j;
            self(self, t + 1, t);
        }
    };
    // For a leading 0 this emits 0, 01, 02 and so on to 0F, for a leading 1 it emits 1, 12 to 1F,
    // and last a single F: 16 + 2 * 120 = 256 characters.
    db(db, 1, 1);
    // The sequence ends in F and starts with 0, so repeating its first character supplies the pair
    // F0; 257 characters then hold all 256 pairs.
    out += out.front();
    return out;
}

// width, height and pen in the window's pixels; the image holds scale x scale pixels for each
QImage drawnByToolkit(const QFont& font, QRgb text, QRgb base, QImage::Format format, int scale,
    const QString& s, int width, int height, QPointF pen)
{
    QImage image(width * scale, height * scale, format);
    // Set before the painter opens, so that font size and pen count in window pixels while the
    // glyphs are rasterised at device resolution.
    image.setDevicePixelRatio(scale);
    // The background must be there before the text, whose soft edges are blended with what lies
    // under them.
    image.fill(base);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(QColor(text));
    p.drawText(pen, s);
    return image;
}

// One remembered answer of For, failures included. The set is held by pointer, so an address
// handed out earlier stays good when the list grows and moves its entries.
struct Entry {
    QString fontKey;
    QRgb text;
    QRgb base;
    QImage::Format format;
    int scale;
    std::unique_ptr<TTextStamps> stamps; // null: this font does not match
};

} // namespace

// Gives the character's place in kAlphabet, which every table here is indexed by, so the two must
// agree: '7' gives 7, 'C' gives 12. Lower-case letters are not covered and give -1.
int TTextStamps::IndexOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return 10 + (u - u'A');
    return -1;
}

const TTextStamps* TTextStamps::For(const QFont& font, QRgb text, QRgb base, QImage::Format format, int scale)
{
    static std::vector<Entry> made;
    const QString key = font.key();
    // A match may hold a null set. That is returned as it is, so a font that failed is not drawn
    // and compared again on each call.
    for (const Entry& e : made)
        if (e.text == text && e.base == base && e.format == format && e.scale == scale && e.fontKey == key)
            return e.stamps.get();
    auto stamps = std::make_unique<TTextStamps>();
    stamps->font_ = font;
    stamps->text_ = text;
    stamps->base_ = base;
    stamps->format_ = format;
    stamps->scale_ = scale;
    // The scale is tested first because Make sizes its images by it. A failed set is dropped, but
    // its entry is still stored below.
    if (scale < 1 || !stamps->Make())
        stamps.reset();
    made.push_back({ key, text, base, format, scale, std::move(stamps) });
    return made.back().stamps.get();
}

// The steps build on each other: DrawAlone needs the advances, FindShared needs the drawings, and
// Pack turns both into the runs that Draw reads. Only then can the finished set be compared with
// the toolkit.
bool TTextStamps::Make()
{
    const QFontMetricsF exact(font_);
    const QFontMetrics fm(font_);
    ascent_ = fm.ascent();
    height_ = fm.height();
    minRightBearing_ = fm.minRightBearing();
    for (int i = 0; i < kCharacters; ++i) {
        // An advance of 7.5 pixels gives 480 and is kept; one of 7.01 gives 448.64 and rejects the
        // font, since summed whole 64ths would drift from the true pen.
        const qreal advance = exact.horizontalAdvance(QLatin1Char(kAlphabet[i])) * kFractions;
        if (advance != std::floor(advance) || advance <= 0)
            return false; // not in 64ths of a pixel: the toolkit places it by rules of its own
        advance_[static_cast<std::size_t>(i)] = static_cast<int>(advance);
    }
    DrawAlone();
    FindShared();
    Pack();
    const QString pairs = everyPair();
    // A cheap test before the costly one: kerning, for instance, makes the font's width for the
    // line differ from the plain sum of advances.
    if (fm.horizontalAdvance(pairs) != Width(pairs) || fm.boundingRect(pairs).height() > height_)
        return false;
    // room around the line for ink past the font's height (the line of pairs is some 1,600
    // pixels long: a wider margin would only cost memory while the two drawings are compared)
    const int pad = height_ / 2 + 2;
    const QPoint pen(pad, pad + ascent_);
    const QImage expected = drawnByToolkit(
        font_, text_, base_, format_, scale_, pairs, Width(pairs) + 2 * pad, height_ + 2 * pad, QPointF(pen));
    // The size is taken from the other image and so is already in device pixels. Draw multiplies
    // by the scale itself, which is why the pen and clip below stay in window pixels.
    QImage ours(expected.size(), format_);
    ours.setDevicePixelRatio(scale_);
    ours.fill(base_);
    Draw(ours, pen.x(), pen.y(), pairs, QRect(0, 0, Width(pairs) + 2 * pad, height_ + 2 * pad));
    return ours == expected;
}

// What the toolkit draws of a text with its pen at the given fraction of a pixel, as the pixels
// that differ from the background, placed (in device pixels) from the whole pixel before the pen.
std::vector<TTextStamps::Ink> TTextStamps::Drawn(const QString& text, int fraction) const
{
    // Room on every side for ink that reaches beyond the advance or the font's height.
    const int pad = 2 * height_;
    const QPoint pen(pad, pad + ascent_);
    int width = 0;
    for (QChar c : text)
        width += advance_[static_cast<std::size_t>(IndexOf(c))];
    // The 2 extra pixels cover what the division cuts off and the pen's own fraction, each less
    // than one pixel.
    const QImage image
        = drawnByToolkit(font_, text_, base_, format_, scale_, text, width / kFractions + 2 + 2 * pad,
            height_ + 2 * pad, QPointF(pen.x() + fraction / qreal(kFractions), pen.y()));
    // Offsets count from the whole pixel, leaving the fraction out, so ink left of the pen has a
    // negative dx.
    const QPoint devicePen = pen * scale_;
    std::vector<Ink> ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] != base_)
                ink.push_back({ static_cast<std::int16_t>(x - devicePen.x()),
                    static_cast<std::int16_t>(y - devicePen.y()), row[x] });
    }
    return ink;
}

// Each character at each of its fractions, drawn side by side with one painter.
void TTextStamps::DrawAlone()
{
    const int pad = height_;
    // A cell has a margin of one font height on both sides, so that neighbouring cells do not run
    // into each other. With height 15 and a widest advance of 480 it is 30 + 1 + 7 = 38 pixels
    // wide; the 1 makes up for the cut fraction.
    const int cell = 2 * pad + 1 + *std::max_element(advance_.begin(), advance_.end()) / kFractions;
    QImage image(cell * kFractions * scale_, (height_ + 2 * pad) * scale_, format_);
    image.setDevicePixelRatio(scale_);
    // Comparing in order is enough, because ink is collected row by row and left to right, so
    // equal drawings list their pixels alike.
    const auto same = [](const std::vector<Ink>& a, const std::vector<Ink>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
            [](const Ink& x, const Ink& y) { return x.dx == y.dx && x.dy == y.dy && x.rgb == y.rgb; });
    };
    for (int character = 0; character < kCharacters; ++character) {
        image.fill(base_);
        {
            // The inner block ends the painter before the pixels are read and before the image is
            // filled for the next character.
            QPainter p(&image);
            p.setFont(font_);
            p.setPen(QColor(text_));
            const QString one { QChar(QLatin1Char(kAlphabet[character])) };
            for (int fraction = 0; fraction < kFractions; ++fraction)
                p.drawText(QPointF(fraction * cell + pad + fraction / qreal(kFractions), pad + ascent_), one);
        }
        // Repeats are sought only from here on, among this character's own drawings, so a
        // drawing's index belongs to one character.
        const std::size_t first = drawings_.size();
        for (int fraction = 0; fraction < kFractions; ++fraction) {
            std::vector<Ink> ink;
            const int penX = (fraction * cell + pad) * scale_;
            for (int y = 0; y < image.height(); ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = fraction * cell * scale_; x < (fraction + 1) * cell * scale_; ++x)
                    if (row[x] != base_)
                        ink.push_back({ static_cast<std::int16_t>(x - penX),
                            static_cast<std::int16_t>(y - (pad + ascent_) * scale_), row[x] });
            }
            std::size_t at = first;
            while (at < drawings_.size() && !same(drawings_[at], ink))
                ++at;
            if (at == drawings_.size())
                drawings_.push_back(std::move(ink));
            // At most 16 * 64 = 1024 drawings can arise, which fits 16 bits.
            drawingAt_[static_cast<std::size_t>(character)][static_cast<std::size_t>(fraction)]
                = static_cast<std::int16_t>(at);
        }
    }
}

// For every character, fraction and next character: the pixels the two drawings share, taken
// from the toolkit's drawing of the pair. The same two drawings the same distance apart share
// the same pixels, so each such case is worked out once.
void TTextStamps::FindShared()
{
    sharedAt_.assign(static_cast<std::size_t>(kCharacters * kCharacters * kFractions), -1);
    std::unordered_map<std::int64_t, std::int16_t> cases; // by (first drawing, second drawing, distance)
    for (int character = 0; character < kCharacters; ++character) {
        for (int next = 0; next < kCharacters; ++next) {
            for (int fraction = 0; fraction < kFractions; ++fraction) {
                // The next character's pen, in 64ths from the whole pixel of this one. With
                // fraction 40 and advance 480 it is 520: 8 whole pixels on, at fraction 8.
                const int step = fraction + advance_[static_cast<std::size_t>(character)];
                const int a
                    = drawingAt_[static_cast<std::size_t>(character)][static_cast<std::size_t>(fraction)];
                const int b
                    = drawingAt_[static_cast<std::size_t>(next)][static_cast<std::size_t>(step % kFractions)];
                const int distance = step / kFractions * scale_; // in device pixels
                std::int16_t shared = -1;
                // Both indices are below 1024 and so stay within their 20-bit fields; the distance
                // takes the lowest 20 bits.
                const std::int64_t key
                    = (static_cast<std::int64_t>(a) << 40) | (static_cast<std::int64_t>(b) << 20) | distance;
                if (const auto known = cases.find(key); known != cases.end()) {
                    shared = known->second;
                } else {
                    const std::vector<Ink>& left = drawings_[static_cast<std::size_t>(a)];
                    const std::vector<Ink>& right = drawings_[static_cast<std::size_t>(b)];
                    std::vector<std::pair<int, int>> both;
                    for (const Ink& r : right)
                        for (const Ink& l : left)
                            if (l.dx == r.dx + distance && l.dy == r.dy)
                                both.emplace_back(l.dx, l.dy);
                    if (!both.empty()) {
                        QString pair;
                        pair += QLatin1Char(kAlphabet[character]);
                        pair += QLatin1Char(kAlphabet[next]);
                        std::vector<Ink> ink;
                        // The pair is drawn from the first character's pen, so these offsets match
                        // those in both, and the run must later be put at the first character's
                        // position.
                        for (const Ink& i : Drawn(pair, fraction))
                            if (std::find(both.begin(), both.end(), std::pair<int, int>(i.dx, i.dy))
                                != both.end())
                                ink.push_back(i);
                        shared = static_cast<std::int16_t>(shared_.size());
                        shared_.push_back(std::move(ink));
                    }
                    // Cases without shared pixels are remembered too, as -1, which saves comparing
                    // the two drawings again.
                    cases.emplace(key, shared);
                }
                // Character 1 before character 2 at fraction 5 is entry (1 * 16 + 2) * 64 + 5 =
                // 1157. DrawFrom computes the same index.
                sharedAt_[static_cast<std::size_t>((character * kCharacters + next) * kFractions + fraction)]
                    = shared;
            }
        }
    }
}

// Runs are added in the order of the drawings, so the indices in drawingAt_ and sharedAt_ hold for
// the runs as well. A run keeps a position rather than a pointer, because ink_ moves as it grows.
void TTextStamps::Pack()
{
    const auto add = [this](const std::vector<Ink>& ink) {
        Run run { static_cast<std::uint32_t>(ink_.size()), static_cast<std::uint32_t>(ink.size()), {} };
        for (const Ink& i : ink)
            run.box |= QRect(i.dx, i.dy, 1, 1);
        ink_.insert(ink_.end(), ink.begin(), ink.end());
        return run;
    };
    for (const std::vector<Ink>& drawing : drawings_)
        drawingRuns_.push_back(add(drawing));
    for (const std::vector<Ink>& shared : shared_)
        sharedRuns_.push_back(add(shared));
    drawings_ = {};
    shared_ = {};
}

// Wiping writes the background over exactly the pixels a run would draw, not over its whole box.
// The box returned is not cut to area; callers do that.
QRect TTextStamps::Put(
    uchar* bits, qsizetype stride, const QRect& area, int left, int baseline, const Run& run, bool wipe) const
{
    const QRect box = run.box.translated(left, baseline);
    const Ink* const first = ink_.data() + run.first;
    const Ink* const end = first + run.count;
    const auto pixel = [=](const Ink& i) -> QRgb& {
        return reinterpret_cast<QRgb*>(bits + (baseline + i.dy) * stride)[left + i.dx];
    };
    if (area.contains(box)) { // nearly always: no pixel to leave out
        for (const Ink* i = first; i != end; ++i)
            pixel(*i) = wipe ? base_ : i->rgb;
        return box;
    }
    // Partly hidden runs are tested pixel by pixel. An empty run also arrives here, as its null
    // box is not contained in anything, and writes nothing.
    for (const Ink* i = first; i != end; ++i)
        if (area.contains(left + i->dx, baseline + i->dy))
            pixel(*i) = wipe ? base_ : i->rgb;
    return box;
}

// An empty text counts as covered.
bool TTextStamps::Covers(const QString& text) const
{
    for (QChar c : text)
        if (IndexOf(c) < 0)
            return false;
    return true;
}

// Half a pixel is added to the sum, not to each character: three advances of 480 make 1440, and
// (1440 + 32) / 64 is 23, while rounding each to 8 would give 24.
int TTextStamps::Width(const QString& text) const
{
    // rounded as the toolkit rounds
    return (AdvanceOf(text, static_cast<int>(text.size())) + kFractions / 2) / kFractions;
}

int TTextStamps::AdvanceOf(const QString& text, int count) const
{
    int advanced = 0;
    for (int k = 0; k < count; ++k)
        advanced += advance_[static_cast<std::size_t>(IndexOf(text[k]))];
    return advanced;
}

// Scaling the size rather than the right edge keeps the last device column: columns 2 to 4 at
// scale 2 become 4 to 9. Cutting to the image keeps Put, which writes through a raw pointer,
// inside its memory.
QRect TTextStamps::DeviceArea(const QImage& image, const QRect& clip) const
{
    return QRect(clip.topLeft() * scale_, clip.size() * scale_) & image.rect();
}

// The pixels of the window that hold these device pixels (of the image: none is negative).
QRect TTextStamps::InWindow(const QRect& device) const
{
    // An empty rectangle ends at -1, which a scale of 2 would divide to 0 and so turn into one
    // real pixel.
    if (device.isEmpty())
        return {};
    return { QPoint(device.left() / scale_, device.top() / scale_),
        QPoint(device.right() / scale_, device.bottom() / scale_) };
}

void TTextStamps::Draw(QImage& image, int x, int baseline, const QString& text, const QRect& clip) const
{
    DrawFrom(image, x, baseline, text, 0, DeviceArea(image, clip));
}

QRect TTextStamps::DrawFrom(
    QImage& image, int x, int baseline, const QString& text, int from, const QRect& area) const
{
    // Taken once, before any pixel is written: bits() gives the image its own copy of the data if
    // that is shared.
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    QRect written;
    int advanced = AdvanceOf(text, std::max(from - 1, 0)); // in 64ths
    int previous = -1;
    int previousLeft = 0;
    int previousFraction = 0;
    // Starting inside a text, the character before is not drawn, only remembered, so that the
    // pixels it shares with the first drawn one are still put right.
    if (from > 0) {
        previous = IndexOf(text[from - 1]);
        previousLeft = (x + advanced / kFractions) * scale_;
        previousFraction = advanced % kFractions;
        advanced += advance_[static_cast<std::size_t>(previous)];
    }
    baseline *= scale_;
    for (int k = from; k < text.size(); ++k) {
        const int i = IndexOf(text[k]);
        const int left = (x + advanced / kFractions) * scale_;
        const int fraction = advanced % kFractions;
        const std::size_t drawing = static_cast<std::size_t>(
            drawingAt_[static_cast<std::size_t>(i)][static_cast<std::size_t>(fraction)]);
        written |= Put(bits, stride, area, left, baseline, drawingRuns_[drawing], false);
        // This must follow the character's own pixels, which have just overwritten the blended
        // ones. The box needs no adding to written, since shared pixels lie within the drawing
        // just put.
        if (previous >= 0) {
            const int shared = sharedAt_[static_cast<std::size_t>(
                (previous * kCharacters + i) * kFractions + previousFraction)];
            if (shared >= 0)
                Put(bits, stride, area, previousLeft, baseline, sharedRuns_[static_cast<std::size_t>(shared)],
                    false);
        }
        previous = i;
        previousLeft = left;
        previousFraction = fraction;
        advanced += advance_[static_cast<std::size_t>(i)];
    }
    return written & area;
}

// The image must still hold before at this place on a plain background, as wiping restores only
// that one colour.
QRect TTextStamps::Redraw(
    QImage& image, int x, int baseline, const QString& before, const QString& after, const QRect& clip) const
{
    qsizetype same = 0;
    while (same < before.size() && same < after.size() && before[same] == after[same])
        ++same;
    if (same == before.size() && same == after.size())
        return {};
    // From "1F3" to "1F8" two characters agree, so work starts at index 1: F and 3 are wiped, then
    // F and 8 drawn.
    const int from = static_cast<int>(std::max<qsizetype>(same - 1, 0));
    const QRect area = DeviceArea(image, clip);
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    // wipe what `before` drew from there on: every pixel its characters wrote
    QRect written;
    int advanced = AdvanceOf(before, from);
    // All the old characters go before any new one is drawn; otherwise wiping could erase new ink
    // where the two overlap.
    for (qsizetype k = from; k < before.size(); ++k) {
        const int i = IndexOf(before[k]);
        const int left = (x + advanced / kFractions) * scale_;
        const std::size_t drawing = static_cast<std::size_t>(
            drawingAt_[static_cast<std::size_t>(i)][static_cast<std::size_t>(advanced % kFractions)]);
        written |= Put(bits, stride, area, left, baseline * scale_, drawingRuns_[drawing], true);
        advanced += advance_[static_cast<std::size_t>(i)];
    }
    // the pixels the character before `from` shares with it were wiped too: the pair's own
    // drawing puts them back as the new text is drawn from there
    return InWindow((written & area) | DrawFrom(image, x, baseline, after, from, area));
}
