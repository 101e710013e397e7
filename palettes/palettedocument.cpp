// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "palettes/palettedocument.h"

#include "palettes/palettefile.h"
#include "palettes/xmlchars.h"
#include "palettes/xmltree.h"
#include "platform/filestore.h"

#include <cstring>
#include <pugixml.hpp>

using palettes_detail::NextInOrder;

// Holds a palette file as a pugixml tree and carries out the palette commands on it, next to the
// conversions for colour values and typed names. Parse loads the tree, has its references checked
// and expanded, and only then takes the root, a handle into doc that is useless without it. Walks
// over the palettes step with NextPalette and identify by PaletteName, so they agree on the order
// and stop at a palette without a name. The editing methods change memory alone; Save writes the
// text that Serialise makes.
struct TPaletteDocument::Impl {
    pugi::xml_document doc;
    pugi::xml_node root;
};

namespace
{

// References are expanded by our own checks, not by pugixml (see CheckAndExpand). Fragment mode
// keeps text outside the root, which the checks must see to refuse it.
constexpr unsigned int kParseOptions = pugi::parse_cdata | pugi::parse_wconv_attribute | pugi::parse_eol
    | pugi::parse_comments | pugi::parse_pi | pugi::parse_ws_pcdata | pugi::parse_declaration
    | pugi::parse_doctype | pugi::parse_fragment;

// WalkPalette and ColorsBeyondChips must share this limit: what the first does not give is what
// the second counts, and StoreColors relies on that count to keep those entries.
constexpr int kColorsPerPalette = 16;

bool IsPalette(pugi::xml_node node)
{
    // The type is tested too because a processing instruction also has a name and could be called
    // "Palette".
    return node.type() == pugi::node_element && std::strcmp(node.name(), "Palette") == 0;
}

// The Palette elements below the root in document order, as a walk over them sees them.
pugi::xml_node NextPalette(pugi::xml_node after, pugi::xml_node root)
{
    // The walk steps on before it tests, so passing the root as `after` starts a walk without
    // testing the root itself.
    for (pugi::xml_node node = NextInOrder(after, root); node; node = NextInOrder(node, root)) {
        if (IsPalette(node)) {
            return node;
        }
    }
    return {};
}

std::string_view PaletteName(pugi::xml_node palette)
{
    const pugi::xml_attribute name = palette.attribute("name");
    if (!name) {
        throw PaletteError("A Palette element has no name attribute");
    }
    // The view points into the tree and holds only until this attribute is changed or removed.
    return name.value();
}

void CheckNewName(const std::string& name)
{
    if (!palettes_detail::IsXmlText(name)) {
        throw PaletteError("A palette name holds a character that the palette file cannot carry");
    }
}

// pugixml reports a failed allocation by false or an empty handle, not by an exception. Setting a
// value on an empty attribute also gives false, so one check covers a chain of calls.
void Require(bool done)
{
    if (!done) {
        throw PaletteError("Out of memory while changing the palette document");
    }
}

// A <Color COLOR="#RRGGBB"> entry of `palette`, before `before` (an empty node: at the end).
void AppendColor(pugi::xml_node palette, pugi::xml_node before, std::uint32_t color)
{
    pugi::xml_node entry
        = before ? palette.insert_child_before("Color", before) : palette.append_child("Color");
    Require(entry && entry.append_attribute("COLOR").set_value(WriteColorValue(color).c_str()));
}

} // namespace

