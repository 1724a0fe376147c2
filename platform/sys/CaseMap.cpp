/*
 * Shifts ASCII letters between cases by 32, the gap from 'a' to 'A'; other bytes pass unchanged.
 */
#include "platform/sys/CaseMap.h"

namespace yl::platform {

unsigned char CharUpper(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }
unsigned char CharLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

}  // namespace yl::platform
