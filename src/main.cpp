// main.cpp - the vweaver program.
//
//   vweaver [NAME]
// With NAME, the document is NAME.sgm and the start-up script NAME.app;
// without it, the start-up script is calc.app.
#include "core/outer.h"
#include "subsystems.h"

int main(int argc, char** argv) {
    install_subsystems();
    return vw_main(argc, argv);
}
