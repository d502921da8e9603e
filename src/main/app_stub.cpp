// Placeholder until the run flow lands.
#include "main/app.h"

namespace calorimon {

int run_main(int, char**) {
    return 0;
}

}  // namespace calorimon
