/*
 * Returns gethostname's name; the spare zeroed last byte keeps it null-terminated.
 */
#include "system/HostName.h"

#include <climits>

#include <unistd.h>

std::string HostName()
{
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}
