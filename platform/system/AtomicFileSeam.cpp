/*
 * Keeps the test's hook and offered features; BeforeReplace runs the hook only when set.
 */
#include "system/AtomicFileSeam.h"

#include <utility>

void AtomicFileSeam::Set(Hook beforeReplace, OfferedFileSystem offered)
{
    beforeReplace_ = std::move(beforeReplace);
    offered_ = offered;
}

void AtomicFileSeam::BeforeReplace()
{
    if (beforeReplace_)
        beforeReplace_();
}