TPaletteDocument::TPaletteDocument(std::unique_ptr<Impl> impl)
    : impl_(std::move(impl))
{
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
TPaletteDocument::~TPaletteDocument() = default;

std::unique_ptr<TPaletteDocument> TPaletteDocument::Parse(std::string_view bytes)
{
    auto impl = std::make_unique<Impl>();
    // load_buffer works on a copy, so the tree does not depend on `bytes` after Parse returns.
    const pugi::xml_parse_result result = impl->doc.load_buffer(bytes.data(), bytes.size(), kParseOptions);
    if (!result) {
        throw PaletteError(std::string("The palette file is not well-formed XML: ") + result.description()
            + " at byte " + std::to_string(result.offset));
    }
    // kParseOptions leaves references such as "&amp;" as raw text, so this must run before any
    // name or value is read from the tree.
    palettes_detail::CheckAndExpand(impl->doc, bytes, result.encoding);
    impl->root = impl->doc.document_element();
    return std::unique_ptr<TPaletteDocument>(new TPaletteDocument(std::move(impl)));
}

std::unique_ptr<TPaletteDocument> TPaletteDocument::Load(const std::filesystem::path& file)
{
    return TPaletteFile(file).Load();
}

std::vector<std::string> TPaletteDocument::PaletteNames() const
{
    std::vector<std::string> names;
    for (pugi::xml_node palette = NextPalette(impl_->root, impl_->root); palette;
         palette = NextPalette(palette, impl_->root)) {
        names.emplace_back(PaletteName(palette));
    }
    return names;
}

void TPaletteDocument::WalkPalette(const std::string& name,
    const std::function<void(int counter, const std::string& value)>& colour,
    const std::function<void()>& paletteDone) const
{
    for (pugi::xml_node palette = NextPalette(impl_->root, impl_->root); palette;
         palette = NextPalette(palette, impl_->root)) {
        if (PaletteName(palette) != name) {
            continue;
        }
        int counter = 0;
        // A child without COLOR uses up no number. With twenty colour entries the loop ends after
        // the sixteenth, and paletteDone still follows, as it does for a palette with none.
        for (pugi::xml_node child = palette.first_child(); child && counter < kColorsPerPalette;
             child = child.next_sibling()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            const pugi::xml_attribute value = child.attribute("COLOR");
            if (value) {
                ++counter;
                colour(counter, value.value());
            }
        }
        paletteDone();
    }
}

std::vector<TPaletteDocument::Entries> TPaletteDocument::AllPalettes() const
{
    std::vector<Entries> palettes;
    for (pugi::xml_node palette = NextPalette(impl_->root, impl_->root); palette;
         palette = NextPalette(palette, impl_->root)) {
        Entries entries { std::string(PaletteName(palette)), {} };
        for (pugi::xml_node child = palette.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element) {
                if (const pugi::xml_attribute value = child.attribute("COLOR")) {
                    entries.values.emplace_back(value.value());
                }
            }
        }
        palettes.push_back(std::move(entries));
    }
    return palettes;
}

namespace
{

// This must stay the same test that WalkPalette makes, or the entries counted as beyond the chips
// would not be the ones it left out.
bool IsColorEntry(pugi::xml_node node)
{
    return node.type() == pugi::node_element && node.attribute("COLOR");
}

} // namespace

void TPaletteDocument::StoreColors(const std::string& name, const std::vector<std::uint32_t>& heldColors,
    const std::vector<std::size_t>& keepLast)
{
    std::size_t index = 0;
    for (pugi::xml_node palette = NextPalette(impl_->root, impl_->root); palette;
         palette = NextPalette(palette, impl_->root)) {
        if (PaletteName(palette) != name) {
            continue;
        }
        // The index counts only palettes of this name, which is how ColorsBeyondChips orders its
        // result. A palette past the end of keepLast keeps nothing.
        const std::size_t keep = index < keepLast.size() ? keepLast[index] : 0;
        ++index;
        std::size_t entries = 0;
        for (pugi::xml_node child = palette.first_child(); child; child = child.next_sibling()) {
            entries += IsColorEntry(child) ? 1 : 0;
        }
        // everything goes but the last `keep` colour entries
        std::size_t counter = 0;
        for (pugi::xml_node child = palette.first_child(); child;) {
            // The sibling is fetched first because the child may be gone after RemoveSubtree.
            const pugi::xml_node next = child.next_sibling();
            // The counter moves on colour entries only, as other nodes satisfy the first test.
            // With 18 entries and keep 2, the 16th goes (16 + 2 <= 18) and the 17th stays (17 + 2
            // > 18).
            if (!IsColorEntry(child) || ++counter + keep <= entries) {
                palettes_detail::RemoveSubtree(child);
            }
            child = next;
        }
        // This is the first kept entry, or an empty node when none is kept. Inserting each new
        // colour before this same node leaves them in the order given.
        const pugi::xml_node before = palette.first_child();
        for (const std::uint32_t color : heldColors) {
            AppendColor(palette, before, color);
        }
    }
}

std::vector<std::size_t> TPaletteDocument::ColorsBeyondChips(const std::string& name) const
{
    std::vector<std::size_t> beyond;
    for (pugi::xml_node palette = NextPalette(impl_->root, impl_->root); palette;
         palette = NextPalette(palette, impl_->root)) {
        if (PaletteName(palette) != name) {
            continue;
        }
        std::size_t entries = 0;
        for (pugi::xml_node child = palette.first_child(); child; child = child.next_sibling()) {
            entries += IsColorEntry(child) ? 1 : 0;
        }
        const auto shown = static_cast<std::size_t>(kColorsPerPalette);
        // A zero is stored as well, so that positions stay in step with the palettes StoreColors
        // visits. Twenty entries give 4; sixteen or fewer give 0.
        beyond.push_back(entries > shown ? entries - shown : 0);
    }
    return beyond;
}

