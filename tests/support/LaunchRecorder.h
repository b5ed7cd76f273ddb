#pragma once

#include <map>
#include <string>
#include <vector>

// The launch tests' view of the recorder program (Recorder.cpp): installs
// copies of it under any file name and reads back what each started copy saw.
class LaunchRecorder {
public:
    struct Recording {
        std::vector<std::string> arguments;
        std::string workingDirectory;
        std::map<int, std::string> descriptors;   // fd -> what it refers to
        std::string blockedSignals;               // /proc "SigBlk" mask, hex
        std::string ignoredSignals;               // /proc "SigIgn" mask, hex
        std::map<std::string, std::string> environment;
        int pid = 0;
    };

    // Records go to `directory`, which started programs learn through the
    // inherited QUORVEL_RECORDER_DIR.
    explicit LaunchRecorder(std::string directory);

    // Copies the recorder to `path` as an executable file.
    static void Install(const std::string& path);

    // Waits (up to a generous bound) until `count` programs have recorded,
    // then returns every record there is.
    std::vector<Recording> Wait(std::size_t count) const;

    // The records written so far, without waiting.
    std::vector<Recording> Recorded() const;
    void Clear() const;

private:
    std::string directory_;
};
