#include "app/HeadlessRunner.h"
#include "app/NotificationsReport.h"
#include "app/Options.h"
#include "app/WindowRunner.h"
#include "platform/assets/RegularFile.h"

#include <cstdio>

int main(int argc, char** argv) {
    auto options = App::Options::Parse(argc, argv);
    if (!options) return 2;
    if (options->help) {
        std::fputs(App::Options::Usage(), stdout);
        return 0;
    }
    if (options->notifications) return App::PrintNotifications(*options);
    // A catalogue asked for that cannot be read fails the run as a stage does, not an empty table.
    if (!options->catalogue.empty()) {
        const Platform::RegularFile::Result read = Platform::RegularFile::Read(options->catalogue);
        if (!read.text) {
            std::fprintf(stderr, "krevolt: cannot read the catalogue %s: %s\n", options->catalogue.c_str(),
                         read.problem.c_str());
            return 2;
        }
    }
    if (options->headless) return App::RunHeadless(*options);
    return App::RunWindowed(*options);
}
