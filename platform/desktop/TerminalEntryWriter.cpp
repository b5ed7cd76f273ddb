/*
 * Builds a hidden Terminal=true desktop entry from a button's name and command and writes it into
 * the user's applications folder. The file is named from the button name, so writing the same
 * button again replaces the same file. TerminalEntryId gives the ID that WriteTerminalEntry uses
 * both as the file name and as its result.
 */
#include "desktop/TerminalEntryWriter.h"

#include "desktop/DesktopEntry.h"
#include "desktop/ExecLine.h"
#include "desktop/KeyFile.h"
#include "system/AtomicFile.h"
#include "system/UserDirectories.h"

namespace {

char IdCharacter(char c)
{
    // Only ASCII letters are lowered. Each byte of a multi-byte UTF-8 character falls outside
    // every kept range and becomes "-", so "Café" gives quorvel-caf--.desktop.
    if (c >= 'A' && c <= 'Z')
        return static_cast<char>(c - 'A' + 'a');
    const bool kept = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    return kept ? c : '-';
}

std::string EntryText(std::string_view name, std::span<const std::string> command)
{
    std::string text = "[Desktop Entry]\nType=Application\nName=";
    text += EscapeValue(name);
    text += "\nExec=";
    // The command is quoted for the Exec key first and only then escaped as a key-file value. A
    // reader undoes the escaping before it unquotes.
    text += EscapeValue(QuoteExec(command));
    text += "\nTerminal=true\nNoDisplay=true\n";
    return text;
}

}  // namespace

std::optional<std::string> TerminalEntryId(std::string_view buttonName)
{
    if (buttonName.empty())
        return std::nullopt;
    std::string id = "quorvel-";
    for (const char c : buttonName)
        id += IdCharacter(c);
    return id + ".desktop";
}

Outcome<std::string> WriteTerminalEntry(std::string_view buttonName, std::string_view name,
                                        std::span<const std::string> command)
{
    std::optional<std::string> id = TerminalEntryId(buttonName);
    if (!id)
        return Outcome<std::string>::Failure("the button has no name");
    if (command.empty() || command.front().empty())
        return Outcome<std::string>::Failure("no program set");
    const std::string folder = DataHome() + "/applications";
    if (!MakeDirectories(folder))
        return Outcome<std::string>::Failure("cannot make the folder " + folder);
    const std::string file = folder + "/" + *id;
    const std::string text = EntryText(name, command);
    // The callback ignores any old contents and gives the new text each time, so the file is
    // replaced whole.
    const WriteResult written = UpdateFileAtomically(file, MaxDesktopEntryBytes,
                                                     [&](std::optional<std::string_view>) { return text; });
    if (!written)
        return Outcome<std::string>::Failure("cannot write " + file + ": " + written.Reason());
    return Outcome<std::string>::Success(std::move(*id));
}
