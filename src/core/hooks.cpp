// hooks.cpp - the slots shared by the display and the document viewer.
#include "core/hooks.h"

bool (*doc_read_line)() = nullptr;
char search_string[SEARCH_SIZE];
