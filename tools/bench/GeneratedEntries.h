#pragma once

#include <filesystem>
#include <string>

// Menu entries as large as a distribution's, generated for the benchmarks:
// 30 translations of Name, GenericName and Comment, Keywords, Exec, Icon,
// Categories and MimeType, and a desktop action after the main group; one in
// four has a TryExec found on PATH. None claims mailto.
[[nodiscard]] std::string GeneratedEntryText(int number);

// A private XDG tree for a whole run, holding `count` generated entries in its
// data home (application-<n>.desktop), with empty system folders and no
// mimeapps.list, and XDG_CURRENT_DESKTOP unset. The variables point into it
// while it lives; it is removed at the end.
class GeneratedEntries {
public:
    explicit GeneratedEntries(int count);
    ~GeneratedEntries();
    GeneratedEntries(const GeneratedEntries&) = delete;
    GeneratedEntries& operator=(const GeneratedEntries&) = delete;

    [[nodiscard]] std::string FirstFile() const;

private:
    std::filesystem::path root_;
};
