// bind.h - installing console output and layout.
#pragma once

/** Installs the display's words: the console words and the layout routines. */
void install_display();
