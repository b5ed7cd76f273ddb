#pragma once

#include <string>

// The per-test home: a fresh temporary directory with HOME, XDG_CONFIG_HOME and
// XDG_RUNTIME_DIR pointing into it, made before each test and removed after.
class TestHome {
public:
    static const std::string& Root();            // the test's temporary directory
    static std::string ConfigDir();              // $XDG_CONFIG_HOME/quorvel
    static std::string SettingsPath();           // ConfigDir()/QUORVEL.INI

    // Test fixtures: the settings file's bytes, or "" when absent.
    static std::string ReadSettings();
    static void WriteSettings(const std::string& bytes);
    static bool SettingsExist();

    static void Enter();  // called before each test
    static void Leave();  // called after each test
};
