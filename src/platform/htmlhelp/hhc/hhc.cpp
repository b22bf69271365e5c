// hhc: the HTML Help compiler's command line, "hhc <project.hhp>" (see HelpCompiler.h).
#include <iostream>

#include "platform/htmlhelp/HelpCompiler.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: hhc <help project file>\n";
        return 2;
    }
    return htmlhelp::CompileProject(argv[1], std::cerr);
}
