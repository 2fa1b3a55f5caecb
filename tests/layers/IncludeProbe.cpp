// Compiled on its own with the include roots of the play field's library only: a header of a layer
// below it is found, a header of a layer above it is not (the build refuses the include).
#ifdef KREVOLT_PROBE_ABOVE
#include "levels/CameraService.h"
#else
#include "sound/SoundManager.h"
#endif

int main() {
    return 0;
}
