// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "palettes/paletteexchange.h"

#include "palettes/palettedocument.h"
#include "palettes/palettefile.h"
#include "palettes/xmlchars.h"
#include "platform/filestore.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace
{

// Turns the bytes of palette files into lists of named palettes and back, and moves such lists
// into and out of a palette document. On the way in, ReadPaletteFile loads a file, ReadPalettes
// picks ReadGpl or ReadAse by the first bytes, and ImportPalettes splits long palettes, finds free
// names and appends the result. On the way out, ExportedPalettes collects from the document and
// WritePalettes picks the writer for the format. CSS and JSON are written but not read. No state
// is kept between calls, and a reader that meets an error throws instead of returning a partial
// list.
int redOf(std::uint32_t c)
{
    return static_cast<int>(c & 0xFF);
}
int greenOf(std::uint32_t c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
int blueOf(std::uint32_t c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}
// The channels are not masked, so each must already be from 0 to 255; a larger one would spill
// into its neighbour. reference(0x99, 0x66, 0x33) gives 0x00336699.
std::uint32_t reference(int red, int green, int blue)
{
    return static_cast<std::uint32_t>(red) | static_cast<std::uint32_t>(green) << 8
        | static_cast<std::uint32_t>(blue) << 16;
}

// Red is in the lowest byte of the value but comes first in the text, so 0x00336699 becomes
// "#996633".
std::string hashHex(std::uint32_t c)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string s = "#";
    for (int channel : { redOf(c), greenOf(c), blueOf(c) }) {
        s += digits[channel >> 4];
        s += digits[channel & 15];
    }
    return s;
}

// A name as it may go into a palette file: valid UTF-8 of characters XML can carry, on one line
// (tabs and line breaks become spaces), trimmed, and at most 255 characters as the name box allows.
std::string cleanName(std::string_view text)
{
    // leading blanks do not count towards the 255
    while (!text.empty()
        && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
        text.remove_prefix(1);
    std::string name;
    std::size_t pos = 0;
    // The limit counts characters kept, not bytes, and dropped characters do not use it up. The
    // loop ends on short input only because each DecodeUtf8 call moves pos forward.
    for (int count = 0; count < 255 && pos < text.size();) {
        char32_t c = palettes_detail::DecodeUtf8(text, pos);
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
        if (palettes_detail::IsXmlChar(c)) {
            palettes_detail::AppendUtf8(name, c);
            ++count;
        }
    }
    // Trimming again is needed: dropping a character can bare the blanks behind it, and the cut at
    // 255 can fall just after a space. A name of nothing but blanks comes back empty.
    const auto first = name.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

// A name on one line of a text format: line breaks and other control characters become spaces.
std::string oneLine(std::string_view name)
{
    std::string s(name);
    // The cast matters where char is signed: bytes of multi-byte UTF-8 characters would be
    // negative there, count as below 0x20 and be overwritten with spaces.
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return s;
}

// ---- .gpl

std::string writeGpl(std::span<const ExchangePalette> palettes)
{
    std::string out = "GIMP Palette\n";
    // With one palette the header carries its name; with none or several it is "Tintwise", and the
    // names of several go into comment lines, which ReadGpl skips when the file is read back.
    out += "Name: " + oneLine(palettes.size() == 1 ? palettes[0].name : std::string("Tintwise")) + "\n";
    out += "Columns: 8\n#\n";
    for (const ExchangePalette& p : palettes) {
        if (palettes.size() > 1)
            out += "# " + oneLine(p.name) + "\n";
        for (std::uint32_t c : p.colors) {
            char line[32];
            // The longest result is three 3-digit numbers, two spaces and a tab, 12 characters and
            // the closing zero, well within the buffer.
            std::snprintf(line, sizeof line, "%3d %3d %3d\t", redOf(c), greenOf(c), blueOf(c));
            out += line + hashHex(c) + "\n";
        }
    }
    return out;
}

// Strips spaces and tabs only. The result is a view into the caller's text, so it must not outlive
// it.
std::string_view trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// substr stops at the end of s, so text shorter than the prefix compares unequal instead of being
// read past its end.
bool startsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// Being marked noreturn lets ReadGpl go on after a call as if the check had passed, with no return
// or else branch.
[[noreturn]] void badLine(std::size_t number, const std::string& what)
{
    throw PaletteImportError("line " + std::to_string(number) + ": " + what);
}

} // namespace

std::vector<ExchangePalette> ReadGpl(std::string_view bytes, std::string_view title)
{
    // A UTF-8 byte order mark would otherwise become part of the first line and make the signature
    // comparison fail.
    if (startsWith(bytes, "\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    // The cleaned title is only the starting name; a "Name:" line that is not empty after cleaning
    // replaces it.
    ExchangePalette palette { cleanName(title), {} };
    std::size_t number = 0;
    bool sawName = false;
    // The second condition lets empty input through once, so that it fails on the missing
    // signature instead of returning an empty palette.
    while (!bytes.empty() || number == 0) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        // The last line may lack its line break; then everything left is removed, which ends the
        // loop.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        // Files with CRLF line ends leave a carriage return here, which trimmed would not remove.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Counted before any line is skipped, so error messages give the line as an editor shows
        // it, blank and comment lines included.
        ++number;
        if (number == 1) {
            if (trimmed(line) != "GIMP Palette")
                throw PaletteImportError("not a GIMP palette: the first line must read \"GIMP Palette\"");
            continue;
        }
        if (line.find('\0') != std::string_view::npos)
            badLine(number, "holds a NUL byte");
        const std::string_view content = trimmed(line);
        if (content.empty() || content.front() == '#')
            continue;
        // Taken as a header only once and only before the first colour. A later "Name:" line falls
        // through to the number parsing and is reported as a bad line.
        if (!sawName && palette.colors.empty() && startsWith(content, "Name:")) {
            if (std::string name = cleanName(content.substr(5)); !name.empty())
                palette.name = name;
            sawName = true;
            continue;
        }
        if (palette.colors.empty() && startsWith(content, "Columns:"))
            continue;
        // red, green and blue from 0 to 255, then an optional name of the colour
        int channels[3];
        std::string_view rest = content;
        for (int& channel : channels) {
            rest = trimmed(rest);
            const char* first = rest.data();
            const char* last = rest.data() + rest.size();
            // from_chars takes no leading blanks, hence the trimming above, and fails on an empty
            // range, so a line with only two numbers is refused. The character after the number
            // must be a blank or the end, so "12.5" and "12abc" are refused too.
            const auto [ptr, ec] = std::from_chars(first, last, channel);
            if (ec != std::errc() || ptr == first || (ptr != last && *ptr != ' ' && *ptr != '\t'))
                badLine(number,
                    "expected three numbers from 0 to 255, then a name: \"" + oneLine(content) + "\"");
            // Catches numbers that parse but do not fit a channel, such as -1 or 256. One too
            // large for an int has already failed in from_chars and gets the other message.
            if (channel < 0 || channel > 255)
                badLine(number, "the number " + std::to_string(channel) + " is not from 0 to 255");
            rest.remove_prefix(static_cast<std::size_t>(ptr - first));
        }
        // Whatever follows the third number is ignored: "255 128 0 Orange" stores 0x000080FF and
        // drops "Orange". Repeated colours are kept, in file order.
        palette.colors.push_back(reference(channels[0], channels[1], channels[2]));
    }
    return { palette };
}

// ---- .ase: big-endian blocks after "ASEF", version 1.0 and a block count

namespace
{

constexpr std::uint16_t kGroupStart = 0xC001;
constexpr std::uint16_t kGroupEnd = 0xC002;
constexpr std::uint16_t kColorEntry = 0x0001;

// Shifting writes the high byte first whatever the byte order of the machine; put32 and putFloat
// build on this.
void put16(std::string& out, std::uint16_t v)
{
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v & 0xFF);
}
void put32(std::string& out, std::uint32_t v)
{
    put16(out, static_cast<std::uint16_t>(v >> 16));
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
}
// Writes the bits of the float unchanged, so 1.0 goes out as 3F 80 00 00. AseReader::Float is the
// inverse.
void putFloat(std::string& out, float v)
{
    put32(out, std::bit_cast<std::uint32_t>(v));
}

// A name as the file holds it: its length in UTF-16 units with the closing zero, then the units.
void putName(std::string& out, std::string_view utf8)
{
    std::vector<std::uint16_t> units;
    std::size_t pos = 0;
    // The length field has 16 bits. A surrogate pair started at the last permitted moment brings
    // the list to 0xFFF1 units, and with the closing zero the count still fits.
    while (pos < utf8.size() && units.size() < 0xFFF0) {
        const char32_t c = palettes_detail::DecodeUtf8(utf8, pos);
        if (c == palettes_detail::kBadUtf8)
            continue;
        // Characters above U+FFFF need two units. For U+1F3A8 the offset is 0xF3A8: its upper
        // bits, 0x3C, give 0xD83C and its lower ten bits, 0x3A8, give 0xDFA8.
        if (c >= 0x10000) {
            units.push_back(static_cast<std::uint16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<std::uint16_t>(c));
        }
    }
    // The count includes the closing zero, so "#FF8000" is written with length 8, followed by
    // seven units and the zero.
    put16(out, static_cast<std::uint16_t>(units.size() + 1));
    for (std::uint16_t u : units)
        put16(out, u);
    put16(out, 0);
}

// The length covers the body only, not the six bytes of type and length before it. ReadAse relies
// on this to find the next block.
void putBlock(std::string& out, std::uint16_t type, const std::string& body)
{
    put16(out, type);
    put32(out, static_cast<std::uint32_t>(body.size()));
    out += body;
}

std::string writeAse(std::span<const ExchangePalette> palettes)
{
    std::string blocks;
    // Counts blocks, not colours: a palette of three colours adds five, because the group's start
    // and end count as well. ReadAse reads exactly this many.
    std::uint32_t count = 0;
    for (const ExchangePalette& p : palettes) {
        std::string group;
        putName(group, p.name);
        putBlock(blocks, kGroupStart, group);
        ++count;
        for (std::uint32_t c : p.colors) {
            std::string entry;
            putName(entry, hashHex(c));
            entry += "RGB ";
            // The file holds channels as fractions of one. Rounding in toChannel undoes the
            // division, so a colour written here reads back unchanged.
            for (int channel : { redOf(c), greenOf(c), blueOf(c) })
                putFloat(entry, static_cast<float>(channel / 255.0));
            put16(entry, 2); // a normal (process) colour
            putBlock(blocks, kColorEntry, entry);
            ++count;
        }
        putBlock(blocks, kGroupEnd, {});
        ++count;
    }
    // The header is put together last because it carries the block count, which is known only
    // after the palettes have been written.
    std::string out = "ASEF";
    put16(out, 1);
    put16(out, 0);
    put32(out, count);
    return out + blocks;
}

// Reads the file front to back; every read checks that the bytes are there.
class AseReader
{
public:
    explicit AseReader(std::string_view bytes)
        : bytes_(bytes)
    {
    }
    std::size_t Offset() const { return pos_; }
    bool AtEnd() const { return pos_ >= bytes_.size(); }
    std::uint16_t U16()
    {
        Need(2);
        const auto v = static_cast<std::uint16_t>(Byte(0) << 8 | Byte(1));
        pos_ += 2;
        return v;
    }
    std::uint32_t U32()
    {
        // The high half is read in a statement of its own because the order in which the two
        // operands of | are evaluated is not fixed, and both calls move the position.
        const std::uint32_t high = U16();
        return high << 16 | U16();
    }
    float Float() { return std::bit_cast<float>(U32()); }
    std::string_view Take(std::size_t n)
    {
        Need(n);
        const std::string_view s = bytes_.substr(pos_, n);
        pos_ += n;
        return s;
    }

private:
    unsigned Byte(std::size_t i) const { return static_cast<unsigned char>(bytes_[pos_ + i]); }
    void Need(std::size_t n) const
    {
        // Compares with what is left instead of adding n to the position, so a huge length from
        // the file cannot overflow the sum. The subtraction cannot wrap, since pos_ moves only
        // after a successful check and so never passes the end.
        if (bytes_.size() - pos_ < n)
            throw PaletteImportError(
                "the swatch file is cut short at byte " + std::to_string(bytes_.size()) + ": truncated");
    }
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// A name inside a block: UTF-16 units, big-endian, ending in a zero unit, given as UTF-8. A
// surrogate without its partner is dropped alone; the unit after it is read as it stands.
std::string readName(AseReader& block)
{
    const std::uint16_t units = block.U16();
    // The units are collected first so that the loop below can look one ahead for the second half
    // of a surrogate pair.
    std::vector<char32_t> text;
    for (std::uint16_t i = 0; i < units; ++i)
        text.push_back(block.U16());
    const auto isHigh = [](char32_t u) { return u >= 0xD800 && u < 0xDC00; };
    const auto isLow = [](char32_t u) { return u >= 0xDC00 && u < 0xE000; };
    std::string utf8;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Reverses the split made in putName: 0xD83C followed by 0xDFA8 becomes U+1F3A8. The
        // increment skips the low half, which would otherwise be met again as a lone surrogate.
        if (isHigh(c) && i + 1 < text.size() && isLow(text[i + 1]))
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (isHigh(c) || isLow(c))
            continue;
        // Drops the closing zero, which the count includes, and any zero inside the name; the text
        // does not end at the first one.
        if (c != 0)
            palettes_detail::AppendUtf8(utf8, c);
    }
    return utf8;
}

// Clamps before scaling, so out-of-range values end at 0 or 255. nearbyint in its default mode
// takes halves to the even number: 0.5 gives 127.5 and then 128. A NaN would pass through clamp
// and must be refused beforehand, as readSwatch does.
int toChannel(double v)
{
    return static_cast<int>(std::nearbyint(std::clamp(v, 0.0, 1.0) * 255));
}

// The sRGB transfer curve. Negative input, which colours outside sRGB produce, takes the straight
// branch, so pow never gets a negative base; toChannel then clips the result to 0.
double encoded(double linear)
{
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

// CIE L*a*b* (D50, as the file holds it: L from 0 to 1) to sRGB through XYZ and a Bradford
// adaptation to D65; colours outside sRGB are clipped.
std::uint32_t fromLab(double L, double a, double b)
{
    // L is scaled to 0 to 100 here, while a and b are used as stored. White, with L = 1 and a = b
    // = 0, gives fy = 116 / 116 = 1 and ends as 255, 255, 255.
    const double fy = (L * 100 + 16) / 116;
    const double fx = fy + a / 500;
    const double fz = fy - b / 200;
    constexpr double e = 216.0 / 24389;
    constexpr double k = 24389.0 / 27;
    const auto inverse = [&](double f) { return f * f * f > e ? f * f * f : (116 * f - 16) / k; };
    const double x = inverse(fx) * 0.3457 / 0.3585;
    // k * e is 8, the lightness where the cube and the straight part of the CIE curve meet;
    // inverse makes the same choice for x and z from the cube itself.
    const double y = L * 100 > k * e ? fy * fy * fy : L * 100 / k;
    const double z = inverse(fz) * (1 - 0.3457 - 0.3585) / 0.3585;
    // The first three lines adapt from the D50 to the D65 white, the next three turn XYZ into
    // linear sRGB. The order matters, because the second matrix expects XYZ relative to D65.
    const double x65 = 0.955473421488075 * x - 0.02309845494876471 * y + 0.06325924320057072 * z;
    const double y65 = -0.0283697093338637 * x + 1.0099953980813041 * y + 0.021041441191917323 * z;
    const double z65 = 0.012314014864481998 * x - 0.020507649298898964 * y + 1.330365926242124 * z;
    const double r = 3.2409699419045226 * x65 - 1.537383177570094 * y65 - 0.4986107602930034 * z65;
    const double g = -0.9692436362808796 * x65 + 1.8759675015077202 * y65 + 0.04155505740717559 * z65;
    const double bl = 0.05563007969699366 * x65 - 0.20397695888897652 * y65 + 1.0569715142428786 * z65;
    return reference(toChannel(encoded(r)), toChannel(encoded(g)), toChannel(encoded(bl)));
}

// The block must stand just behind the swatch's name. The four letters of the model decide how
// many floats follow; bytes after them stay unread, since the caller has already stepped past the
// whole block.
std::uint32_t readSwatch(AseReader& block, std::size_t blockNumber)
{
    const std::string_view model = block.Take(4);
    const auto value = [&] {
        const float v = block.Float();
        // NaN and infinity are refused here, because turning a NaN into an int in toChannel would
        // be undefined.
        if (!std::isfinite(v))
            throw PaletteImportError(
                "swatch block " + std::to_string(blockNumber) + ": a value is not a number");
        return static_cast<double>(v);
    };
    if (model == "RGB ") {
        // The values are read in separate declarators, which run left to right. As arguments of
        // one call their order would be unspecified and the channels could be swapped.
        const double r = value(), g = value(), b = value();
        return reference(toChannel(r), toChannel(g), toChannel(b));
    }
    if (model == "Gray") {
        const int v = toChannel(value());
        return reference(v, v, v);
    }
    if (model == "CMYK") {
        // the plain formula: without the printer's profile there is no better one
        const double c = value(), m = value(), y = value(), k = value();
        // With c = 0, m = 0.5, y = 1 and k = 0 this gives 255, 128 and 0; k = 1 gives black
        // whatever the inks.
        return reference(
            toChannel((1 - c) * (1 - k)), toChannel((1 - m) * (1 - k)), toChannel((1 - y) * (1 - k)));
    }
    if (model == "LAB ") {
        const double L = value(), a = value(), b = value();
        return fromLab(L, a, b);
    }
    throw PaletteImportError(
        "swatch block " + std::to_string(blockNumber) + ": unknown colour model \"" + oneLine(model) + "\"");
}

} // namespace

std::vector<ExchangePalette> ReadAse(std::string_view bytes, std::string_view title)
{
    if (!startsWith(bytes, "ASEF"))
        throw PaletteImportError("not an Adobe swatch exchange file: it does not begin with \"ASEF\"");
    AseReader file(bytes);
    file.Take(4);
    const std::uint16_t major = file.U16();
    // The minor version is read only to move past it; any value is accepted.
    file.U16();
    if (major != 1)
        throw PaletteImportError("Adobe swatch exchange version " + std::to_string(major) + " is not known");
    const std::uint32_t count = file.U32();
    ExchangePalette loose { cleanName(title), {} };
    std::vector<ExchangePalette> groups;
    bool inGroup = false;
    for (std::uint32_t n = 1; n <= count; ++n) {
        const std::uint16_t type = file.U16();
        const std::uint32_t length = file.U32();
        // Takes the whole block at once, so the next block starts in the right place however much
        // of this one is read, and a wrong length inside a block cannot make a read run into the
        // next.
        AseReader block(file.Take(length));
        switch (type) {
        case kGroupStart:
            // A start inside an open group simply begins another, and one end closes whatever is
            // open: groups do not nest. From here on groups is not empty, which groups.back()
            // below depends on.
            groups.push_back({ cleanName(readName(block)), {} });
            inGroup = true;
            break;
        case kGroupEnd:
            inGroup = false;
            break;
        case kColorEntry: {
            // The swatch's name is not kept, but it must be read to reach the colour model behind
            // it.
            readName(block);
            const std::uint32_t c = readSwatch(block, n);
            (inGroup ? groups.back() : loose).colors.push_back(c);
            break;
        }
        default:
            break; // a block of a kind this reader does not know is passed over whole
        }
    }
    std::vector<ExchangePalette> palettes;
    // Swatches outside groups come first, wherever they stood in the file, and only if there are
    // some; the groups follow in file order.
    if (!loose.colors.empty())
        palettes.push_back(std::move(loose));
    for (ExchangePalette& g : groups)
        palettes.push_back(std::move(g));
    if (palettes.empty())
        throw PaletteImportError("the swatch file holds no swatches");
    return palettes;
}

std::vector<ExchangePalette> ReadPalettes(std::string_view bytes, std::string_view title)
{
    if (startsWith(bytes, "ASEF"))
        return ReadAse(bytes, title);
    std::string_view text = bytes;
    if (startsWith(text, "\xEF\xBB\xBF"))
        text.remove_prefix(3);
    // Only the choice is made on the shortened text. ReadGpl gets the original bytes, removes the
    // mark itself and checks the whole first line.
    if (startsWith(text, "GIMP Palette"))
        return ReadGpl(bytes, title);
    throw PaletteImportError("not a palette Tintwise can read: neither a GIMP palette (.gpl) nor an Adobe "
                             "swatch exchange file (.ase)");
}

// ---- CSS and JSON

namespace
{

// The palette's name as part of a CSS custom property: lower-case letters, digits and dashes.
std::string cssIdent(std::string_view name)
{
    std::string id;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        // Each run of other characters becomes one dash, and none is put at the front: "Sea &
        // Sky!" gives "sea-sky" once the trailing dash is removed. A name without ASCII letters or
        // digits ends as "palette".
        if (std::isalnum(u) && u < 0x80)
            id += static_cast<char>(std::tolower(u));
        else if (!id.empty() && id.back() != '-')
            id += '-';
    }
    while (!id.empty() && id.back() == '-')
        id.pop_back();
    return id.empty() ? "palette" : id;
}

std::string writeCss(std::span<const ExchangePalette> palettes)
{
    std::string out = ":root {\n";
    std::set<std::string> used;
    for (const ExchangePalette& p : palettes) {
        // two palettes whose names read the same here keep apart by a number
        std::string id = cssIdent(p.name);
        // Every property ends in a dash and the colour's number, so different ids cannot produce
        // the same property: the second colour of "sea" is --sea-2, the first of "sea-2" is
        // --sea-2-1.
        for (int k = 2; used.count(id); ++k)
            id = cssIdent(p.name) + "-" + std::to_string(k);
        used.insert(id);
        std::string comment = oneLine(p.name);
        for (std::size_t at; (at = comment.find("*/")) != std::string::npos;)
            comment.replace(at, 2, "* /");
        out += "  /* " + comment + " */\n";
        for (std::size_t i = 0; i < p.colors.size(); ++i)
            out += "  --" + id + "-" + std::to_string(i + 1) + ": " + hashHex(p.colors[i]) + ";\n";
    }
    return out + "}\n";
}

std::string jsonString(std::string_view s)
{
    std::string out = "\"";
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            // JSON forbids raw control characters in strings. Bytes from 0x80 up are copied as
            // they are, so UTF-8 names stay UTF-8.
            if (u < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04X", u);
                out += buffer;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string writeJson(std::span<const ExchangePalette> palettes)
{
    std::string out = "{\n  \"palettes\": [";
    for (std::size_t i = 0; i < palettes.size(); ++i) {
        out += i ? ",\n    {\n" : "\n    {\n";
        out += "      \"name\": " + jsonString(palettes[i].name) + ",\n      \"colors\": [";
        for (std::size_t k = 0; k < palettes[i].colors.size(); ++k)
            out += (k ? ", \"" : "\"") + hashHex(palettes[i].colors[k]) + "\"";
        out += "]\n    }";
    }
    // An empty list closes on the same line, as "palettes": [], while otherwise the bracket gets a
    // line of its own.
    return out + (palettes.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

} // namespace

std::string WritePalettes(ExchangeFormat format, std::span<const ExchangePalette> palettes)
{
    switch (format) {
    case ExchangeFormat::Gpl:
        return writeGpl(palettes);
    case ExchangeFormat::Css:
        return writeCss(palettes);
    case ExchangeFormat::Json:
        return writeJson(palettes);
    case ExchangeFormat::Ase:
        return writeAse(palettes);
    }
    return {};
}

std::string_view ExchangeFormatKey(ExchangeFormat format)
{
    switch (format) {
    case ExchangeFormat::Gpl:
        return "gpl";
    case ExchangeFormat::Css:
        return "css";
    case ExchangeFormat::Json:
        return "json";
    case ExchangeFormat::Ase:
        return "ase";
    }
    return {};
}

std::optional<ExchangeFormat> ParseExchangeFormat(std::string_view key)
{
    std::string lower(key);
    // tolower needs a value in the range of unsigned char; a negative char passed directly would
    // be undefined.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (ExchangeFormat f : kExchangeFormats)
        if (lower == ExchangeFormatKey(f))
            return f;
    return std::nullopt;
}

std::vector<ExchangePalette> SplitForChips(std::vector<ExchangePalette> palettes, std::size_t size)
{
    std::vector<ExchangePalette> out;
    for (ExchangePalette& p : palettes) {
        // A palette that fits keeps its name without a number, and an empty one is kept too.
        if (p.colors.size() <= size) {
            out.push_back(std::move(p));
            continue;
        }
        // size must be at least 1, since the loop advances by it. With the default, 35 colours
        // become parts of 16, 16 and 3, named "Sea 1" to "Sea 3"; parts of an unnamed palette are
        // called just "1", "2" and so on.
        for (std::size_t first = 0, part = 1; first < p.colors.size(); first += size, ++part) {
            const auto begin = p.colors.begin() + static_cast<std::ptrdiff_t>(first);
            const auto end
                = p.colors.begin() + static_cast<std::ptrdiff_t>(std::min(first + size, p.colors.size()));
            std::string name = p.name.empty() ? std::to_string(part) : p.name + " " + std::to_string(part);
            out.push_back({ std::move(name), std::vector<std::uint32_t>(begin, end) });
        }
    }
    return out;
}

std::vector<ExchangePalette> ExportedPalettes(const TPaletteDocument& document, const std::string* name)
{
    std::vector<ExchangePalette> out;
    for (const TPaletteDocument::Entries& p : document.AllPalettes()) {
        // The comparison is exact, letter case included, and does not stop at the first match, so
        // several palettes sharing the name all go out.
        if (name && p.name != *name)
            continue;
        ExchangePalette palette { p.name, {} };
        for (const std::string& value : p.values)
            palette.colors.push_back(ReadColorValue(value));
        out.push_back(std::move(palette));
    }
    if (name && out.empty())
        throw PaletteError("There is no palette named \"" + *name + "\"");
    return out;
}

std::vector<std::string> ImportPalettes(
    TPaletteDocument& document, const std::vector<ExchangePalette>& palettes)
{
    std::unordered_set<std::string> taken;
    for (const std::string& n : document.PaletteNames())
        taken.insert(n);
    // Splitting comes before the naming, so each part is checked for a clash by its own name, such
    // as "Sea 2".
    std::vector<ExchangePalette> named = SplitForChips(palettes);
    // where the search for a free " (k)" of each name goes on, so that a file of many palettes of
    // one name is read in one pass
    std::unordered_map<std::string, int> nextNumber;
    std::vector<std::string> names;
    names.reserve(named.size());
    for (ExchangePalette& p : named) {
        const std::string base = p.name.empty() ? std::string("Imported") : p.name;
        std::string unique = base;
        if (taken.count(unique)) {
            // k refers to the entry in the map, so each step is remembered. With "Sea" in the
            // document, two imported palettes called "Sea" become "Sea (2)" and "Sea (3)"; the
            // loop still passes over a numbered name that is already taken.
            int& k = nextNumber.try_emplace(base, 2).first->second;
            do
                unique = base + " (" + std::to_string(k++) + ")";
            while (taken.count(unique));
        }
        // Recorded at once so that later palettes of the same import see it. The document itself
        // is not touched until every name has been chosen.
        taken.insert(unique);
        p.name = unique;
        names.push_back(unique);
    }
    // every name is one the document takes (the readers clean them), so nothing below can refuse
    for (const ExchangePalette& p : named)
        document.Append(p.name, p.colors);
    return names;
}

std::vector<std::string> ImportIntoPaletteFile(
    const std::filesystem::path& paletteFile, const std::vector<ExchangePalette>& palettes)
{
    TPaletteFile file(paletteFile);
    std::unique_ptr<TPaletteDocument> document = file.Load();
    std::vector<std::string> names = ImportPalettes(*document, palettes);
    // The step handed to Save repeats the import on the document it is given and replaces names,
    // because other palettes there can lead to other numbers. The caller thus gets the names from
    // the last import that ran.
    file.Save(document, [&](TPaletteDocument& now) { names = ImportPalettes(now, palettes); });
    return names;
}

std::vector<ExchangePalette> ReadPaletteFile(const std::filesystem::path& file)
{
    constexpr std::uintmax_t kLargest = 16u << 20;
    std::error_code error;
    // Checked before reading, so an oversized file is not loaded into memory; exactly 16777216
    // bytes still pass. The overloads with an error code do not throw for a missing file, which
    // goes on to the read below and its message.
    if (std::filesystem::is_regular_file(file, error) && std::filesystem::file_size(file, error) > kLargest)
        throw PaletteImportError(file.string() + ": larger than 16 MB, too large for a palette");
    std::string bytes;
    if (ReadWholeFile(file.string(), bytes) != TReadResult::Read)
        throw PaletteImportError(file.string() + ": cannot be read");
    try {
        return ReadPalettes(bytes, file.stem().string());
    } catch (const PaletteImportError& e) {
        throw PaletteImportError(file.string() + ": " + e.what());
    }
}

void WritePaletteFile(
    const std::filesystem::path& file, ExchangeFormat format, std::span<const ExchangePalette> palettes)
{
    // The contents are complete in memory before the file is replaced, so an exception while
    // building them leaves an existing file as it was.
    if (!ReplaceFileAtomically(file.string(), WritePalettes(format, palettes)))
        throw PaletteSaveError("Cannot create file " + file.string());
}
