// subsystems.cpp - the one place that names every subsystem.
#include "subsystems.h"

#include "compiler/compiler.h"
#include "core/start.h"
#include "display/bind.h"
#include "io/io.h"
#include "viewer/bind.h"
#include "words/words.h"

void install_subsystems() {
    static bool installed = false;
    if (installed) return;
    // The flag is set before any install call, so a call to install_subsystems made from inside
    // one of these routines returns at once instead of installing again.
    installed = true;
    install_core();
    install_compiler();
    install_words();
    install_io();
    install_display();
    install_viewer();
}
