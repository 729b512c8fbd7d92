#include <cstdio>
#include <cstring>

// Placeholder entry until the hosts land.
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("zuvirazov %s\n", ZV_VERSION);
            return 0;
        }
    }
    std::printf("zuvirazov %s\n", ZV_VERSION);
    return 0;
}
