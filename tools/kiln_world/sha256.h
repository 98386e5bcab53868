// SHA-256 of a block of bytes, as lower-case hex (OpenSSL's libcrypto).
#pragma once

#include <cstddef>
#include <string>

std::string sha256_hex(const void* data, size_t size);
