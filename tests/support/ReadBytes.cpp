/*
 * Reads a whole file in binary mode into a string; a stream that cannot open gives an empty
 * string.
 */
#include "ReadBytes.h"

#include <fstream>
#include <iterator>

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
