// compiler.h - colon definitions, control structures, defining words and
// string literals, and the run-time words compiled code calls.
#pragma once

// ---- texts from the input ------------------------------------------------------
/** The word "{": parses up to "}" and copies the text into the here buffer. */
void do_cstring();
