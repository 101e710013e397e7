// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

// Work on a pugixml tree that never recurses, so that a file nested as deep as the parser takes
// is safe everywhere.
namespace palettes_detail
{

// The node after `node` in document order within the subtree of `scope` (scope itself excluded),
// or an empty node at the end. With enterChildren false the subtree of `node` is skipped.
pugi::xml_node NextInOrder(pugi::xml_node node, pugi::xml_node scope, bool enterChildren = true);

// Removes all children of `node`, from the last to the first. pugixml frees a removed subtree
// recursively, so the nodes go leaf by leaf.
void RemoveAllChildren(pugi::xml_node node);
// Removes `node` with its subtree, leaf by leaf.
void RemoveSubtree(pugi::xml_node node);

// pugixml is lenient where XML is not. Refuses with PaletteError what it let through: no single
// root element, anything but comments, processing instructions, one declaration (first), one
// document type (before the root) and whitespace outside the root, bytes that are not text of
// `encoding` or characters XML forbids, bad names, duplicate attributes, "--" in comments, "]]>"
// in text, "<" in attribute values, and references other than character references, the five
// predefined entities and the internal entities that the document type declares. Those expand
// (to 1 MiB in all, 16 deep at most); an external entity is never read, and one that expands to
// markup is refused in text as well. The tree must have been parsed without parse_escapes; the
// references are expanded here, and line breaks in processing instructions are normalised as in
// all other text.
void CheckAndExpand(pugi::xml_document& doc, std::string_view raw, pugi::xml_encoding encoding);

// The document type declaration (when the file has one) and the white space after it, then the
// root element and its subtree, in the palette file's form.
std::string WriteTree(pugi::xml_node root);

} // namespace palettes_detail
