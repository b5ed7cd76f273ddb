/*
 * Reads what each started copy of the recorder program wrote. The constructor makes the record
 * folder and exports its path to every child started afterwards, and Install copies the recorder
 * under any name. Wait polls for finished records and Recorded parses each into a Recording.
 * Records are lines of a key and a value, with bytes hex-encoded. Clear empties the folder between
 * launches.
 */
#include "LaunchRecorder.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string Unhex(const std::string& hex)
{
    std::string bytes;
    // Two hex digits make each byte, so "6d61" gives "ma"; a trailing odd digit is ignored.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

LaunchRecorder::Recording Parse(const fs::path& file)
{
    LaunchRecorder::Recording recording;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string key;
        std::string value;
        // The key and first value; "fd" lines carry a third field, the target, read below.
        fields >> key >> value;
        if (key == "arg") {
            recording.arguments.push_back(Unhex(value));
        } else if (key == "cwd") {
            recording.workingDirectory = Unhex(value);
        } else if (key == "fd") {
            std::string target;
            fields >> target;
            recording.descriptors[std::stoi(value)] = Unhex(target);
        } else if (key == "SigBlk:") {
            recording.blockedSignals = value;
        } else if (key == "SigIgn:") {
            recording.ignoredSignals = value;
        } else if (key == "env") {
            const std::string entry = Unhex(value);
            // Split at the first '=' so values that contain '=' stay whole; an entry without '='
            // becomes both key and value.
            const std::size_t equals = entry.find('=');
            recording.environment[entry.substr(0, equals)] = entry.substr(equals + 1);
        } else if (key == "pid") {
            recording.pid = std::stoi(value);
        }
    }
    return recording;
}

std::size_t CountRecords(const std::string& directory)
{
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(directory))
        count += entry.path().extension() == ".rec";
    return count;
}

}  // namespace

LaunchRecorder::LaunchRecorder(std::string directory) : directory_(std::move(directory))
{
    fs::create_directories(directory_);
    // Overwrites any earlier value for the whole process, so a later recorder redirects every
    // child started after it.
    setenv("QUORVEL_RECORDER_DIR", directory_.c_str(), 1);
}

void LaunchRecorder::Install(const std::string& path)
{
    // Overwrites an existing file at `path`.
    fs::copy_file(QUORVEL_RECORDER, path, fs::copy_options::overwrite_existing);
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                              | fs::perms::others_read | fs::perms::others_exec);
}

std::vector<LaunchRecorder::Recording> LaunchRecorder::Wait(std::size_t count) const
{
    // A bound for a stuck program only; a started copy records in milliseconds.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls every 5 ms; after 30 seconds it returns whatever exists, so the caller must check the
    // count itself.
    while (CountRecords(directory_) < count && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return Recorded();
}

std::vector<LaunchRecorder::Recording> LaunchRecorder::Recorded() const
{
    std::vector<Recording> recordings;
    // In directory order, which is unspecified, not launch order.
    for (const auto& entry : fs::directory_iterator(directory_)) {
        if (entry.path().extension() == ".rec")
            recordings.push_back(Parse(entry.path()));
    }
    return recordings;
}

void LaunchRecorder::Clear() const
{
    // Removes every entry, unfinished .tmp files included.
    for (const auto& entry : fs::directory_iterator(directory_))
        fs::remove(entry.path());
}
