#pragma once
#include <QtGlobal>

// What the file routines of this layer share; not for callers.

namespace common::detail {

// write() until every byte is out; false with errno set at the first failure.
bool WriteAll(int pFd, const char* pData, qsizetype pSize);

} // namespace common::detail