void TPaletteDocument::Rename(const std::string& oldName, const std::string& newName)
{
    CheckNewName(newName);
    for (pugi::xml_node palette = NextPalette(impl_->root, impl_->root); palette;
         palette = NextPalette(palette, impl_->root)) {
        if (PaletteName(palette) == oldName) {
            Require(palette.attribute("name").set_value(newName.c_str(), newName.size()));
        }
    }
}

void TPaletteDocument::Delete(const std::string& name)
{
    // Going from the last palette to the first, a removal takes only palettes already visited
    // with it (they follow it in document order).
    std::vector<pugi::xml_node> palettes;
    for (pugi::xml_node palette = NextPalette(impl_->root, impl_->root); palette;
         palette = NextPalette(palette, impl_->root)) {
        palettes.push_back(palette);
    }
    for (auto it = palettes.rbegin(); it != palettes.rend(); ++it) {
        if (PaletteName(*it) != name) {
            continue;
        }
        // Tested before the children are removed, so a refused palette keeps its contents.
        if (it->parent() != impl_->root) {
            throw PaletteError("A Palette to delete is not a direct child of the root element");
        }
        // remove_child frees a subtree by recursion, so the element is emptied first to keep deep
        // nesting off the stack.
        palettes_detail::RemoveAllChildren(*it);
        Require(impl_->root.remove_child(*it));
    }
}

void TPaletteDocument::Append(const std::string& name, const std::vector<std::uint32_t>& colors)
{
    CheckNewName(name);
    pugi::xml_node palette = impl_->root.append_child("Palette");
    Require(palette && palette.append_attribute("name").set_value(name.c_str(), name.size()));
    for (const std::uint32_t color : colors) {
        AppendColor(palette, {}, color);
    }
}

std::string TPaletteDocument::Serialise() const
{
    return palettes_detail::WriteTree(impl_->root);
}

void TPaletteDocument::Save(const std::filesystem::path& file) const
{
    // The whole text is built before the file is touched, so an exception from Serialise leaves
    // the file as it was.
    if (!ReplaceFileAtomically(file.string(), Serialise())) {
        throw PaletteSaveError("Cannot create file " + file.string());
    }
}

std::uint32_t ReadColorValue(std::string_view text)
{
    std::size_t pos = 0;
    if (!text.empty()) {
        // The skipped first character may take several bytes, so pos is moved by decoding it, not
        // by adding one.
        palettes_detail::DecodeUtf8(text, pos);
    }
    const std::string_view digits = text.substr(pos, 6);
    // A group that starts past the end is empty; substr would throw for a start beyond the length.
    const auto group
        = [&](std::size_t first) { return first < digits.size() ? digits.substr(first, 2) : ""; };
    std::uint32_t value = 0;
    // Blue goes in first and so ends up highest: "#12AB34" gives 0x34AB12. In "#123" the blue
    // group is empty, green is "3" and red is "12", which gives 0x312.
    for (const std::string_view part : { group(4), group(2), group(0) }) {
        for (const char ch : part) {
            int digit = -1;
            if (ch >= '0' && ch <= '9') {
                digit = ch - '0';
            } else if (ch >= 'a' && ch <= 'f') {
                digit = ch - 'a' + 10;
            } else if (ch >= 'A' && ch <= 'F') {
                digit = ch - 'A' + 10;
            }
            if (digit < 0) {
                throw PaletteError("'" + std::string(text) + "' is not a colour value");
            }
            value = value * 16 + static_cast<std::uint32_t>(digit);
        }
    }
    return value;
}

std::string WriteColorValue(std::uint32_t color)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "#";
    // Red is the lowest byte, so it is written first: 0x0034AB12 becomes "#12AB34", which
    // ReadColorValue turns back into the same number.
    for (const int shift : { 0, 8, 16 }) {
        const std::uint32_t channel = (color >> shift) & 0xFF;
        text += kDigits[channel >> 4];
        text += kDigits[channel & 0xF];
    }
    return text;
}

std::string CleanPaletteName(std::string_view typedUtf8)
{
    constexpr int kMaxCharacters = 255;
    std::string name;
    std::size_t pos = 0;
    // The limit counts characters read, not characters kept: if ten of the first 255 are "&", at
    // most 245 remain, and nothing after the 255th moves up to fill the gap.
    for (int count = 0; count < kMaxCharacters && pos < typedUtf8.size(); ++count) {
        const char32_t c = palettes_detail::DecodeUtf8(typedUtf8, pos);
        if (c != '&' && palettes_detail::IsXmlChar(c)) {
            palettes_detail::AppendUtf8(name, c);
        }
    }
    return name;
}
