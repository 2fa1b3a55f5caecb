// krevolt-ballgen OUTDIR: paints the pictures of the ball collection (each ball's surface unrolled,
// rings, clouds and the follow icon) into OUTDIR/<Name>.png. The committed pictures in
// assets/textures/balls are its output (checked by a test).
#include "Painters.h"
#include "platform/assets/ImageFile.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: krevolt-ballgen OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "krevolt-ballgen: cannot make %s: %s\n", out.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    for (const BallGen::Picture& picture : BallGen::Pictures()) {
        const std::filesystem::path file = out / (picture.name + ".png");
        std::string error;
        if (!Platform::ImageFile::WritePng(file, picture.width, picture.height,
                                           BallGen::PaintPicture(picture), error)) {
            std::fprintf(stderr, "krevolt-ballgen: %s: %s\n", file.string().c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
