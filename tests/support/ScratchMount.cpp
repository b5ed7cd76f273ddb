/*
 * Mounts a read-only bind or a size-limited tmpfs over a folder for one test, only for root and
 * only inside a private mount namespace the process enters once. Each factory returns null and
 * sets `whyNot` when a step fails. Destroying the returned object detaches the mount.
 */
#include "ScratchMount.h"

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

std::string Failure(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool EnterOwnNamespace(std::string& whyNot)
{
    if (::geteuid() != 0) {
        whyNot = "mounting needs root";
        return false;
    }
    // Static, so the namespace is entered at most once per process; later calls reuse the first
    // result, a failure included.
    static const std::string failure = [] {
        if (::unshare(CLONE_NEWNS) != 0)
            return Failure("unshare(CLONE_NEWNS)");
        // Making every mount private keeps the test's mounts from propagating out of the new
        // namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return Failure("making / private");
        return std::string();
    }();
    whyNot = failure;
    return failure.empty();
}

}  // namespace

std::unique_ptr<ScratchMount> ScratchMount::ReadOnly(const std::string& directory, std::string& whyNot)
{
    if (!EnterOwnNamespace(whyNot))
        return nullptr;
    if (::mount(directory.c_str(), directory.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        whyNot = Failure("bind mount");
        return nullptr;
    }
    // Owned before the remount, so a failed remount still unmounts the bind when this pointer is
    // dropped.
    std::unique_ptr<ScratchMount> mounted(new ScratchMount(directory));
    // A bind mount ignores MS_RDONLY when created, so read-only needs this second remount.
    if (::mount(nullptr, directory.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        whyNot = Failure("read-only remount");
        return nullptr;
    }
    return mounted;
}

std::unique_ptr<ScratchMount> ScratchMount::Tmpfs(const std::string& directory, std::size_t bytes,
                                                  std::string& whyNot)
{
    if (!EnterOwnNamespace(whyNot))
        return nullptr;
    // For 1048576 bytes this gives "size=1048576,mode=0700", a folder only its owner can open.
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (::mount("tmpfs", directory.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        whyNot = Failure("tmpfs mount");
        return nullptr;
    }
    return std::unique_ptr<ScratchMount>(new ScratchMount(directory));
}

// MNT_DETACH detaches the mount even while it is in use.
ScratchMount::~ScratchMount() { ::umount2(directory_.c_str(), MNT_DETACH); }
