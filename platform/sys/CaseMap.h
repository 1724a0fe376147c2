#pragma once
// Single-character case mapping of the system code page. The code page here is UTF-8, where only
// the ASCII letters are single-byte characters with a case; every other byte maps to itself.

namespace yl::platform {

unsigned char CharUpper(unsigned char c);
unsigned char CharLower(unsigned char c);

}  // namespace yl::platform
