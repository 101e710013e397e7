// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "palettes/xmltree.h"

#include "palettes/palettedocument.h"
#include "palettes/xmlchars.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace palettes_detail
{

pugi::xml_node NextInOrder(pugi::xml_node node, pugi::xml_node scope, bool enterChildren)
{
    if (enterChildren && node.first_child()) {
        return node.first_child();
    }
    while (node != scope) {
        if (node.next_sibling()) {
            return node.next_sibling();
        }
        node = node.parent();
    }
    return {};
}

void RemoveAllChildren(pugi::xml_node node)
{
    pugi::xml_node current = node;
    while (current != node || current.last_child()) {
        while (current.last_child()) {
            current = current.last_child();
        }
        pugi::xml_node parent = current.parent();
        if (!parent.remove_child(current)) {
            throw PaletteError("A node could not be removed from the palette document");
        }
        current = parent;
    }
}

namespace
{

[[noreturn]] void Refuse(const std::string& why)
{
    throw PaletteError("The palette file is not well-formed XML: " + why);
}

void CheckCharacter(char32_t c)
{
    if (c == kBadUtf8) {
        Refuse("the bytes are not valid UTF-8");
    }
    if (!IsXmlChar(c)) {
        Refuse("it holds a character that XML does not allow");
    }
}

std::uint32_t Unit(std::string_view raw, std::size_t pos, std::size_t size, bool bigEndian)
{
    std::uint32_t unit = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t at = bigEndian ? pos + i : pos + size - 1 - i;
        unit = (unit << 8) | static_cast<unsigned char>(raw[at]);
    }
    return unit;
}

// pugixml converts other encodings quietly, dropping what it cannot convert (a lone surrogate of
// UTF-16 vanishes), so the input is checked as it came.
void CheckEncodedText(std::string_view raw, pugi::xml_encoding encoding)
{
    switch (encoding) {
    case pugi::encoding_utf8:
        for (std::size_t pos = 0; pos < raw.size();) {
            CheckCharacter(DecodeUtf8(raw, pos));
        }
        return;
    case pugi::encoding_latin1:
        for (const char ch : raw) {
            CheckCharacter(static_cast<unsigned char>(ch));
        }
        return;
    case pugi::encoding_utf16_le:
    case pugi::encoding_utf16_be: {
        const bool bigEndian = encoding == pugi::encoding_utf16_be;
        if (raw.size() % 2 != 0) {
            Refuse("the UTF-16 text ends in half a character");
        }
        for (std::size_t pos = 0; pos < raw.size(); pos += 2) {
            char32_t c = Unit(raw, pos, 2, bigEndian);
            if (c >= 0xD800 && c <= 0xDBFF && pos + 2 < raw.size()) {
                const char32_t low = Unit(raw, pos + 2, 2, bigEndian);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    pos += 2;
                }
            }
            if (c >= 0xD800 && c <= 0xDFFF) {
                Refuse("the UTF-16 text holds a lone surrogate");
            }
            CheckCharacter(c);
        }
        return;
    }
    case pugi::encoding_utf32_le:
    case pugi::encoding_utf32_be: {
        if (raw.size() % 4 != 0) {
            Refuse("the UTF-32 text ends in part of a character");
        }
        for (std::size_t pos = 0; pos < raw.size(); pos += 4) {
            const char32_t c = Unit(raw, pos, 4, encoding == pugi::encoding_utf32_be);
            CheckCharacter(IsXmlChar(c) ? c : 0);
        }
        return;
    }
    default:
        Refuse("unknown encoding");
    }
}

void AppendCharacterReference(std::string& out, std::string_view digits)
{
    const bool hex = !digits.empty() && digits.front() == 'x';
    if (hex) {
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        Refuse("an empty character reference");
    }
    char32_t value = 0;
    for (const char ch : digits) {
        int digit = -1;
        if (ch >= '0' && ch <= '9') {
            digit = ch - '0';
        } else if (hex && ch >= 'a' && ch <= 'f') {
            digit = ch - 'a' + 10;
        } else if (hex && ch >= 'A' && ch <= 'F') {
            digit = ch - 'A' + 10;
        }
        if (digit < 0) {
            Refuse("a malformed character reference");
        }
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
        if (value > 0x10FFFF) {
            Refuse("a character reference beyond Unicode");
        }
    }
    if (!IsXmlChar(value)) {
        Refuse("a character reference to a character that XML does not allow");
    }
    AppendUtf8(out, value);
}

