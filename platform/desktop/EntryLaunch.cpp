/*
 * Turns a desktop entry into a launch plan without starting anything. PlanEntryLaunch reads the
 * file by its absolute name, refuses a Hidden entry, fills in the ID and Name, and dispatches on
 * Type through PlanEntry. Type=Application goes to PlanProgram, which checks TryExec, derives a
 * bus name and object path when the entry is D-Bus activatable, and builds the exec command
 * through PlanCommand. Every successful plan is then checked for zero bytes before it is returned.
 * PlanEntryLaunchOfId first resolves an ID with FindDesktopFile.
 */
#include "desktop/EntryLaunch.h"

#include "desktop/DBusName.h"
#include "desktop/DesktopEntry.h"
#include "desktop/DesktopFileId.h"
#include "desktop/ExecLine.h"
#include "desktop/TerminalCommand.h"
#include "system/FileNames.h"
#include "system/ProgramSearch.h"
#include "system/UserDirectories.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr std::string_view DesktopSuffix = ".desktop";

// What to exec: the program's file and the argument vector.
struct Command {
    std::string file;
    std::vector<std::string> arguments;
};

std::string AbsoluteName(const std::string& file)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    // When the working directory cannot be read, the name is kept as given.
    return error ? file : absolute.lexically_normal().string();
}

std::string IdOf(const std::string& location)
{
    // A file outside the applications folders is known by its base name.
    return DesktopFileIdOf(location).value_or(BaseNameOf(location));
}

std::string MissingProgram(const std::string& program)
{
    // The caller guarantees a non-empty name. A name such as "bin/app", with a "/" but not
    // starting with one, gets the absolute-path reason; "app" and "/opt/app" get "not installed".
    if (program.front() != '/' && program.find('/') != std::string::npos)
        return "the program " + program + " is not named by an absolute path";
    return "the program " + program + " is not installed";
}

// The Exec line made into what to exec, in a terminal when the entry asks.
Outcome<Command> PlanCommand(const DesktopEntry& entry, const std::string& searchPath)
{
    if (!entry.exec || entry.exec->empty())
        return Outcome<Command>::Failure("the menu entry has no Exec line");
    const Outcome<ExecLine> line = ExecLine::Parse(*entry.exec);
    if (!line)
        return Outcome<Command>::Failure(line.Reason());
    // Name, Icon and the entry's own file name are what Expand substitutes for the %c, %i and %k
    // field codes.
    std::vector<std::string> argv = line->Expand({entry.name, entry.icon, entry.location});
    if (argv.empty() || argv.front().empty())
        return Outcome<Command>::Failure("the command line names no program");
    std::optional<std::string> program = FindProgram(argv.front(), searchPath);
    if (!program)
        return Outcome<Command>::Failure(MissingProgram(argv.front()));
    if (!entry.terminal)
        return Outcome<Command>::Success({std::move(*program), std::move(argv)});

    std::optional<std::vector<std::string>> terminal = TerminalCommand(searchPath);
    if (!terminal)
        return Outcome<Command>::Failure("no terminal is installed");
    // The terminal runs the very file that was found, not its own PATH's idea.
    argv.front() = std::move(*program);
    // The command runs the terminal's own first element, and the arguments are the terminal's
    // whole vector followed by the program's. With a terminal vector of {"/usr/bin/xterm", "-e"}
    // and argv {"/usr/bin/top"}, exec gets file /usr/bin/xterm and arguments xterm-path, -e,
    // /usr/bin/top.
    Command command{terminal->front(), std::move(*terminal)};
    command.arguments.insert(command.arguments.end(), argv.begin(), argv.end());
    return Outcome<Command>::Success(std::move(command));
}

std::string WorkingDirectory(const DesktopEntry& entry)
{
    if (!entry.path || entry.path->empty())
        return HomeDirectory();
    if (entry.path->front() == '/')
        return *entry.path;
    // A relative Path is taken from the home folder, so "work" gives the home folder + "/work".
    return HomeDirectory() + "/" + *entry.path;
}

Outcome<EntryLaunch> PlanLink(const DesktopEntry& entry, EntryLaunch launch)
{
    if (entry.url.empty())
        return Outcome<EntryLaunch>::Failure("the link has no URL");
    launch.kind = EntryLaunch::Kind::Link;
    launch.url = entry.url;
    return Outcome<EntryLaunch>::Success(std::move(launch));
}

