/*
 * Outside Windows and Apple systems, exits with status 1 before Qt starts if no display can be
 * reached.
 */
#include <iostream>

#include "app/qt/display_check.h"
#include "app/qt/run_application.h"

int main(int argc, char** argv) {
#if !defined(_WIN32) && !defined(__APPLE__)
    if (const auto message = zelvan::MissingDisplayMessage(zelvan::ProcessEnvironment, argv[0])) {
        std::cerr << *message << '\n';
        return 1;
    }
#endif
    return zelvan::RunApplication(argc, argv);
}
