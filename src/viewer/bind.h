// bind.h - installing the document viewer.
#pragma once

/** Installs the viewer's words: the viewer loop, the tokenizer's fields, marks and search. */
void install_viewer();
