/*
 * Keeps one process-wide root path that Enter sets to a fresh temporary folder and Leave removes.
 * Every path accessor builds on it, so they give meaningful paths only between those two calls.
 * Enter points HOME and the XDG variables into that folder before the test body runs.
 */
#include "TestHome.h"

#include "ReadBytes.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {
// Holds the last Enter's folder; Leave does not clear it.
std::string root;
}

const std::string& TestHome::Root() { return root; }

std::string TestHome::ConfigDir() { return root + "/config/quorvel"; }

std::string TestHome::SettingsPath() { return ConfigDir() + "/QUORVEL.INI"; }

std::string TestHome::DataHome() { return root + "/data"; }

std::vector<std::string> TestHome::DataDirs() { return {root + "/usr/local/share", root + "/usr/share"}; }

std::string TestHome::ConfigDirs() { return root + "/etc/xdg"; }

std::string TestHome::ReadSettings() { return ReadBytes(SettingsPath()); }

void TestHome::WriteSettings(const std::string& bytes)
{
    fs::create_directories(ConfigDir());
    std::ofstream out(SettingsPath(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// symlink_status makes a dangling link at the path count as existing.
bool TestHome::SettingsExist() { return fs::exists(fs::symlink_status(SettingsPath())); }

void TestHome::Enter()
{
    // mkdtemp rewrites the trailing XXXXXX inside this buffer, which is why the buffer's data() is
    // passed and then copied into root.
    std::string pattern = (fs::temp_directory_path() / "quorvel-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary home");
    root = pattern;
    fs::create_directories(root + "/home");
    fs::create_directories(root + "/config");
    fs::create_directories(root + "/runtime");
    // Replace sets exactly 0700, whatever the umask left, so the runtime folder counts as private
    // to the user.
    fs::permissions(root + "/runtime", fs::perms::owner_all, fs::perm_options::replace);
    setenv("HOME", (root + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
    // The cache's default place, which the instance lock's tests expect.
    setenv("XDG_CACHE_HOME", (root + "/home/.cache").c_str(), 1);
    setenv("XDG_DATA_HOME", DataHome().c_str(), 1);
    const std::vector<std::string> dataDirs = DataDirs();
    // Joined in DataDirs order, so the first entry is searched first.
    setenv("XDG_DATA_DIRS", (dataDirs[0] + ":" + dataDirs[1]).c_str(), 1);
    setenv("XDG_CONFIG_DIRS", ConfigDirs().c_str(), 1);
    unsetenv("XDG_CURRENT_DESKTOP");
}

void TestHome::Leave()
{
    // Errors are swallowed so that a tree that cannot be fully removed never fails the run.
    std::error_code ignored;
    // Tests may leave read-only parts behind; make them removable first.
    for (auto it = fs::recursive_directory_iterator(root, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(root, ignored);
}
