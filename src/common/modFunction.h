#pragma once
// The shared routines, by concern: strings and numbers, paths and text files, date texts.
#include "common/DateText.h"
#include "common/Files.h"
#include "common/TextBytes.h"
