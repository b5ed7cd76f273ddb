#pragma once

#include <cstddef>
#include <memory>
#include <string>

// A mount made for one test and undone when the object goes: the honest way
// to make writes fail for root, who ignores file modes. Mounting needs root;
// the first mount moves the test process into a mount namespace of its own,
// so nothing is visible outside it and nothing outlives the process.
// Each factory gives nothing, and says why, when it cannot mount.
class ScratchMount {
public:
    // `directory` becomes a read-only view of itself.
    static std::unique_ptr<ScratchMount> ReadOnly(const std::string& directory, std::string& whyNot);

    // An empty tmpfs that holds `bytes` (whole pages) is mounted on `directory`.
    static std::unique_ptr<ScratchMount> Tmpfs(const std::string& directory, std::size_t bytes,
                                               std::string& whyNot);

    ~ScratchMount();
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

private:
    explicit ScratchMount(std::string directory) : directory_(std::move(directory)) {}

    std::string directory_;
};