// The parser leaves references as they stand: a literal "&amp;x;" and an undeclared "&x;" would
// look alike after pugixml's own expansion, and only the second must be refused.
std::optional<std::string> ExpandReferences(std::string_view raw, bool attribute)
{
    if (attribute && raw.find('<') != std::string_view::npos) {
        Refuse("a \"<\" in an attribute value");
    }
    if (!attribute && raw.find("]]>") != std::string_view::npos) {
        Refuse("\"]]>\" in text");
    }
    std::size_t amp = raw.find('&');
    if (amp == std::string_view::npos) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(raw.size());
    std::size_t pos = 0;
    while (amp != std::string_view::npos) {
        out.append(raw.substr(pos, amp - pos));
        const std::size_t semicolon = raw.find(';', amp + 1);
        if (semicolon == std::string_view::npos) {
            Refuse("an \"&\" that starts no reference");
        }
        const std::string_view name = raw.substr(amp + 1, semicolon - amp - 1);
        if (name == "lt") {
            out += '<';
        } else if (name == "gt") {
            out += '>';
        } else if (name == "amp") {
            out += '&';
        } else if (name == "apos") {
            out += '\'';
        } else if (name == "quot") {
            out += '"';
        } else if (!name.empty() && name.front() == '#') {
            AppendCharacterReference(out, name.substr(1));
        } else if (IsXmlName(name)) {
            Refuse("a reference to the undeclared entity \"" + std::string(name) + "\"");
        } else {
            Refuse("an \"&\" that starts no reference");
        }
        pos = semicolon + 1;
        amp = raw.find('&', pos);
    }
    out.append(raw.substr(pos));
    return out;
}

void CheckComment(pugi::xml_node comment)
{
    const std::string_view text = comment.value();
    if (text.find("--") != std::string_view::npos || (!text.empty() && text.back() == '-')) {
        Refuse("\"--\" inside a comment");
    }
}

bool IsReservedTarget(std::string_view target)
{
    return target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm'
        && (target[2] | 0x20) == 'l';
}

void CheckProcessingInstruction(pugi::xml_node pi)
{
    if (!IsXmlName(pi.name()) || IsReservedTarget(pi.name())) {
        Refuse("a processing instruction with a bad target");
    }
    const std::string_view text = pi.value();
    if (text.find('\r') == std::string_view::npos) {
        return;
    }
    std::string normalised;
    normalised.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            normalised += text[i];
        } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
            normalised += '\n';
        }
    }
    if (!pi.set_value(normalised.c_str(), normalised.size())) {
        throw PaletteError("Out of memory while reading the palette file");
    }
}

bool IsVersionNumber(std::string_view text)
{
    return text.size() > 2 && text.substr(0, 2) == "1."
        && std::all_of(text.begin() + 2, text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

bool IsEncodingName(std::string_view text)
{
    const auto letter = [](char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); };
    return !text.empty() && letter(text.front()) && std::all_of(text.begin(), text.end(), [&](char ch) {
        return letter(ch) || (ch >= '0' && ch <= '9') || ch == '.' || ch == '_' || ch == '-';
    });
}

// pugixml reads a file as UTF-8 unless it finds UTF-16, UTF-32 or Latin-1. A file that declares
// some other encoding reads the same only while it is plain ASCII; beyond that its text would be
// misread and then saved as something else.
void CheckDeclaredEncoding(std::string_view declared, pugi::xml_encoding found, std::string_view raw)
{
    std::string name(declared);
    std::transform(name.begin(), name.end(), name.begin(),
        [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; });
    if (found != pugi::encoding_utf8 || name == "utf-8" || name == "utf8") {
        return;
    }
    if (raw.substr(0, 3) == "\xef\xbb\xbf") {
        raw.remove_prefix(3);
    }
    if (std::any_of(raw.begin(), raw.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; })) {
        Refuse("the file declares the encoding " + std::string(declared) + ", which Tintwise does not read");
    }
}

void CheckDeclaration(pugi::xml_node declaration, pugi::xml_encoding found, std::string_view raw)
{
    if (std::strcmp(declaration.name(), "xml") != 0) {
        Refuse("a malformed XML declaration");
    }
    pugi::xml_attribute item = declaration.first_attribute();
    if (!item || std::strcmp(item.name(), "version") != 0 || !IsVersionNumber(item.value())) {
        Refuse("an XML declaration without version 1.x");
    }
    item = item.next_attribute();
    if (item && std::strcmp(item.name(), "encoding") == 0) {
        if (!IsEncodingName(item.value())) {
            Refuse("a malformed encoding name in the XML declaration");
        }
        CheckDeclaredEncoding(item.value(), found, raw);
        item = item.next_attribute();
    }
    if (item && std::strcmp(item.name(), "standalone") == 0) {
        if (std::strcmp(item.value(), "yes") != 0 && std::strcmp(item.value(), "no") != 0) {
            Refuse("a malformed standalone value in the XML declaration");
        }
        item = item.next_attribute();
    }
    if (item) {
        Refuse("an unknown item in the XML declaration");
    }
}

