// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "palettes/xmltree.h"

#include "palettes/palettedocument.h"
#include "palettes/xmlchars.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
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

void RemoveSubtree(pugi::xml_node node)
{
    RemoveAllChildren(node);
    if (!node.parent().remove_child(node)) {
        throw PaletteError("A node could not be removed from the palette document");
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

// The general entities that the document type's internal subset declares: the replacement text
// of each, or none for an external entity, which is never read. References to them are expanded
// within bounds on the nesting and on all the text they add, so that a file of entities that
// refer to each other many times over ("billion laughs") is refused instead of filling memory.
struct Entities {
    std::map<std::string, std::optional<std::string>, std::less<>> declared;
    std::vector<std::string_view> open; // the entities being expanded, innermost last
    std::size_t added = 0; // bytes their expansions have added to the document
};

constexpr std::size_t kMaxEntityBytes = std::size_t(1) << 20;
constexpr std::size_t kMaxEntityDepth = 16;

bool IsSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}

// An entity value of the internal subset as its replacement text: character references are
// expanded there, references to general entities stay for their use, line ends become "\n".
std::string ReplacementText(std::string_view literal)
{
    std::string out;
    for (std::size_t pos = 0; pos < literal.size(); ++pos) {
        const char ch = literal[pos];
        if (ch == '%') {
            Refuse("a parameter entity reference inside an entity value");
        }
        if (ch == '\r') {
            out += '\n';
            if (pos + 1 < literal.size() && literal[pos + 1] == '\n') {
                ++pos;
            }
        } else if (ch == '&') {
            const std::size_t semicolon = literal.find(';', pos + 1);
            if (semicolon == std::string_view::npos) {
                Refuse("an \"&\" that starts no reference");
            }
            const std::string_view name = literal.substr(pos + 1, semicolon - pos - 1);
            if (!name.empty() && name.front() == '#') {
                AppendCharacterReference(out, name.substr(1));
            } else if (IsXmlName(name)) {
                out.append(literal.substr(pos, semicolon - pos + 1));
            } else {
                Refuse("an \"&\" that starts no reference");
            }
            pos = semicolon;
        } else {
            out += ch;
        }
    }
    return out;
}

void Added(Entities& entities, std::size_t bytes)
{
    entities.added += bytes;
    if (entities.added > kMaxEntityBytes) {
        Refuse("entities that expand to more than 1 MiB");
    }
}

// Text or an attribute value with its references expanded onto out; depth 0 is the file's own
// text, deeper the replacement text of an entity, whose white space becomes spaces in an
// attribute value as XML normalises it.
void CheckText(std::string_view raw, bool attribute)
{
    if (attribute && raw.find('<') != std::string_view::npos) {
        Refuse("a \"<\" in an attribute value");
    }
    if (!attribute && raw.find("]]>") != std::string_view::npos) {
        Refuse("\"]]>\" in text");
    }
}

void AppendExpanded(
    std::string& out, std::string_view raw, bool attribute, Entities& entities, std::size_t depth)
{
    CheckText(raw, attribute);
    const auto appendLiteral = [&](std::string_view literal) {
        if (depth == 0) {
            out.append(literal);
            return;
        }
        Added(entities, literal.size());
        for (const char ch : literal) {
            out += attribute && IsSpace(ch) ? ' ' : ch;
        }
    };
    std::size_t pos = 0;
    for (std::size_t amp = raw.find('&');; amp = raw.find('&', pos)) {
        appendLiteral(raw.substr(pos, amp == std::string_view::npos ? std::string_view::npos : amp - pos));
        if (amp == std::string_view::npos) {
            return;
        }
        const std::size_t semicolon = raw.find(';', amp + 1);
        if (semicolon == std::string_view::npos) {
            Refuse("an \"&\" that starts no reference");
        }
        const std::string_view name = raw.substr(amp + 1, semicolon - amp - 1);
        const std::size_t before = out.size();
        bool expandedEntity = false;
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
            const auto entity = entities.declared.find(name);
            if (entity == entities.declared.end()) {
                Refuse("a reference to the undeclared entity \"" + std::string(name) + "\"");
            }
            if (!entity->second) {
                Refuse(
                    "a reference to the external entity \"" + std::string(name) + "\", which is never read");
            }
            if (std::find(entities.open.begin(), entities.open.end(), name) != entities.open.end()) {
                Refuse("the entity \"" + std::string(name) + "\" refers to itself");
            }
            if (depth + 1 > kMaxEntityDepth) {
                Refuse("entities nested more than 16 deep");
            }
            if (!attribute && entity->second->find('<') != std::string::npos) {
                Refuse(
                    "markup inside the entity \"" + std::string(name) + "\", which Tintwise does not read");
            }
            expandedEntity = true;
            entities.open.push_back(entity->first);
            AppendExpanded(out, *entity->second, attribute, entities, depth + 1);
            entities.open.pop_back();
        } else {
            Refuse("an \"&\" that starts no reference");
        }
        if (depth > 0 && !expandedEntity) {
            Added(entities, out.size() - before); // an entity's expansion counted its own text
        }
        pos = semicolon + 1;
    }
}

