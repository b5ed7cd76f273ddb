#pragma once

#include <string>

// This machine's host name (gethostname), empty when it cannot be had.
[[nodiscard]] std::string HostName();