Outcome<EntryLaunch> PlanProgram(const DesktopEntry& entry, EntryLaunch launch, const std::string& searchPath)
{
    if (!TryExecFound(entry, searchPath))
        return Outcome<EntryLaunch>::Failure("the application is not installed");
    // An ID of "org.example.App.desktop" gives the bus name org.example.App and the object path
    // /org/example/App.
    if (entry.dbusActivatable && launch.id.ends_with(DesktopSuffix)) {
        const std::string_view name = std::string_view(launch.id).substr(0, launch.id.size() - DesktopSuffix.size());
        if (IsWellKnownBusName(name)) {
            launch.busName = name;
            launch.objectPath = ObjectPathOf(name);
        }
    }
    Outcome<Command> command = PlanCommand(entry, searchPath);
    // With a bus name, a failed Exec plan is tolerated: file and arguments stay empty and D-Bus
    // activation is the only way to start the entry.
    if (!command && launch.busName.empty())
        return Outcome<EntryLaunch>::Failure(command.Reason());
    if (command) {
        launch.file = std::move(command->file);
        launch.arguments = std::move(command->arguments);
    }
    launch.directory = WorkingDirectory(entry);
    launch.inTerminal = entry.terminal;
    launch.wmClass = entry.startupWmClass;
    // Without StartupNotify, a notification is sent only when StartupWMClass is set.
    launch.startupNotify = entry.startupNotify.value_or(!entry.startupWmClass.empty());
    return Outcome<EntryLaunch>::Success(std::move(launch));
}

// A zero byte would cut a text short on its way to exec and start something
// else.
bool HoldsZeroByte(const EntryLaunch& launch)
{
    const auto holds = [](const std::string& text) { return text.find('\0') != std::string::npos; };
    return holds(launch.file) || holds(launch.directory) || holds(launch.url) || holds(launch.wmClass)
        || std::any_of(launch.arguments.begin(), launch.arguments.end(), holds);
}

Outcome<EntryLaunch> PlanEntry(const DesktopEntry& entry, EntryLaunch launch,
                               const std::vector<std::string>& environment)
{
    // PATH is taken from the environment the program will get, not from this process.
    if (entry.type == "Application")
        return PlanProgram(entry, std::move(launch), SearchPathOf(environment));
    if (entry.type == "Link")
        return PlanLink(entry, std::move(launch));
    if (entry.type == "Directory")
        return Outcome<EntryLaunch>::Failure("a menu folder entry (Type=Directory) cannot be started");
    if (entry.type.empty())
        return Outcome<EntryLaunch>::Failure("the menu entry has no Type");
    return Outcome<EntryLaunch>::Failure("the menu entry has the unknown type " + entry.type);
}

}  // namespace

Outcome<EntryLaunch> PlanEntryLaunch(const std::string& entryFile, const std::vector<std::string>& environment)
{
    const std::string location = AbsoluteName(entryFile);
    const Outcome<DesktopEntry> entry = ReadDesktopEntry(location);
    if (!entry)
        return Outcome<EntryLaunch>::Failure(entry.Reason());
    // A Hidden entry is refused before its Type is looked at.
    if (entry->hidden)
        return Outcome<EntryLaunch>::Failure("the application is not installed");

    EntryLaunch launch;
    launch.id = IdOf(location);
    launch.name = entry->name;
    Outcome<EntryLaunch> planned = PlanEntry(*entry, std::move(launch), environment);
    // The check runs only after a plan succeeds, covering what would be run, the folder it runs
    // in, the URL and the window class.
    if (planned && HoldsZeroByte(*planned))
        return Outcome<EntryLaunch>::Failure("the menu entry holds a zero byte");
    return planned;
}

Outcome<EntryLaunch> PlanEntryLaunchOfId(std::string_view id, const std::vector<std::string>& environment)
{
    const Outcome<DesktopFile> file = FindDesktopFile(id);
    if (!file)
        return Outcome<EntryLaunch>::Failure(file.Reason());
    return PlanEntryLaunch(file->path, environment);
}
