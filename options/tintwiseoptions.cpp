// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "options/tintwiseoptions.h"

#include "platform/filestore.h"

#include <utility>

namespace
{

// Loads the window's options from the INI file into plain fields and merges them back into the
// same document to save them. Each numeric or boolean read passes the field's present value as its
// fallback, so the initial values in the class are the defaults. The order of this table must
// match the two arrays of closed flags that are indexed together with it.
constexpr const char* panelSections[] = { "Panel1", "Panel2", "Panel3", "Panel4" };

} // namespace

TTintwiseOptions::TTintwiseOptions(std::string fileName)
    : FileName(std::move(fileName))
{
    try {
        std::string text;
        switch (ReadWholeFile(FileName, text, kMaxFileBytes)) {
        case TReadResult::Read:
            FDocument.SetText(text);
            break;
        // FUnreadable stays false here, so Save still writes when there was no file.
        case TReadResult::Missing:
            break;
        case TReadResult::Failed:
        case TReadResult::TooLarge:
            FUnreadable = true;
            break;
        }
    } catch (...) {
        // out of memory on a huge file
        FDocument.Clear();
        // Clearing drops what SetText had stored before it threw, and the flag keeps Save from
        // putting the emptied document over the file.
        FUnreadable = true;
    }

    X = FDocument.ReadInteger("Options", "X", X);
    Y = FDocument.ReadInteger("Options", "Y", Y);
    Width = FDocument.ReadInteger("Options", "Width", Width);
    Height = FDocument.ReadInteger("Options", "Height", Height);
    bool* const closed[] = { &Panel1Closed, &Panel2Closed, &Panel3Closed, &Panel4Closed };
    for (std::size_t i = 0; i < 4; ++i)
        *closed[i] = FDocument.ReadBool(panelSections[i], "Closed", *closed[i]);
    if (const std::optional<std::string_view> key = FDocument.ReadString("GlobalKeys", "Grab")) {
        // Trims blanks at both ends: for " Ctrl+G " first is 1, the last non-blank is 6 and the
        // length is 6. A value of blanks alone leaves the key empty.
        const std::size_t first = key->find_first_not_of(" \t");
        if (first != std::string_view::npos)
            GlobalGrabKey = std::string(key->substr(first, key->find_last_not_of(" \t") - first + 1));
    }
}

void TTintwiseOptions::Save()
{
    try {
        FDocument.WriteInteger("Options", "X", X);
        FDocument.WriteInteger("Options", "Y", Y);
        FDocument.WriteInteger("Options", "Width", Width);
        FDocument.WriteInteger("Options", "Height", Height);
        const bool closed[] = { Panel1Closed, Panel2Closed, Panel3Closed, Panel4Closed };
        for (std::size_t i = 0; i < 4; ++i)
            FDocument.WriteBool(panelSections[i], "Closed", closed[i]);
        if (!FUnreadable)
            ReplaceFileAtomically(FileName, FDocument.GetText());
    } catch (...) {
        // a settings write that fails at close is dropped, as every settings error is
    }
}