// The parser leaves references as they stand: a literal "&amp;x;" and an undeclared "&x;" would
// look alike after pugixml's own expansion, and only the second must be refused.
std::optional<std::string> ExpandReferences(std::string_view raw, bool attribute, Entities& entities)
{
    if (raw.find('&') == std::string_view::npos) {
        CheckText(raw, attribute);
        return std::nullopt;
    }
    std::string out;
    out.reserve(raw.size());
    AppendExpanded(out, raw, attribute, entities, 0);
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

// The document type declaration is written back as it stands, and a damaged one makes the file
// not well-formed. Its markup declarations are checked for their outline only: a keyword and a
// name, then anything up to ">" outside quoted literals; the general entities it declares are
// kept for the references in the document (the first declaration of a name counts).
class DoctypeChecker
{
public:
    DoctypeChecker(std::string_view text, Entities& entities)
        : text_(text)
        , entities_(entities)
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
                const bool parameter = entity && At("%");
                if (parameter) {
                    ++pos_;
                    Require(Space());
                }
                const std::size_t nameStart = pos_;
                Require(Name());
                if (entity && !parameter) {
                    GeneralEntity(text_.substr(nameStart, pos_ - nameStart));
                }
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

    // After the name: a quoted value is an internal entity, anything else an external one.
    void GeneralEntity(std::string_view name)
    {
        const std::size_t afterName = pos_;
        Space();
        std::optional<std::string> value;
        if (pos_ < text_.size() && (text_[pos_] == '"' || text_[pos_] == '\'')) {
            const std::size_t open = pos_;
            Require(Quoted());
            value = ReplacementText(text_.substr(open + 1, pos_ - open - 2));
        } else {
            pos_ = afterName;
        }
        entities_.declared.emplace(std::string(name), std::move(value));
    }

    std::string_view text_;
    Entities& entities_;
    std::size_t pos_ = 0;
};

void CheckDoctype(pugi::xml_node doctype, Entities& entities)
{
    DoctypeChecker(doctype.value(), entities).Check();
}

bool IsWhitespace(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), IsSpace);
}

void CheckOutsideRoot(
    pugi::xml_document& doc, pugi::xml_encoding found, std::string_view raw, Entities& entities)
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
            CheckDoctype(node, entities);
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

void CheckElement(pugi::xml_node element, std::vector<std::string_view>& names, Entities& entities)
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
        SetExpanded(ExpandReferences(attribute.value(), true, entities),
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
    Entities entities;
    CheckOutsideRoot(doc, encoding, raw, entities);
    const pugi::xml_node root = doc.document_element();
    std::vector<std::string_view> names;
    for (pugi::xml_node node = root; node; node = NextInOrder(node, root)) {
        switch (node.type()) {
        case pugi::node_element:
            CheckElement(node, names, entities);
            break;
        case pugi::node_pcdata:
            SetExpanded(ExpandReferences(node.value(), false, entities),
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
    // The document type goes before the root as it stood, with the white space right after it:
    // the entities it declares may matter to whoever reads the file next.
    pugi::xml_node doctype = root.previous_sibling();
    while (doctype && doctype.type() != pugi::node_doctype) {
        doctype = doctype.previous_sibling();
    }
    if (doctype) {
        out += "<!DOCTYPE ";
        out += doctype.value();
        out += '>';
        if (doctype.next_sibling().type() == pugi::node_pcdata) {
            out += doctype.next_sibling().value();
        }
    }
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