bool IsSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}

// The document type declaration is never written back, but a damaged one still makes the file
// not well-formed. Its markup declarations are checked for their outline only: a keyword and a
// name, then anything up to ">" outside quoted literals.
class DoctypeChecker
{
public:
    explicit DoctypeChecker(std::string_view text)
        : text_(text)
    {
    }

    void Check()
    {
        if (!Name()) {
            Refuse("a document type declaration without a name");
        }
        if (Space()) {
            if (Keyword("SYSTEM")) {
                Require(Space() && Quoted());
                Space();
            } else if (Keyword("PUBLIC")) {
                Require(Space() && Quoted() && Space() && Quoted());
                Space();
            }
        }
        if (At("[")) {
            ++pos_;
            InternalSubset();
            Space();
        }
        Require(pos_ == text_.size());
    }

private:
    static void Require(bool good)
    {
        if (!good) {
            Refuse("a malformed document type declaration");
        }
    }

    bool At(std::string_view prefix) const { return text_.substr(pos_, prefix.size()) == prefix; }

    bool Space()
    {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && IsSpace(text_[pos_])) {
            ++pos_;
        }
        return pos_ > start;
    }

    bool Name()
    {
        const std::size_t start = pos_;
        while (pos_ < text_.size()) {
            std::size_t next = pos_;
            const char32_t c = DecodeUtf8(text_, next);
            if (pos_ == start ? !IsNameStartChar(c) : !IsNameChar(c)) {
                break;
            }
            pos_ = next;
        }
        return pos_ > start;
    }

    bool Keyword(std::string_view word)
    {
        if (!At(word)) {
            return false;
        }
        pos_ += word.size();
        return true;
    }

    bool Quoted()
    {
        if (pos_ >= text_.size() || (text_[pos_] != '"' && text_[pos_] != '\'')) {
            return false;
        }
        const std::size_t end = text_.find(text_[pos_], pos_ + 1);
        if (end == std::string_view::npos) {
            return false;
        }
        pos_ = end + 1;
        return true;
    }

    void InternalSubset()
    {
        for (;;) {
            Space();
            Require(pos_ < text_.size());
            if (At("]")) {
                ++pos_;
                return;
            }
            if (At("%")) {
                ++pos_;
                Require(Name() && At(";"));
                ++pos_;
            } else if (At("<!--")) {
                const std::size_t end = text_.find("--", pos_ + 4);
                Require(end != std::string_view::npos && text_.substr(end, 3) == "-->");
                pos_ = end + 3;
            } else if (At("<?")) {
                pos_ += 2;
                const std::size_t start = pos_;
                Require(Name() && !IsReservedTarget(text_.substr(start, pos_ - start)));
                const std::size_t end = text_.find("?>", pos_);
                Require(end != std::string_view::npos && (end == pos_ || Space()));
                pos_ = end + 2;
            } else if (At("<!")) {
                pos_ += 2;
                const bool entity = Keyword("ENTITY");
                Require(
                    (entity || Keyword("ELEMENT") || Keyword("ATTLIST") || Keyword("NOTATION")) && Space());
                if (entity && At("%")) {
                    ++pos_;
                    Require(Space());
                }
                Require(Name());
                while (pos_ < text_.size() && text_[pos_] != '>') {
                    if (!Quoted()) {
                        Require(text_[pos_] != '"' && text_[pos_] != '\'' && text_[pos_] != '<');
                        ++pos_;
                    }
                }
                Require(pos_ < text_.size());
                ++pos_;
            } else {
                Require(false);
            }
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

void CheckDoctype(pugi::xml_node doctype)
{
    DoctypeChecker(doctype.value()).Check();
}

bool IsWhitespace(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), IsSpace);
}

void CheckOutsideRoot(pugi::xml_document& doc, pugi::xml_encoding found, std::string_view raw)
{
    bool haveRoot = false;
    bool haveDoctype = false;
    for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling()) {
        switch (node.type()) {
        case pugi::node_declaration:
            if (node != doc.first_child()) {
                Refuse("an XML declaration that is not at the very start");
            }
            CheckDeclaration(node, found, raw);
            break;
        case pugi::node_doctype:
            if (haveRoot || haveDoctype) {
                Refuse("a document type declaration after the root element or twice");
            }
            haveDoctype = true;
            CheckDoctype(node);
            break;
        case pugi::node_element:
            if (haveRoot) {
                Refuse("more than one root element");
            }
            haveRoot = true;
            break;
        case pugi::node_pcdata:
            if (!IsWhitespace(node.value())) {
                Refuse("text outside the root element");
            }
            break;
        case pugi::node_comment:
            CheckComment(node);
            break;
        case pugi::node_pi:
            CheckProcessingInstruction(node);
            break;
        default:
            Refuse("CDATA outside the root element");
        }
    }
    if (!haveRoot) {
        Refuse("no root element");
    }
}

