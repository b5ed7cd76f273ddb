#pragma once

#include <string>
#include <vector>

// The per-test home: a fresh temporary directory, made before each test and
// removed after, with HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR, XDG_CACHE_HOME,
// XDG_DATA_HOME, XDG_DATA_DIRS and XDG_CONFIG_DIRS pointing into it, and
// XDG_CURRENT_DESKTOP unset, so that no test sees the machine's own folders.
class TestHome {
public:
    static const std::string& Root();            // the test's temporary directory
    static std::string ConfigDir();              // $XDG_CONFIG_HOME/quorvel
    static std::string SettingsPath();           // ConfigDir()/QUORVEL.INI
    static std::string DataHome();               // $XDG_DATA_HOME
    static std::vector<std::string> DataDirs();  // $XDG_DATA_DIRS, two folders
    static std::string ConfigDirs();             // $XDG_CONFIG_DIRS, one folder

    // Test fixtures: the settings file's bytes, or "" when absent.
    static std::string ReadSettings();
    static void WriteSettings(const std::string& bytes);
    static bool SettingsExist();

    static void Enter();  // called before each test
    static void Leave();  // called after each test
};
