#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/WindowRunner.h"

#include <cstdio>

int main(int argc, char** argv) {
    auto options = App::Options::Parse(argc, argv);
    if (!options) return 2;
    if (options->help) {
        std::fputs(App::Options::Usage(), stdout);
        return 0;
    }
    if (options->headless) return App::RunHeadless(*options);
    return App::RunWindowed(*options);
}