void SetExpanded(const std::optional<std::string>& expanded, const auto& setter)
{
    if (expanded && !setter(expanded->c_str(), expanded->size())) {
        throw PaletteError("Out of memory while reading the palette file");
    }
}

void CheckElement(pugi::xml_node element, std::vector<std::string_view>& names)
{
    if (!IsXmlName(element.name())) {
        Refuse("a bad element name");
    }
    names.clear();
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        if (!IsXmlName(attribute.name())) {
            Refuse("a bad attribute name");
        }
        names.emplace_back(attribute.name());
        SetExpanded(ExpandReferences(attribute.value(), true),
            [&](const char* text, std::size_t size) { return attribute.set_value(text, size); });
    }
    std::sort(names.begin(), names.end());
    if (std::adjacent_find(names.begin(), names.end()) != names.end()) {
        Refuse("an attribute given twice on one element");
    }
}

} // namespace

void CheckAndExpand(pugi::xml_document& doc, std::string_view raw, pugi::xml_encoding encoding)
{
    CheckEncodedText(raw, encoding);
    CheckOutsideRoot(doc, encoding, raw);
    const pugi::xml_node root = doc.document_element();
    std::vector<std::string_view> names;
    for (pugi::xml_node node = root; node; node = NextInOrder(node, root)) {
        switch (node.type()) {
        case pugi::node_element:
            CheckElement(node, names);
            break;
        case pugi::node_pcdata:
            SetExpanded(ExpandReferences(node.value(), false),
                [&](const char* text, std::size_t size) { return node.set_value(text, size); });
            break;
        case pugi::node_cdata:
            break;
        case pugi::node_comment:
            CheckComment(node);
            break;
        case pugi::node_pi:
            CheckProcessingInstruction(node);
            break;
        default:
            Refuse("a declaration inside the root element");
        }
    }
}

namespace
{

void AppendEscaped(std::string& out, std::string_view text, bool attribute)
{
    std::size_t pos = 0;
    const char* special = attribute ? "&<\"\t\n\r" : "&<>\r";
    for (std::size_t at = text.find_first_of(special); at != std::string_view::npos;
         at = text.find_first_of(special, pos)) {
        out.append(text.substr(pos, at - pos));
        switch (text[at]) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\t':
            out += "&#9;";
            break;
        case '\n':
            out += "&#10;";
            break;
        default:
            out += "&#13;";
            break;
        }
        pos = at + 1;
    }
    out.append(text.substr(pos));
}

void AppendStartTag(std::string& out, pugi::xml_node element)
{
    out += '<';
    out += element.name();
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        out += ' ';
        out += attribute.name();
        out += "=\"";
        AppendEscaped(out, attribute.value(), true);
        out += '"';
    }
    out += '>';
}

void AppendEndTag(std::string& out, pugi::xml_node element)
{
    out += "</";
    out += element.name();
    out += '>';
}

// Everything but an element is written whole.
void AppendLeaf(std::string& out, pugi::xml_node node)
{
    switch (node.type()) {
    case pugi::node_pcdata:
        AppendEscaped(out, node.value(), false);
        break;
    case pugi::node_cdata:
        out += "<![CDATA[";
        out += node.value();
        out += "]]>";
        break;
    case pugi::node_comment:
        out += "<!--";
        out += node.value();
        out += "-->";
        break;
    case pugi::node_pi:
        out += "<?";
        out += node.name();
        if (*node.value() != '\0') {
            out += ' ';
            out += node.value();
        }
        out += "?>";
        break;
    default:
        throw PaletteError("The palette document holds a node that the file cannot carry");
    }
}

} // namespace

std::string WriteTree(pugi::xml_node root)
{
    std::string out;
    pugi::xml_node node = root;
    for (;;) {
        if (node.type() == pugi::node_element) {
            AppendStartTag(out, node);
            if (node.first_child()) {
                node = node.first_child();
                continue;
            }
            AppendEndTag(out, node);
        } else {
            AppendLeaf(out, node);
        }
        while (node != root && !node.next_sibling()) {
            node = node.parent();
            AppendEndTag(out, node);
        }
        if (node == root) {
            return out;
        }
        node = node.next_sibling();
    }
}

} // namespace palettes_detail
